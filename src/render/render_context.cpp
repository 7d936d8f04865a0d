/*
 * Pairs the making and the release of a context's objects; lists and textures can be deleted only
 * while their context is current, so they go first.
 */
#include "render/render_context.h"

#include "platform/gl.h"
#include "platform/gl_context.h"
#include "render/quadrics.h"
#include "render/textures.h"

namespace korvala {

void SetUpRenderContext(WndProp* wp) {
    GenQuadrics(wp);
    if (wp->This->textureCount == 0) CreateLookupTextures(wp);
}

void DestroyRenderContext(WndProp* wp) {
    if (!wp->hglrc) return;
    PluginInstance* inst = wp->This;
    if (wp == &inst->mainWndProp) {
        const CurrentContext context(wp->hdc, wp->hglrc);
        if (context) {
            DeleteTextures(inst);
            // The second argument is a count, equal to the last fixed number, 11, because
            // numbering starts at 1.
            glDeleteLists(kSceneList, kLastFixedList);
        }
        inst->displayListValid = false;
    }
    DeleteContext(wp->hglrc);
    wp->hglrc = nullptr;
}

}  // namespace korvala
