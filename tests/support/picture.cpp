/*
 * Brings pixels from the screen or from an image file into a Picture, and measures, compares or
 * saves them. Both sources end in the same layout, rows from the top with three bytes a pixel, so
 * a capture can be compared directly with a loaded file. Tolerant comparisons go through Distance,
 * while bounds asks for exact equality.
 */
#include "support/picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <sstream>

#include "support/files.h"

namespace korvala::test {

static_assert(sizeof(Pixel) == 3, "rows of pixels are exchanged with image files as they are");

std::ostream& operator<<(std::ostream& out, Pixel color) {
    // The unary plus turns uint8_t into int; without it the stream would print characters instead
    // of numbers.
    return out << "rgb(" << +color.red << ", " << +color.green << ", " << +color.blue << ")";
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
}

int Distance(Pixel a, Pixel b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

MATCHER_P2(IsWithin, tolerance, expected, "") {
    return Distance(arg, expected) <= tolerance;
}

testing::Matcher<Pixel> IsNear(Pixel expected, int tolerance) {
    return IsWithin(tolerance, expected);
}

Pixel Picture::pixel(int x, int y) const {
    if (x >= 0 && x < width && y >= 0 && y < height) return pixels[y * width + x];
    ADD_FAILURE() << "(" << x << ", " << y << ") is outside a picture of " << width << " x " << height;
    return {};
}

int Picture::count(Pixel color, int tolerance) const {
    return std::ranges::count_if(pixels, [=](Pixel pixel) { return Distance(pixel, color) <= tolerance; });
}

Box Picture::bounds(Pixel background) const {
    // The box starts inside out, so the first hit sets all four sides. In a 10 x 10 picture whose
    // one foreign pixel is at (2, 1), the result is (2, 1) to (3, 2).
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixel(x, y) == background) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        }
    }
    // A hit makes right at least 1, so 0 means that nothing but background was found.
    return box.right > 0 ? box : Box{};
}

int Picture::differences(const Picture& other, int tolerance) const {
    if (width != other.width || height != other.height) return std::max(pixels.size(), other.pixels.size());
    int total = 0;
    for (size_t i = 0; i < pixels.size(); ++i) total += Distance(pixels[i], other.pixels[i]) > tolerance;
    return total;
}

void Picture::save(const std::string& file) const {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(width),
                    .height = static_cast<png_uint_32>(height),
                    .format = PNG_FORMAT_RGB};
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), false, pixels.data(), 0, nullptr)) << image.message;
}

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " x " << picture.height << " pixels";
    if (picture.pixels.empty()) return;
    static int printed = 0;
    const std::string file = "picture-" + std::to_string(++printed) + ".png";
    picture.save(file);
    *out << ", saved as " << file << " in the test's folder";
}

Picture Capture(HWND window) {
    RECT area{};
    EXPECT_TRUE(GetClientRect(window, &area)) << "there is no window to capture";
    Picture picture{area.right, area.bottom, {}};
    POINT origin{};
    ClientToScreen(window, &origin);

    // The negative height puts the top row first, as Picture expects. At 32 bits a pixel the rows
    // need no padding, so the bits can be read as one run.
    const BITMAPINFO topDown{{sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB}};
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &topDown, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, picture.width, picture.height, screen, origin.x, origin.y, SRCCOPY);
        // GDI may still hold the copy in its batch, and the bits are read directly below, so it
        // has to be finished first.
        GdiFlush();
        for (const RGBQUAD& quad : std::span(static_cast<RGBQUAD*>(bits), picture.width * picture.height)) {
            picture.pixels.push_back({quad.rgbRed, quad.rgbGreen, quad.rgbBlue});
        }
    }
    // A bitmap cannot be deleted while a device context has it selected, so the context goes
    // first.
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return picture;
}

Picture LoadPicture(const std::string& file) {
    std::istringstream in(Shell("convert '" + file + "' -strip -alpha off -depth 8 ppm:-"));
    Picture picture;
    std::string magic;
    int maximum;
    if (!(in >> magic >> picture.width >> picture.height >> maximum)) return {};
    picture.pixels.resize(picture.width * picture.height);
    // Exactly one whitespace character ends the header. Skipping more, as >> does, would swallow
    // leading pixel bytes that happen to look like whitespace.
    in.ignore().read(reinterpret_cast<char*>(picture.pixels.data()), picture.pixels.size() * sizeof(Pixel));
    return picture;
}

}  // namespace korvala::test
