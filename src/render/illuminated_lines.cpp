#include "render/illuminated_lines.h"

#include "instance/settings.h"
#include "platform/gl.h"
#include "render/lights.h"
#include "render/math.h"
#include "render/textures.h"

namespace korvala {
namespace {

bool UsesSpecularUnit(const PluginInstance* inst) {
    return settings.multitextureActive && inst->illuminateSpecular;
}

// Calls the function for each lookup texture in use, with that texture's unit active.
template <typename Function>
void ForEachUnit(const PluginInstance* inst, Function function) {
    function(kDiffuseLookupTexture);
    if (!UsesSpecularUnit(inst)) return;
    glProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
    function(kSpecularLookupTexture);
    glProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
}

Vec3 ViewerToScene(const WndProp* wp, Vec3 direction) {
    return TransformPoint(RotationMatrix(wp->cameraAxisAngle),
                          TransformPoint(InverseRotation(wp->This->objectRotation[kSceneObject]), direction));
}

// 1, 2 or 3 for x, y or z, with the sign of that component; 0 for no direction.
int DominantAxis(Vec3 v) {
    int dominant = 0;
    float largest = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(std::abs(v[axis]) > largest)) continue;
        largest = std::abs(v[axis]);
        dominant = v[axis] < 0 ? -(axis + 1) : axis + 1;
    }
    return dominant;
}

// Takes a unit tangent to its two cosines, moved from -1..1 to 0..1.
Mat4 CosineMatrix(Vec3 view, Vec3 light) {
    const Vec3 s = VecScale(view, 0.5), t = VecScale(light, 0.5);
    return {s.x, t.x, 0, 0, s.y, t.y, 0, 0, s.z, t.z, 0, 0, 0.5f, 0.5f, 0, 1};
}

}  // namespace

void BeginIlluminatedLines(WndProp* wp) {
    const PluginInstance* inst = wp->This;
    const Vec3 view = ViewerToScene(wp, {0, 0, 1});
    const Mat4 cosines = CosineMatrix(view, ViewerToScene(wp, HeadLightDirection(inst)));
    wp->lightAxis = DominantAxis(view);
    wp->followedView = true;  // the texture matrix, and the order of sorted trails

    // The scene's choice of texture stays, so the next textured record binds it again and restores its environment.
    glMatrixMode(GL_TEXTURE);
    ForEachUnit(inst, [&](int texture) {
        BindTexture(wp, inst->textures[texture].glName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture == kSpecularLookupTexture ? GL_ADD : GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glLoadMatrixf(cosines.data());
    });
    glMatrixMode(GL_MODELVIEW);
}

void EndIlluminatedLines(WndProp* wp) {
    glMatrixMode(GL_TEXTURE);
    ForEachUnit(wp->This, [](int) {
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
    });
    glMatrixMode(GL_MODELVIEW);
}

void EnableLineIllumination(const PluginInstance* inst, bool on) {
    ForEachUnit(inst, [on](int) { SetGLCapability(GL_TEXTURE_2D, on); });
}

void SendTangent(const PluginInstance* inst, Vec3 from, Vec3 to) {
    const Vec3 tangent = VecNormalize(VecSub(to, from));
    glTexCoord3fv(tangent.data());
    if (UsesSpecularUnit(inst)) glProcs.glMultiTexCoord3fvARB(GL_TEXTURE1_ARB, tangent.data());
}

}  // namespace korvala
