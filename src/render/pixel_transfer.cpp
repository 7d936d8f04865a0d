#include "render/pixel_transfer.h"

namespace korvala {

void UseTightPixelRows() {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

WindowCoordinates::WindowCoordinates(const WndProp* wp) {
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_VIEWPORT_BIT);
    for (const GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_DITHER, GL_TEXTURE_2D, GL_MULTISAMPLE}) {
        glDisable(capability);
    }
    for (int plane = 0; plane < kClipPlanes; ++plane) glDisable(GL_CLIP_PLANE0 + plane);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-0.5, wp->width - 0.5, -0.5, wp->height - 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

WindowCoordinates::~WindowCoordinates() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace korvala
