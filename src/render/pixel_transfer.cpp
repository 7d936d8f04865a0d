#include "render/pixel_transfer.h"

namespace korvala {

namespace {

// Within WindowCoordinates.
void PrepareToCoverWindow(const WndProp* wp) {
    glDisable(GL_BLEND);
    glViewport(0, 0, wp->width, wp->height);
    // The window's very corner is on the edge of what is clipped: go there from the first pixel's centre.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, -0.5f, -0.5f, nullptr);
}

// Some drivers read a single sample of each pixel, and average the samples only when they copy.
void AverageSamples(const WndProp* wp) {
    const WindowCoordinates inWindow(wp);
    PrepareToCoverWindow(wp);
    glDrawBuffer(GLInteger(GL_READ_BUFFER));
    glCopyPixels(0, 0, wp->width, wp->height, GL_COLOR);
}

}  // namespace

void ReadPicture(const WndProp* wp, GLenum format, uint8_t* pixels) {
    if (wp->This->antiAliasing == kMultisampling) AverageSamples(wp);
    UseTightPixelRows();
    glReadPixels(0, 0, wp->width, wp->height, format, GL_UNSIGNED_BYTE, pixels);
}

void WritePicture(const WndProp* wp, const uint8_t* pixels) {
    const WindowCoordinates inWindow(wp);
    PrepareToCoverWindow(wp);
    UseTightPixelRows();
    glDrawPixels(wp->width, wp->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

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
