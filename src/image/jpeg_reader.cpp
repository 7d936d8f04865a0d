// JPEG files, through libjpeg. One that is cut short is decoded as far as it goes.

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// This header needs <cstdio> before it.
#include <jpeglib.h>

#include "image/image_reader.h"

namespace korvala {
namespace {

struct JpegReadContext {
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    std::jmp_buf onError;
    ImageResult result;
};

JpegReadContext& ContextOf(j_common_ptr jpeg) {
    return *static_cast<JpegReadContext*>(jpeg->client_data);
}

void JpegOutputMessage(j_common_ptr jpeg) {
    char text[JMSG_LENGTH_MAX];
    jpeg->err->format_message(jpeg, text);
    ImageStatus(ContextOf(jpeg).result, "JPEG: %s", text);
}

[[noreturn]] void JpegErrorExit(j_common_ptr jpeg) {
    JpegOutputMessage(jpeg);
    std::longjmp(ContextOf(jpeg).onError, 1);
}

// The library has had the whole file, so it asks for more only of one that is cut short.
boolean mem_fill_input_buffer(j_decompress_ptr jpeg) {
    static constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    jpeg->src->next_input_byte = kEndOfImage;
    jpeg->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void mem_skip_input_data(j_decompress_ptr jpeg, long count) {
    if (count <= 0) return;
    if (static_cast<size_t>(count) > jpeg->src->bytes_in_buffer) {
        mem_fill_input_buffer(jpeg);
        return;
    }
    jpeg->src->next_input_byte += count;
    jpeg->src->bytes_in_buffer -= count;
}

void jpeg_memory_src(JpegReadContext& context, std::span<const uint8_t> bytes) {
    context.source = {
        .next_input_byte = bytes.data(),
        .bytes_in_buffer = bytes.size(),
        .init_source = [](j_decompress_ptr) {},
        .fill_input_buffer = mem_fill_input_buffer,
        .skip_input_data = mem_skip_input_data,
        .resync_to_restart = jpeg_resync_to_restart,
        .term_source = [](j_decompress_ptr) {},
    };
    context.decompressor.src = &context.source;
}

// An error jumps back into this function, so no object with a destructor may live here across a call of the library.
bool Decode(JpegReadContext& context, std::span<const uint8_t> bytes) {
    if (setjmp(context.onError)) return false;

    jpeg_decompress_struct* const jpeg = &context.decompressor;
    Image& image = context.result.image;
    jpeg_create_decompress(jpeg);
    jpeg_memory_src(context, bytes);
    jpeg_read_header(jpeg, TRUE);

    const bool grey = jpeg->jpeg_color_space == JCS_GRAYSCALE;
    jpeg->out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(jpeg);
    image.info = Format("%ux%u %s JPEG", jpeg->output_width, jpeg->output_height, grey ? "Greyscale" : "Color");
    ImageStatus(context.result, "%s", image.info.c_str());

    if (jpeg->output_components != 1 && jpeg->output_components != 3) {
        ImageStatus(context.result, "JPEG:  can't read %d-plane JPEG file!", jpeg->output_components);
        return false;
    }
    if (!AllocImage(image, jpeg->output_width, jpeg->output_height, jpeg->output_components)) {
        ImageStatus(context.result, "JPEG: can't read JPEG file - out of memory");
        return false;
    }
    // The library's own buffers share the picture's budget: a progressive file keeps the coefficients of the whole
    // picture, which takes more than its pixels. Zero would mean no limit.
    jpeg->mem->max_memory_to_use = static_cast<long>(std::max<uint64_t>(PictureBudget() - ImageBytes(image), 1));

    jpeg_start_decompress(jpeg);
    while (jpeg->output_scanline < jpeg->output_height) {
        JSAMPROW row = ImageRow(image, jpeg->output_height - 1 - jpeg->output_scanline);
        jpeg_read_scanlines(jpeg, &row, 1);
    }
    jpeg_finish_decompress(jpeg);
    return true;
}

}  // namespace

ImageResult ReadJPEGImage(const ImageFile& file) {
    JpegReadContext context{};
    context.decompressor.client_data = &context;
    context.decompressor.err = jpeg_std_error(&context.errors);
    context.errors.error_exit = JpegErrorExit;
    context.errors.output_message = JpegOutputMessage;

    if (!Decode(context, file.bytes)) context.result.image.pixels.reset();
    jpeg_destroy_decompress(&context.decompressor);
    return std::move(context.result);
}

}  // namespace korvala
