// The image libraries' own test images, through our readers: each that is sound decodes to the picture that the
// library's own tools or ImageMagick see in it, row for row, and each that is broken or that we cannot read is refused.

#include <gmock/gmock.h>

#include <sstream>

#include "image/image_files.h"
#include "support/resident.h"

namespace korvala::test {
namespace {

// Where our reader may differ from the reference, and why.
constexpr int kRounding = 1;
constexpr int kRequantised = 3;   // 16-bit levels that ImageMagick has written with 8 bits
constexpr int kPngGamma = 20;     // libpng corrects a file's gamma for a screen of 2.2, ImageMagick for sRGB
constexpr int kChromaRange = 24;  // libtiff stretches YCbCr by ReferenceBlackWhite; we take it as it is
constexpr int kAnyLevel = 255;    // the alpha of grey with an extra sample is ours to choose
constexpr int kRefused = -1;

std::vector<std::string> FilesIn(const std::string& folder, const std::string& patterns) {
    std::vector<std::string> files;
    std::istringstream names(Shell("cd '" KORVALA_LIBRARY_SOURCES "/" + folder + "' && ls " + patterns));
    for (std::string name; std::getline(names, name);) files.push_back(folder + "/" + name);
    return files;
}

// The largest difference from what libtiff's own conversion makes of a TIFF file, or ImageMagick of another; only
// the first picture of a file counts.
int DistanceFromReference(const Image& image, const std::string& file) {
    if (file.ends_with(".tif") || file.ends_with(".tiff")) {
        // ImageMagick cannot read one of the old-style JPEG files, which libtiff can.
        Shell("tiff2rgba -c none library-image rgba.tif 2>/dev/null");
        return DistanceFromOutside(image, "rgba.tif[0]", image.components == 3 ? "-alpha off" : "");
    }
    // Our PNG reader lays a picture with alpha over the background that the file names, when it names one.
    const bool composed = file.ends_with(".png") && image.components == 3;
    return DistanceFromOutside(image, "library-image[0]", composed ? "-flatten" : "");
}

TEST(LibraryImages, AreReadRowForRowOrRefused) {
    const std::map<std::string, int> exceptions = {
        {"tiff/test/images/minisblack-1c-16b.tiff", kRefused},
        {"tiff/test/images/minisblack-2c-8b-alpha.tiff", kAnyLevel},
        {"tiff/test/images/ojpeg_single_strip_no_rowsperstrip.tiff", kChromaRange},
        {"tiff/test/images/ojpeg_zackthecat_subsamp22_single_strip.tiff", kChromaRange},
        {"tiff/test/images/test_float64_predictor2_be_lzw.tif", kRefused},
        {"tiff/test/images/test_float64_predictor2_le_lzw.tif", kRefused},
        {"libjpeg-turbo/testimages/testorig12.jpg", kRefused},
    };
    std::vector<std::string> files = FilesIn("tiff/test/images", "*.tif*");
    for (const auto& [folder, patterns] : {std::pair{"libjpeg-turbo/testimages", "*.jpg"},
                                           std::pair{"libpng1.6/contrib/pngsuite", "*.png interlaced/*.png"}}) {
        std::ranges::copy(FilesIn(folder, patterns), std::back_inserter(files));
    }
    ASSERT_GT(files.size(), 80u);

    const uint64_t before = PeakResidentBytes();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Shell("cp '" KORVALA_LIBRARY_SOURCES "/" + file + "' library-image");
        const auto [image, messages] = Read(ReadBytes("library-image"));
        const auto exception = exceptions.find(file);
        const int tolerance = exception != exceptions.end() ? exception->second
                              : file.ends_with(".png")      ? kPngGamma
                                                            : kRounding;
        if (tolerance == kRefused) {
            EXPECT_FALSE(image.pixels);
            EXPECT_THAT(messages.boxes.size() + messages.statuses.size(), testing::Gt(0u));
            continue;
        }
        ASSERT_TRUE(image.pixels);
        // A picture of another size is infinitely far.
        EXPECT_LE(DistanceFromReference(image, file), tolerance);
    }
    EXPECT_LE(PeakResidentBytes() - before, kImageBudget + kReaderSlack);
}

// libpng's files that once crashed it: damaged chunks, and chunks that claim more than the file holds. Only damage
// to chunks that nobody needs leaves a picture.
TEST(LibraryImages, ThatAreBrokenAreRefused) {
    const std::string folder = "libpng1.6/contrib/testpngs/crashers";
    const std::vector<std::string> files = FilesIn(folder, "*.png");
    ASSERT_GT(files.size(), 20u);
    const uint64_t before = PeakResidentBytes();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Shell("cp '" KORVALA_LIBRARY_SOURCES "/" + file + "' library-image");
        const Image image = Read(ReadBytes("library-image")).image;
        if (file == folder + "/empty_ancillary_chunks.png") {
            EXPECT_EQ(std::pair(image.width, image.height), std::pair(1, 1));
            EXPECT_TRUE(image.pixels);
        } else {
            EXPECT_FALSE(image.pixels);
        }
    }
    EXPECT_LE(PeakResidentBytes() - before, kImageBudget + kReaderSlack) << "whatever their chunks claim";
}

// No library has SGI files, so ImageMagick writes some of theirs in each of its forms.
TEST(LibraryImages, AreReadAsSgiFiles) {
    for (const std::string file : {"libjpeg-turbo/testimages/testorig.ppm", "libpng1.6/contrib/pngsuite/basn0g08.png",
                                   "libpng1.6/contrib/pngsuite/basn6a16.png"}) {
        Shell("cp '" KORVALA_LIBRARY_SOURCES "/" + file + "' library-image");
        for (const char* options : {"-compress none", "-compress RLE", "-depth 16 -compress RLE"}) {
            SCOPED_TRACE(testing::Message() << file << " " << options);
            const Image image = Read(Made("convert library-image " + std::string(options) + " sgi:image")).image;
            ASSERT_TRUE(image.pixels);
            // ImageMagick reads its own grey SGI files wrongly, so the reference is the picture that was written.
            EXPECT_LE(DistanceFromOutside(image, "library-image"), kRequantised);
        }
    }
}

}  // namespace
}  // namespace korvala::test
