#include "render/still_image.h"

#include "render/pixel_transfer.h"

namespace korvala {
namespace {

// Whole coordinates are the centres of the window's pixels. An image whose edges ran exactly through them would be
// placed a pixel further on by some drivers.
constexpr double kOffCentre = 0.25;

// What can be seen of the image along one axis.
struct VisibleRun {
    double raster = 0;         // where its first pixel is drawn from, in the window
    int first = 0, count = 0;  // in the image
};

// For an image that runs up from its position. A raster position outside the window would hide the whole image, so the
// pixels before the edge are left out instead.
VisibleRun Clip(int windowSize, int imageSize, double scale, double position) {
    if (!(position < windowSize)) return {};
    VisibleRun run{.raster = position};
    if (position < 0) {
        run.first = std::clamp(Truncate(-position / scale - 0.5), 0, imageSize);
        run.raster = 0;
    }
    run.count = std::min(imageSize - run.first, Truncate(windowSize / scale + 1));
    return run;
}

// A negative scale turns the image half round about its centre: it then runs down from its position, its first pixel
// at its high edge. Seen from the window's last pixel it runs up, and is clipped there as any other is at the first.
VisibleRun Visible(int windowSize, int imageSize, double scale, double pan) {
    const double position = (windowSize - imageSize * scale) / 2 + pan * windowSize;
    if (scale > 0) {
        VisibleRun run = Clip(windowSize, imageSize, scale, position);
        run.raster -= kOffCentre;
        return run;
    }
    const double highEdge = windowSize - 0.5;
    VisibleRun run = Clip(windowSize, imageSize, -scale, highEdge - position);
    run.raster = highEdge - kOffCentre - run.raster;
    return run;
}

}  // namespace

void DrawStillImage(const WndProp* wp) {
    const Image& image = wp->This->stillImage;
    const float scale = wp->This->objectScale[kSceneObject].scale;
    const Vec3 pan = wp->This->objectTranslation[kSceneObject].offset;
    if (scale == 0 || !std::isfinite(scale)) return;
    const VisibleRun columns = Visible(wp->width, image.width, scale, pan.x);
    const VisibleRun rows = Visible(wp->height, image.height, scale, pan.y);
    if (columns.count <= 0 || rows.count <= 0) return;

    const WindowCoordinates inWindow(wp);
    UseTightPixelRows();
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
    glPixelZoom(scale, scale);
    glRasterPos2d(columns.raster, rows.raster);
    const size_t firstPixel = static_cast<size_t>(rows.first) * image.width + columns.first;
    // Colours that carry their alpha already are only added to what shows through.
    if (image.premultiplied) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawPixels(columns.count, rows.count, PixelFormat(image), GL_UNSIGNED_BYTE,
                 &image.pixels[firstPixel * image.components]);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace korvala
