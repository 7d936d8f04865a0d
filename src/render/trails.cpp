/*
 * Sends particle trails to OpenGL either at once, as one line strip a trail, or gathered from
 * several trails and drawn together as separate segments. Gathered segments lie in a block that
 * the window keeps, and read their vertices and colours from the payload only when they are drawn,
 * so it must stay in place until then.
 */
#include "render/trails.h"

#include <algorithm>
#include <memory>
#include <span>

#include "render/illuminated_lines.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

constexpr int kOpaque = 255, kHalfTransparent = 128;
constexpr size_t kFirstTrailCapacity = 100000;
constexpr float kHaloWidth = 3;  // in line widths

struct TrailSegment {
    Trail trail;
    int index;    // of its first vertex
    float depth;  // of that vertex, rising towards the viewer
};

// The colour of a vertex. The particle's position borrows from the first point when it has none.
std::optional<uint32_t> VertexColour(const Trail& trail, int index) {
    if (!trail.pointColours || (index == 0 && trail.particleColour)) return trail.particleColour;
    // Point 1 begins straight after vertex 0. With 4 words a point, its colour is word 3 and its
    // coordinates are words 4 to 6; the colour of point 2 is word 7.
    return trail.words.after(kVertexWords + std::max(index - 1, 0) * trail.pointWords).word();
}

// The alpha that the user's choice gives to a step of the trail; none when colours keep their own.
std::optional<GLubyte> StepAlpha(const PluginInstance* inst, const Trail& trail, int step) {
    // Rounded to the nearest: at length 4, step 1 gives (255 + 2) / 4 = 64, or 191 when falling.
    // The product has 64 bits because step * 255 can outgrow an int.
    const auto rising = static_cast<GLubyte>((int64_t{step} * kOpaque + trail.length / 2) / trail.length);
    switch (inst->trailTransparency) {
        case kTrailConstantAlpha: return kHalfTransparent;
        case kTrailRisingAlpha: return rising;
        case kTrailFallingAlpha: return kOpaque - rising;
        default: return std::nullopt;
    }
}

void SendFaded(const PluginInstance* inst, const Trail& trail, uint32_t colour, int step) {
    SetPackedColour(colour, StepAlpha(inst, trail, step).value_or(PackedAlpha(colour)));
}

std::span<TrailSegment> CollectedSegments(WndProp* wp) {
    return {reinterpret_cast<TrailSegment*>(wp->trails.get()), wp->trailCount};
}

bool ReserveSegments(WndProp* wp, size_t needed) {
    if (needed <= wp->trailCapacity) return true;
    // Counted in segments, and grown by half so that few trails cause a reallocation: a full
    // 100000 that needs 100001 becomes 150000.
    const size_t capacity = std::max({needed, kFirstTrailCapacity, wp->trailCapacity + wp->trailCapacity / 2});
    if (capacity > SIZE_MAX / sizeof(TrailSegment)) return false;
    if (!ReallocMemory(wp->trails, capacity * sizeof(TrailSegment))) return false;
    wp->trailCapacity = capacity;
    return true;
}

// An axis of 1 to 3 picks the coordinate and its sign the direction: -3 with z at 2 gives -2. Axis
// 0 gives every point the same depth.
float DepthAlong(int lightAxis, Vec3 point) {
    const float coordinate = lightAxis == 0 ? 0 : point[std::abs(lightAxis) - 1];
    // Sorting needs every pair of depths to compare.
    if (std::isnan(coordinate)) return 0;
    return lightAxis < 0 ? -coordinate : coordinate;
}

// Wider lines in the depth buffer alone, which cut a gap into whatever passes behind a trail.
void DrawHalos(const PluginInstance* inst, std::span<const TrailSegment> segments) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glLineWidth(kHaloWidth * inst->lineWidth);
    glBegin(GL_LINES);
    for (const TrailSegment& segment : segments) {
        glVertex3fv(segment.trail.vertex(segment.index).data());
        glVertex3fv(segment.trail.vertex(segment.index + 1).data());
    }
    glEnd();
    glLineWidth(inst->lineWidth);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SendSegment(const PluginInstance* inst, const Trail& trail, int index) {
    const Vec3 start = trail.vertex(index), end = trail.vertex(index + 1);
    // With point colours, the first segment starts in the first point's colour even if the
    // particle has its own. Without them, the end vertex keeps the colour and alpha of the start.
    const auto startColour = VertexColour(trail, trail.pointColours ? std::max(index, 1) : index);
    if (startColour) SendFaded(inst, trail, *startColour, index);
    SendTangent(inst, start, end);
    glVertex3fv(start.data());
    if (trail.pointColours) SendFaded(inst, trail, *VertexColour(trail, index + 1), index + 1);
    glVertex3fv(end.data());
}

}  // namespace

void DrawTrail(const PluginInstance* inst, const Trail& trail, const Rgba& plainColour) {
    glBegin(GL_LINE_STRIP);
    for (int index = 0; index <= trail.length; ++index) {
        // The particle and the first point share the first step.
        const int step = std::max(index - 1, 0);
        // With neither a colour nor a chosen alpha nothing is sent, and the colour that is current
        // stays in force.
        if (const auto colour = VertexColour(trail, index)) {
            SendFaded(inst, trail, *colour, step);
        } else if (const auto alpha = StepAlpha(inst, trail, step)) {
            glColor4f(plainColour[0], plainColour[1], plainColour[2], static_cast<float>(*alpha) / kOpaque);
        }
        glVertex3fv(trail.vertex(index).data());
    }
    glEnd();
}

void DrawIlluminatedTrail(const PluginInstance* inst, const Trail& trail) {
    glBegin(GL_LINE_STRIP);
    if (const auto colour = VertexColour(trail, 0)) SetPackedColour(*colour);
    for (int index = 0; index <= trail.length; ++index) {
        if (index > 0 && trail.pointColours) SendFaded(inst, trail, *VertexColour(trail, index), index);
        // The tangent runs between the neighbours on both sides, so the light turns gradually at a
        // bend; at either end it follows the one segment there.
        SendTangent(inst, trail.vertex(std::max(index - 1, 0)), trail.vertex(std::min(index + 1, trail.length)));
        glVertex3fv(trail.vertex(index).data());
    }
    glEnd();
}

bool CollectTrail(WndProp* wp, const Trail& trail) {
    // Room for the whole trail comes first, so a failure adds no part of it.
    if (!ReserveSegments(wp, wp->trailCount + trail.length)) return false;
    for (int index = 0; index < trail.length; ++index) {
        // Counted before it is built, so that the span's last element is the new slot.
        ++wp->trailCount;
        std::construct_at(&CollectedSegments(wp).back(),
                          TrailSegment{trail, index, DepthAlong(wp->lightAxis, trail.vertex(index))});
    }
    return true;
}

void DrawSortedTrails(WndProp* wp) {
    const std::span<TrailSegment> segments = CollectedSegments(wp);
    // Ascending depth puts the farthest first, as blending needs.
    if (wp->lightAxis != 0) std::ranges::sort(segments, {}, &TrailSegment::depth);
    // The halos' depths must be in place before any segment is drawn, or lines behind would fill
    // the gaps.
    if (wp->This->haloedLines) DrawHalos(wp->This, segments);
    glBegin(GL_LINES);
    for (const TrailSegment& segment : segments) SendSegment(wp->This, segment.trail, segment.index);
    glEnd();
    wp->trailCount = 0;
}

}  // namespace korvala
