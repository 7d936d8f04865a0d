// Pictures brought to the sizes that OpenGL takes.

#include "render/texture_scaling.h"

#include <gmock/gmock.h>

#include "image/image_reader.h"
#include "support/files.h"

namespace korvala::test {
namespace {

// EXPECT is used because ASSERT returns without a value and so needs a void function. The bytes
// given must number width times height times components.
Image Picture(int width, int height, int components, const Bytes& pixels) {
    Image image;
    EXPECT_TRUE(AllocImage(image, width, height, components));
    std::ranges::copy(pixels, image.pixels.get());
    return image;
}

// From three to two, each texel covers one and a half pixels: (0 + 90 / 2) / 1.5 is 30, and (90 /
// 2 + 30) / 1.5 is 50.
TEST(TextureScaling, TakesTheMeanOfWhatEachTexelCovers) {
    const struct {
        const char* name;
        Image image;
        int width, height;
        Bytes texels;
    } cases[] = {
        {"halved", Picture(4, 2, 1, {0, 10, 20, 30, 40, 50, 60, 70}), 2, 1, {25, 45}},
        {"doubled",
         Picture(2, 1, 2, {10, 20, 30, 40}),
         4,
         2,
         {10, 20, 10, 20, 30, 40, 30, 40, 10, 20, 10, 20, 30, 40, 30, 40}},
        {"from three to two", Picture(3, 1, 1, {0, 90, 30}), 2, 1, {30, 50}},
        {"the same", Picture(2, 1, 3, {1, 2, 3, 4, 5, 6}), 2, 1, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filling differs from all expected values, so a byte left unwritten shows.
        Bytes texels(c.texels.size(), 0xEE);
        ScalePixels(c.image, c.width, c.height, texels.data());
        EXPECT_EQ(texels, c.texels);
    }
}

TEST(TextureScaling, HalvesInPlaceDownToOneTexel) {
    Bytes pixels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};  // 4 x 2, two components
    // The first component of the first texel is the mean of 0, 20, 80 and 100.
    HalvePixels(pixels.data(), 4, 2, 2);
    EXPECT_THAT(Bytes(pixels.begin(), pixels.begin() + 4), testing::ElementsAre(50, 60, 90, 100));
    HalvePixels(pixels.data(), 2, 1, 2);
    EXPECT_THAT(Bytes(pixels.begin(), pixels.begin() + 2), testing::ElementsAre(70, 80));
    Bytes column = {10, 20, 31, 41};  // 1 x 4
    // A side of one stays one, so only rows are paired: (10 + 20) / 2 is 15.
    HalvePixels(column.data(), 1, 4, 1);
    EXPECT_THAT(Bytes(column.begin(), column.begin() + 2), testing::ElementsAre(15, 36));
}

}  // namespace
}  // namespace korvala::test
