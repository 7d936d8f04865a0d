// How our pixel buffers are described to OpenGL, and how they are put straight into the window.
#pragma once

#include "instance/instance.h"
#include "platform/gl.h"

namespace korvala {

inline GLenum PixelFormat(const Image& image) {
    return image.components == 1 ? GL_LUMINANCE : image.components == 4 ? GL_RGBA : GL_RGB;
}

// Rows without gaps, in both directions.
void UseTightPixelRows();

// The whole picture in the read buffer as the user will see it, the bottom row first.
void ReadPicture(const WndProp* wp, GLenum format, uint8_t* pixels);
// Replaces the whole picture in the draw buffer. The pixels are RGBA.
void WritePicture(const WndProp* wp, const uint8_t* pixels);

// For its scope, coordinates are the window's pixels and only blending still applies to what is drawn.
class [[nodiscard]] WindowCoordinates {
public:
    explicit WindowCoordinates(const WndProp* wp);
    ~WindowCoordinates();
    WindowCoordinates(const WindowCoordinates&) = delete;
    WindowCoordinates& operator=(const WindowCoordinates&) = delete;
};

}  // namespace korvala
