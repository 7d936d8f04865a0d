// PNG files, through libpng. Every kind comes out as 8-bit RGB or RGBA.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "image/image_reader.h"

namespace korvala {
namespace {

constexpr double kScreenGamma = 2.2;

// Chunks that we never use, each name with its terminator. Left to libpng, any of them would take the memory that its
// length claims, however few bytes follow; skipped, they cost nothing.
constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0pCAL\0sCAL\0sPLT\0eXIf\0iCCP";
constexpr int kChunkNameSize = 5;

struct PngReadState {
    std::span<const uint8_t> unread;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Image firstRow;  // decoded before the picture's room is taken, which a header of a few bytes decides
};

[[noreturn]] void PngErrorThrow(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "libpng error: %s\n", message);
    png_longjmp(png, 1);
}

void PngReadFromMemory(png_structp png, png_bytep destination, size_t count) {
    std::span<const uint8_t>& unread = static_cast<PngReadState*>(png_get_io_ptr(png))->unread;
    if (count > unread.size()) png_error(png, "Korvala PNG support: unexpected end of file");
    std::memcpy(destination, unread.data(), count);
    unread = unread.subspan(count);
}

void RequestTransformations(png_structp png, png_infop info) {
    const int depth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_expand(png);
    }
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);

    png_color_16p background;
    if (png_get_bKGD(png, info, &background)) {
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, /*need_expand=*/1, /*background_gamma=*/1.0);
    }
    double fileGamma;
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
}

// An error jumps out of this function, so no object with a destructor may live here across a call of the library.
void ReadPixels(PngReadState& state, Image& image) {
    png_structp png = state.png;
    png_infop info = state.info;
    png_read_info(png, info);
    RequestTransformations(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int components = png_get_channels(png, info);
    image.info = Format("%ux%u %s PNG", width, height, components == 4 ? "RGBA" : "RGB");
    if (!AllocImage(state.firstRow, width, 1, components)) png_error(png, "Korvala PNG support: out of memory");
    png_read_row(png, state.firstRow.pixels.get(), nullptr);
    if (!AllocImage(image, width, height, components)) png_error(png, "Korvala PNG support: out of memory");
    std::memcpy(ImageRow(image, height - 1), state.firstRow.pixels.get(), RowBytes(image));

    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t row = pass == 0 ? height - 1 : height; row-- > 0;) {
            png_read_row(png, ImageRow(image, row), nullptr);
        }
    }
}

bool Decode(PngReadState& state, Image& image) {
    if (setjmp(png_jmpbuf(state.png))) return false;
    png_set_read_fn(state.png, &state, PngReadFromMemory);
    png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                                sizeof kUnusedChunks / kChunkNameSize);
    ReadPixels(state, image);
    return true;
}

}  // namespace

ImageResult ReadPNGImage(const ImageFile& file) {
    ImageResult result;
    PngReadState state{file.bytes};
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorThrow, nullptr);
    state.info = png_create_info_struct(state.png);
    if (state.info && !Decode(state, result.image)) result.image.pixels.reset();
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    return result;
}

}  // namespace korvala
