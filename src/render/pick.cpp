#include "render/pick.h"

#include <span>

#include "instance/settings.h"
#include "instance/window_services.h"
#include "platform/browser.h"
#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/view.h"
#include "render/walk.h"

namespace korvala {
namespace {

constexpr GLuint kNoAnchor = UINT32_MAX;
constexpr int kSelectionBufferSize = 1000;

struct Link {
    std::string url, target;
};

// A hit is a name count, the least and the greatest depth, and the names.
GLuint NearestAnchor(std::span<const GLuint> hits, int hitCount, GLuint anchorCount) {
    constexpr size_t kHitHeader = 3;
    GLuint nearest = kNoAnchor;
    GLuint nearestDepth = UINT32_MAX;
    for (int hit = 0; hit < hitCount; ++hit) {
        const GLuint depth = hits[1];
        for (const GLuint name : hits.subspan(kHitHeader, hits[0])) {
            if (name >= anchorCount || depth >= nearestDepth) continue;
            nearest = name;
            nearestDepth = depth;
        }
        hits = hits.subspan(kHitHeader + hits[0]);
    }
    return nearest;
}

// The view that shows the point: in a split view, the second one is the lower or the left half.
int ViewAt(const WndProp* wp, int x, int y) {
    if (!wp->This->splitView) return 0;
    return settings.dualHead == kDualHeadAboveBelow ? y >= wp->height / 2 : x < wp->width / 2;
}

Link FindLink(WndProp* wp, int x, int y) {
    const CurrentContext context(wp->hdc, wp->hglrc);
    if (!context) return {};
    PluginInstance* inst = wp->This;
    const LockGuard locked = LockInstance(inst);

    inst->picking = true;
    inst->pickX = x;
    inst->pickY = y;
    inst->anchorCount = 0;
    wp->eye = kRightEye;
    wp->accumPasses = 1;
    std::array<GLuint, kSelectionBufferSize> hits{};
    glSelectBuffer(hits.size(), hits.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(kNoAnchor);

    // A scene that is still arriving is walked whole, and its next paint cannot go on from what this walk leaves.
    inst->streams[0].resume = 0;
    wp->view = ViewAt(wp, x, y);
    SetupView(wp, Clear::No, kSceneObject);
    DrawScene(wp, Pass::All, kSceneObject);
    wp->view = 0;
    inst->streams[0].resume = 0;

    const int hitCount = glRenderMode(GL_RENDER);  // negative when the buffer overflowed
    inst->picking = false;
    const GLuint nearest = NearestAnchor(hits, hitCount, std::min(inst->anchorCount, kMaxAnchors));
    if (nearest == kNoAnchor) return {};
    const AnchorEntry& anchor = inst->anchors[nearest];
    return {std::string(anchor.url), anchor.target.empty() ? inst->target : std::string(anchor.target)};
}

}  // namespace

void PickAnchor(WndProp* wp, int x, int y) {
    const Link link = FindLink(wp, x, y);
    if (link.url.empty()) return;
    LeaveFullScreen(wp->This);
    NPN_GetURL(wp->This->npp, link.url.c_str(), link.target.c_str());
}

}  // namespace korvala
