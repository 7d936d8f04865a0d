// Usage: tool_scenes FOLDER
//
// Writes the tool scenes that come with the plug-in: the carrier of the annotations, and a frame for each clip plane.

#include <numbers>

#include "instance/instance.h"
#include "output/output.h"
#include "scene_writer/scene_writer.h"

namespace korvala {
namespace {

// Nothing to see: it turns the text upright and puts it in front, at the lower left. With a camera of its own it does
// so whatever the size of the scene.
SceneWriter AnnotationCarrier() {
    constexpr Vec3 kPosition{-1.8f, -1.95f, 4};
    constexpr AxisAngle kUpright{{1, 0, -1}, std::numbers::pi_v<float>};
    constexpr float kScale = 0.2f;
    SceneWriter scene;
    scene.header().cameraName("Annotation").camera().cameraName("");
    // The letters glow in their colour, and under the tools' headlight grey would become white. That light is number 0
    // while the user's headlight is on, else number 1.
    constexpr LightValues kDark{.diffuse = {0, 0, 0, 1}, .specular = {0, 0, 0, 1}};
    scene.light(0, LightKind::Directional, kDark).light(1, LightKind::Directional, kDark);
    scene.matrix(Placement(kPosition, kUpright, kScale));
    // Transform records stand in for the matrix while an animation runs.
    scene.pushTransform({.translation = kPosition, .rotation = kUpright, .scale = Vec3{kScale, kScale, kScale}});
    return scene;
}

// The plane's face of the box, in red, green or blue for x, y or z. It has no camera: seen through the scene's first
// one, it lies where the cut is.
SceneWriter ClipPlaneFrame(int plane) {
    constexpr float kCorners[][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const int axis = plane % 3;
    Words corners;
    for (const auto [u, v] : kCorners) {
        std::array<float, 3> corner;
        corner[axis] = plane < 3 ? -kClipBoxHalfSize : kClipBoxHalfSize;
        corner[(axis + 1) % 3] = u * kClipBoxHalfSize;
        corner[(axis + 2) % 3] = v * kClipBoxHalfSize;
        corners.add(corner);
    }
    Rgb colour{0.2f, 0.2f, 0.2f};
    colour[axis] = 0.8f;
    SceneWriter scene;
    scene.header().material(Glowing(colour)).lineSet(LineTopology::Loop, {}, corners);
    return scene;
}

}  // namespace
}  // namespace korvala

int main(int argc, char** argv) {
    using namespace korvala;
    if (argc != 2) FailGenerator("usage: tool_scenes FOLDER");
    const auto write = [folder = std::filesystem::path(argv[1])](int object, const SceneWriter& scene) {
        WriteOutput(folder / ("qsftool" + std::to_string(object - 1) + ".qsf"), scene.bytes());
    };
    write(kFirstAnnotationObject, AnnotationCarrier());
    for (int plane = 0; plane < kClipPlanes; ++plane) write(kFirstClipPlaneObject + plane, ClipPlaneFrame(plane));
}
