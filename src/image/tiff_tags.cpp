// Which TIFF images can become a raster, and what has to be known of them first.

#include <algorithm>
#include <cmath>
#include <span>

#include "image/tiff_raster.h"
#include "instance/numbers.h"
#include "instance/text.h"

namespace korvala {
namespace {

// Why an image is refused; empty when it is not.
using Refusal = std::string;

constexpr char kPhotometricTag[] = "PhotometricInterpretation";
constexpr char kSamplesTag[] = "Samples/pixel";
constexpr char kPlanarTag[] = "Planarconfiguration";

// Value has to be the type that libtiff stores for the tag, because the pointer goes through a
// variadic call that checks nothing. A tag with neither a value nor a default leaves the zero or
// null set here.
template <typename Value = uint16_t>
Value Field(TIFF* tif, uint32_t tag) {
    Value value{};
    TIFFGetFieldDefaulted(tif, tag, &value);
    return value;
}

Refusal CannotHandle(const char* what, const char* tag, int value) {
    return Format("Sorry, can not handle %s with %s=%d", what, tag, value);
}

bool isCCITTCompression(uint16_t compression) {
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
           compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW;
}

// Alpha can come only from a single extra sample; with two or more, none is picked out. One of
// unspecified kind counts as associated.
AlphaKind AlphaOf(std::span<const uint16_t> extraSamples) {
    if (extraSamples.size() != 1) return AlphaKind::None;
    switch (extraSamples[0]) {
        case EXTRASAMPLE_UNSPECIFIED:
        case EXTRASAMPLE_ASSOCALPHA: return AlphaKind::Associated;
        case EXTRASAMPLE_UNASSALPHA: return AlphaKind::Unassociated;
        default: return AlphaKind::None;
    }
}

// Images of 16 bits get no further than TIFFRGBAImageGet, and need no map.
uint32_t MapEntries(const TIFFRGBAImage& img) {
    return img.bitspersample <= 8 ? 1u << img.bitspersample : 0;
}

// With 2 bits, value 1 becomes a third of kFullLevel, or two thirds when 0 stands for white. With
// 16 bits there are no entries: highest wraps around and the loop does not run.
void MapGreyLevels(TIFFRGBAImage& img) {
    const uint32_t highest = MapEntries(img) - 1;
    for (uint32_t value = 0; value < MapEntries(img); ++value) {
        img.map[value] = (img.photometric == PHOTOMETRIC_MINISWHITE ? highest - value : value) * kFullLevel / highest;
    }
}

// Entries have 16 bits, but some programs write them with 8.
bool MapPalette(TIFFRGBAImage& img) {
    uint16_t *red, *green, *blue;
    // The three arrays stay the property of libtiff, so they are not freed here.
    if (!TIFFGetField(img.tif, TIFFTAG_COLORMAP, &red, &green, &blue)) return false;
    int shift = 0;
    for (uint32_t i = 0; i < MapEntries(img); ++i) {
        // One component above kFullLevel shows that the whole map has 16 bits, so the shift is
        // settled before the first entry is packed. 0xFF00 >> 8 then gives 0xFF.
        if (std::max({red[i], green[i], blue[i]}) > kFullLevel) shift = 8;
    }
    for (uint32_t i = 0; i < MapEntries(img); ++i) {
        img.map[i] = PackRgba(red[i] >> shift, green[i] >> shift, blue[i] >> shift);
    }
    return true;
}

// The usual coefficients 0.299, 0.587 and 0.114 give 1.402 for Cr to red, 1.772 for Cb to blue,
// and about 0.714 and 0.344 for the shares of green, each then scaled by 2 to the power of
// kChromaFractionBits. The coefficients come from the image, so a green of 0 yields a share of 0
// instead of a division by zero.
ChromaWeights WeightsFromLuma(double red, double green, double blue) {
    const auto fixed = [](double weight) {
        return Truncate(std::floor(std::ldexp(weight, kChromaFractionBits) + 0.5));
    };
    const double crToRed = 2 - 2 * red, cbToBlue = 2 - 2 * blue;
    const auto shareOfGreen = [&](double weight) { return green != 0 ? fixed(weight / green) : 0; };
    return {fixed(crToRed), fixed(cbToBlue), shareOfGreen(red * crToRed), shareOfGreen(blue * cbToBlue)};
}

// Grey or palette pixels with a second sample, such as alpha, are refused when the samples are
// interleaved, but pass when the samples lie in separate planes.
Refusal CheckSingleSample(const TIFFRGBAImage& img) {
    if (img.separatePlanes || img.samplesperpixel == 1) return {};
    return CannotHandle("contiguous data", kPhotometricTag, img.photometric) +
           Format(", and %s=%d", kSamplesTag, img.samplesperpixel);
}

Refusal AcceptSeparated(const TIFFRGBAImage& img) {
    const uint16_t inkSet = Field(img.tif, TIFFTAG_INKSET);
    if (inkSet != INKSET_CMYK) return CannotHandle("separated image", "InkSet", inkSet);
    if (img.samplesperpixel == 4 || img.samplesperpixel == 5) return {};
    return CannotHandle("separated image", kSamplesTag, img.samplesperpixel);
}

Refusal AcceptYCbCr(TIFFRGBAImage& img, uint16_t compression) {
    if (img.separatePlanes) return CannotHandle("YCbCr images", kPlanarTag, PLANARCONFIG_SEPARATE);
    // The JPEG decoder is told to deliver RGB, so from here on the image counts as RGB, and
    // neither the subsampling nor the weights are needed.
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(img.tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        img.photometric = PHOTOMETRIC_RGB;
        return {};
    }
    TIFFGetFieldDefaulted(img.tif, TIFFTAG_YCBCRSUBSAMPLING, &img.groupWidth, &img.groupHeight);
    if (const float* luma = Field<float*>(img.tif, TIFFTAG_YCBCRCOEFFICIENTS)) {
        img.ycbcr = WeightsFromLuma(luma[0], luma[1], luma[2]);
    }
    return {};
}

// The decompressor of logarithmic data can map it to the screen's range itself.
Refusal AcceptLogDataAs(TIFFRGBAImage& img, uint16_t photometric) {
    TIFFSetField(img.tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_8BIT);
    img.photometric = photometric;
    // The depth must follow what the decoder delivers and not what the image declares: a 16-bit
    // LogL image becomes 8-bit grey, and MapGreyLevels then fills 256 entries.
    img.bitspersample = 8;
    return {};
}

Refusal AcceptColours(TIFFRGBAImage& img, int colourChannels) {
    const uint16_t compression = Field(img.tif, TIFFTAG_COMPRESSION);
    if (!TIFFGetField(img.tif, TIFFTAG_PHOTOMETRIC, &img.photometric)) {
        // Without the tag the channel count decides. Four samples of which one is extra leave 3
        // and mean RGB; a single channel means grey, with 0 as white for CCITT data.
        if (colourChannels != 1 && colourChannels != 3) return Format("Missing needed %s tag", kPhotometricTag);
        const uint16_t grey = isCCITTCompression(compression) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        img.photometric = colourChannels == 1 ? grey : PHOTOMETRIC_RGB;
    }

    switch (img.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK: return CheckSingleSample(img);
        case PHOTOMETRIC_PALETTE: return MapPalette(img) ? CheckSingleSample(img) : "Missing required \"Colormap\" tag";
        case PHOTOMETRIC_RGB:
            return colourChannels >= 3 ? "" : CannotHandle("RGB image", "Color channels", colourChannels);
        case PHOTOMETRIC_SEPARATED: return AcceptSeparated(img);
        case PHOTOMETRIC_YCBCR: return AcceptYCbCr(img, compression);
        case PHOTOMETRIC_LOGL:
            if (compression != COMPRESSION_SGILOG) {
                return Format("Sorry, LogL data must have Compression=%d", COMPRESSION_SGILOG);
            }
            return AcceptLogDataAs(img, PHOTOMETRIC_MINISBLACK);
        case PHOTOMETRIC_LOGLUV:
            if (compression != COMPRESSION_SGILOG && compression != COMPRESSION_SGILOG24) {
                return Format("Sorry, LogLuv data must have Compression=%d or %d", COMPRESSION_SGILOG,
                              COMPRESSION_SGILOG24);
            }
            if (img.separatePlanes) return CannotHandle("LogLuv images", kPlanarTag, PLANARCONFIG_SEPARATE);
            return AcceptLogDataAs(img, PHOTOMETRIC_RGB);
        default: return CannotHandle("image", kPhotometricTag, img.photometric);
    }
}

// Only the order of the rows is heeded: nothing is mirrored or turned.
bool StartsAtBottom(uint16_t orientation) {
    return orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_BOTRIGHT ||
           orientation == ORIENTATION_LEFTBOT || orientation == ORIENTATION_RIGHTBOT;
}

}  // namespace

// Assigning the whole struct clears what an earlier image left in it. On success reason comes back
// empty; otherwise it holds the refusal, and img may be only partly filled.
bool TIFFRGBAImageBegin(TIFFRGBAImage& img, TIFF* tif, std::string& reason) {
    img = {.tif = tif,
           .width = Field<uint32_t>(tif, TIFFTAG_IMAGEWIDTH),
           .height = Field<uint32_t>(tif, TIFFTAG_IMAGELENGTH),
           .bitspersample = Field(tif, TIFFTAG_BITSPERSAMPLE),
           .samplesperpixel = Field(tif, TIFFTAG_SAMPLESPERPIXEL),
           .separatePlanes = Field(tif, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE,
           .bottomUp = StartsAtBottom(Field(tif, TIFFTAG_ORIENTATION))};
    // Lets 1, 2, 4, 8 and 16 through. 0 has no bit set and is refused, which keeps the divisor in
    // MapGreyLevels from becoming 0.
    if (!std::has_single_bit(img.bitspersample) || img.bitspersample > 16) {
        reason = Format("Sorry, can not image with %d-bit samples", img.bitspersample);
        return false;
    }

    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    img.alpha = AlphaOf({extraKinds, extraCount});
    const int colourChannels = img.samplesperpixel - extraCount;
    // With fewer than two colour channels there are no colour planes to put together. A grey image
    // with alpha in separate planes (2 - 1 = 1) therefore counts as contiguous, though
    // separatePlanes stays true.
    img.isContig = !img.separatePlanes || colourChannels < 2;

    reason = AcceptColours(img, colourChannels);
    // Has to follow AcceptColours, which can change both the photometric and the bit depth that
    // the map is built from.
    if (KindOfRaster(img) == RasterKind::Grey) MapGreyLevels(img);
    return reason.empty();
}

// Goes by the photometric as it stands in img, so after TIFFRGBAImageBegin LogL data counts as
// grey, and YCbCr in JPEG as colour.
RasterKind KindOfRaster(const TIFFRGBAImage& img) {
    switch (img.photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK: return RasterKind::Grey;
        case PHOTOMETRIC_SEPARATED: return RasterKind::Cmyk;
        default: return RasterKind::Colour;
    }
}

}  // namespace korvala
