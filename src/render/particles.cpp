/*
 * Draws sphere records as points, disks or solid glyphs, together with their trails. DrawSphere
 * has ParticleReader step through the payload and hand each particle to a visitor, which filters
 * it, sets its colour and passes it to ParticlePainter. The painter changes OpenGL state when it
 * is built and puts it back when it is destroyed, so particles must be drawn within its lifetime.
 * Trails that are to be sorted are collected during the walk and drawn from the painter's
 * destructor.
 */
#include "render/particles.h"

#include "instance/record_formats.h"
#include "render/billboard.h"
#include "render/draw_state.h"
#include "render/glyphs.h"
#include "render/illuminated_lines.h"
#include "render/lines.h"
#include "render/math.h"
#include "render/quadrics.h"
#include "render/trails.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

// A record with less has no room for a position, and is a single sphere about the origin.
constexpr int kLeastPopulationWords = 1 + kVertexWords;

struct Particle {
    float radius;
    WordReader scalars;
    Trail trail;  // its vertex 0 is the particle's position
};

// The payload begins with a radius, then the word with the scalar count if there are scalars, then
// the particles. in_ must stay declared before radius_, because reading the radius moves in_ on.
class ParticleReader {
public:
    // The payload must hold the first radius.
    ParticleReader(const RecordHeader& record, WordReader in)
        : in_(in), flags_(record.flags), trailLength_(record.subType), radius_(in_.real()) {
        // The count is in bits 8 to 15, so a word of 0x0300 means 3 scalars. Without the flag the
        // word is left unread, as it belongs to the first particle.
        if (has(kParticleScalars) && in_.has(1)) scalarCount_ = static_cast<uint8_t>(in_.word() >> 8);
    }

    float radius() const { return radius_; }
    int scalarCount() const { return scalarCount_; }
    bool mayHaveTrails() const { return trailLength_ != 0 || has(kParticleTrailLengths); }

    // Stops at the first particle that does not lie wholly within the payload.
    template <typename Visitor>
    void forEach(Visitor visit) const {
        const int leadWords = scalarCount_ + has(kParticleColours) + has(kParticleTrailLengths);
        const int pointWords = has(kTrailColours) + has(kTrailExtraWord) + kVertexWords;
        WordReader in = in_;
        Particle particle{radius_, in, {in, trailLength_, pointWords, has(kTrailColours)}};
        Trail& trail = particle.trail;
        // The constructor has already read the first particle's radius, so ownRadius starts out
        // false and can only take effect from the second particle on.
        for (bool ownRadius = false; in.has(ownRadius + leadWords); ownRadius = has(kParticleRadii)) {
            if (ownRadius) particle.radius = in.real();
            particle.scalars = in.block(scalarCount_);
            if (has(kParticleColours)) trail.particleColour = in.word();
            if (has(kParticleTrailLengths)) trail.length = in.integer();

            // The particle's position comes first, then trail.length further points, so a trail of
            // length 2 has 3 vertices. The sum is made in 64 bits because a length of
            // 2,000,000,000 at two words a point would overflow an int and could slip past the
            // check.
            const int64_t words = kVertexWords + int64_t{trail.length} * pointWords;
            if (trail.length < 0 || !in.has(words)) return;
            trail.words = in.block(static_cast<int>(words));
            visit(particle);
        }
    }

private:
    bool has(ParticleFlag flag) const { return flags_ & flag; }

    WordReader in_;
    int flags_;
    int trailLength_;
    float radius_;
    int scalarCount_ = 0;
};

// A negative index turns the filter off, and a particle without that scalar is shown. Both limits
// are inclusive: with a filter value of 2, a scalar of 2 passes either of them. A NaN passes
// neither.
bool PassesFilter(const PluginInstance* inst, WordReader scalars) {
    if (inst->sphereFilterIndex < 0 || inst->sphereFilterIndex >= scalars.remaining()) return true;
    const float scalar = scalars.after(inst->sphereFilterIndex).real();
    if (inst->sphereFilterMode == kKeepAtLeast) return scalar >= inst->sphereFilterValue;
    return inst->sphereFilterMode != kKeepAtMost || scalar <= inst->sphereFilterValue;
}

// Holds the OpenGL state that the particles of one record are drawn in, for as long as it lives.
class ParticlePainter {
public:
    ParticlePainter(WndProp* wp, bool withTrails)
        : wp_(wp),
          inst_(wp->This),
          points_(inst_->sphereMode == kSpherePoint),
          onePrimitive_(points_ && !withTrails),
          illuminated_(withTrails && inst_->illuminateLines),
          plainColour_(points_ ? UnlitMaterial(wp->material).emission : wp->material.emission) {
        if (inst_->sphereMode == kSphereDisk) {
            viewer_.emplace(wp);
            wp->followedView = true;
        }
        if (points_) {
            setLighting(false);
            ApplyMaterial(UnlitMaterial(wp->material));
        } else {
            setSphereCulling(true);
        }
        if (illuminated_) {
            BeginIlluminatedLines(wp);
            EnableLineIllumination(inst_, false);
        }
        // Until the destructor's glEnd, OpenGL accepts vertices and their attributes but no state
        // changes, so this comes last, and is not done when trails may have to switch state
        // between particles.
        if (onePrimitive_) glBegin(GL_POINTS);
    }

    // Undoes the constructor in an order that matters: glEnd first, as state cannot change before
    // it, then the collected trails while line illumination is still set up, and the material and
    // lighting last.
    ~ParticlePainter() {
        if (onePrimitive_) glEnd();
        if (wp_->trailCount > 0) drawLines([&] { DrawSortedTrails(wp_); });
        if (illuminated_) EndIlluminatedLines(wp_);
        if (points_) {
            ApplyMaterial(wp_->material);
            setLighting(true);
        } else {
            setSphereCulling(false);
        }
    }

    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;

    void drawParticle(Vec3 position, float radius) {
        wp_->primitiveCount += points_ ? drawPoint(position) : drawSolid(position, radius);
    }

    void drawTrail(const Trail& trail) {
        wp_->primitiveCount += trail.length;
        if (illuminated_ && inst_->sortTransparency && CollectTrail(wp_, trail)) return;
        drawLines([&] { illuminated_ ? DrawIlluminatedTrail(inst_, trail) : DrawTrail(inst_, trail, plainColour_); });
    }

private:
    // With lighting off for the scene nothing is touched, so that restoring does not switch it on.
    void setLighting(bool on) const {
        if (inst_->lighting) SetGLCapability(GL_LIGHTING, on);
    }

    // Particles are closed shapes, so they have a culling switch of their own, and no inside that needs light.
    void setSphereCulling(bool inForce) const {
        // The negations compare on with off and not the raw values, so OpenGL is only called when
        // the two switches differ.
        if (!inst_->sphereCulling != !inst_->culling) {
            SetGLCapability(GL_CULL_FACE, inForce ? inst_->sphereCulling : inst_->culling);
        }
        if (inst_->sphereCulling && inst_->twoSide) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, !inForce);
    }

    int drawPoint(Vec3 position) const {
        if (!onePrimitive_) glBegin(GL_POINTS);
        glVertex3fv(position.data());
        if (!onePrimitive_) glEnd();
        return 1;
    }

    int drawSolid(Vec3 position, float radius) const {
        glPushMatrix();
        glTranslatef(position.x, position.y, position.z);
        // glTranslatef moved only OpenGL's matrix, so the position is added to a copy of the
        // modelling matrix here.
        if (viewer_) BillboardRotate(*viewer_, MultiplyMatrices(wp_->modelMatrix, TranslationMatrix(position)));
        glScalef(radius, radius, radius);
        const int primitives = viewer_ ? drawDisk() : DrawSphereGlyph(inst_->sphereMode, inst_->sphereHQ);
        glPopMatrix();
        return primitives;
    }

    static int drawDisk() {
        glCallList(QuadricList(Quadric::DiskSphere, false));
        return QuadricResolution(false);
    }

    template <typename Function>
    void drawLines(Function draw) const {
        if (!points_) setLighting(false);
        if (illuminated_) EnableLineIllumination(inst_, true);
        draw();
        if (illuminated_) EnableLineIllumination(inst_, false);
        if (!points_) setLighting(true);
        // With colour material on, the next particle brings its own colour.
        if (!wp_->colourMaterial) glColor4fv(plainColour_.data());
    }

    // The constructor computes onePrimitive_ and plainColour_ from points_, and points_ from
    // inst_, so these declarations must keep their order.
    WndProp* const wp_;
    const PluginInstance* const inst_;
    const bool points_, onePrimitive_, illuminated_;
    const Rgba plainColour_;
    std::optional<BillboardViewer> viewer_;  // for disks
};

}  // namespace

void DrawSphere(WndProp* wp, RecordHeader& record, WordReader in) {
    PluginInstance* inst = wp->This;
    const ColourMaterialScope colours(wp, record.flags & kParticleColours,
                                      inst->sphereMode == kSpherePoint || (record.flags & kParticlesEmissive));
    SetTexturing(wp, false);
    BlendAsChosen(wp);
    if (!inst->renderingEnabled || !in.has(1)) return;

    const ParticleReader particles(record, in);
    inst->sphereScalarCount = std::max(inst->sphereScalarCount, particles.scalarCount());
    // Declared after `colours`, so it is destroyed first and draws its last trails while that
    // scope still holds.
    ParticlePainter painter(wp, particles.mayHaveTrails());
    if (!in.has(kLeastPopulationWords)) return painter.drawParticle({}, particles.radius());

    particles.forEach([&](const Particle& particle) {
        if (!PassesFilter(inst, particle.scalars)) return;
        const Trail& trail = particle.trail;
        if (trail.particleColour) SetPackedColour(*trail.particleColour);
        painter.drawParticle(trail.vertex(0), particle.radius);
        if (trail.length > 0) painter.drawTrail(trail);
    });
}

}  // namespace korvala
