// The SGI files that ImageMagick does not write.

#include <gmock/gmock.h>

#include "image/image_files.h"

namespace korvala::test {
namespace {

const std::string kCutShort = "getrow: unexpected end of file\n";

// Joins the boxes without a separator, so an empty result stands for no text at all and the cases
// can compare the whole of what was said.
std::string BoxTexts(const ImageMessages& messages) {
    std::string said;
    for (const PendingBox& box : messages.boxes) said += box.text;
    return said;
}

// Bytes 18 and 19 are the low half of the header's largest value, high byte first: 4095 is stored
// as 0x0F, 0xFF.
Bytes WithMaximum(Bytes file, uint16_t maximum) {
    file[18] = maximum >> 8;
    file[19] = maximum & 0xFF;
    return file;
}

// A grey image of 3 x 2, whose second row is the first again unless it starts elsewhere. The rows begin at 512 + 16.
Bytes TwoEncodedRows(uint8_t valueSize, const Bytes& rows, uint8_t secondStart = 16) {
    // Two row starts, then two row lengths, each four bytes with the highest first. 2 * 256 + 16
    // is 528, the byte right after these 16 bytes of tables. Both lengths say 9 whatever the rows
    // really take. A second start of 19 skips a first row of three bytes, and 99 points past the
    // end.
    Bytes data = {0, 0, 2, 16, 0, 0, 2, secondStart, 0, 0, 0, 9, 0, 0, 0, 9};
    data.insert(data.end(), rows.begin(), rows.end());
    return HandMadeSgi(kSgiEncoded, valueSize, 2, 3, 2, 1, data);
}

// The first row's length says that the row was never written.
Bytes WithUnwrittenFirstRow(Bytes file) {
    // The two starts take eight bytes, so the lengths begin at 520. Filling the low half of the
    // first makes it 0x0000FFFF. The second length stays, which is why the second row still
    // decodes the same data.
    constexpr size_t kFirstLength = 512 + 8;
    std::fill_n(&file[kFirstLength + 2], 2, 0xFF);
    return file;
}

TEST(SgiReader, ReadsWhatItCanAndSaysWhatItCannot) {
    // In an encoded row a count with its 0x80 bit set copies that many values, one without it
    // repeats the next value, and zero ends the row. In the shared wide row 0x0081 copies 0x0105
    // and 0x0002 repeats 0x0106 twice; the low bytes give 5, 6, 6. Pixels that a row does not
    // reach stay 0, but a run that overshoots costs the whole row and a message.
    const struct {
        const char* name;
        Bytes file, pixels;
        std::string box = "";
    } cases[] = {
        {"two channels are grey", HandMadeSgi(kSgiVerbatim, 1, 3, 2, 1, 2, {1, 2, 3, 4}), {1, 2}},
        {"a fifth is left out", HandMadeSgi(kSgiVerbatim, 1, 3, 1, 1, 5, {1, 2, 3, 4, 5}), {1, 2, 3, 4}},
        {"one channel serves all", HandMadeSgi(kSgiVerbatim, 1, 2, 1, 2, 3, {7, 8}), {7, 7, 7, 8, 8, 8}},
        {"one row serves all", HandMadeSgi(kSgiVerbatim, 1, 1, 2, 2, 1, {7, 8}), {7, 8, 7, 8}},
        {"wide values", HandMadeSgi(kSgiVerbatim, 2, 2, 1, 1, 1, {0x01, 0x23}), {0x23}},
        {"12-bit values",
         WithMaximum(HandMadeSgi(kSgiVerbatim, 2, 2, 2, 1, 1, {0x04, 0x00, 0x0F, 0xFF}), 4095),
         {64, 255}},
        {"a shared wide row", TwoEncodedRows(2, {0, 0x81, 1, 5, 0, 2, 1, 6, 0, 0}), {5, 6, 6, 5, 6, 6}},
        {"a row that ends early", TwoEncodedRows(1, {2, 7, 0}), {7, 7, 0, 7, 7, 0}},
        {"a row never written", WithUnwrittenFirstRow(TwoEncodedRows(1, {3, 7, 0})), {0, 0, 0, 7, 7, 7}},
        {"a run too long",
         TwoEncodedRows(1, {3, 7, 0, 4, 8, 0}, 19),
         {7, 7, 7, 0, 0, 0},
         "rle_expand: row too long\nRow 1 could not be read.\n"},
        {"a row elsewhere",
         TwoEncodedRows(1, {3, 7, 0}, 99),
         {7, 7, 7, 0, 0, 0},
         kCutShort + "Row 1 could not be read.\n"},
        {"cut short",
         HandMadeSgi(kSgiVerbatim, 1, 2, 2, 3, 1, {1, 2, 3}),
         {1, 2, 0, 0, 0, 0},
         kCutShort + "Rows 1 and 2 could not be read.\n"},
        {"no tables", HandMadeSgi(kSgiEncoded, 1, 3, 99, 99, 3, {0, 0}), Bytes(99 * 99 * 3, 0),
         kCutShort + "Rows 0, 1, 2, 3 and 95 more could not be read.\n"},
        {"no header", {0x01, 0xDA}, {}, "getrow: unexpected end of file\n"},
        {"no channels", HandMadeSgi(kSgiVerbatim, 1, 3, 1, 1, 0, {1}), {}, "img_pos: row number out of range\n"},
        {"storage", HandMadeSgi(2, 1, 2, 1, 2, 1, {1, 2}), {}, "img_pos: weird image type\n"},
        {"dimension", HandMadeSgi(kSgiVerbatim, 1, 4, 1, 2, 1, {1, 2}), {}, "img_pos: weird dim\n"},
        {"value size", HandMadeSgi(kSgiVerbatim, 0, 2, 1, 2, 1, {1, 2}), {}, "getrow: weird bpp\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [image, messages] = Read(c.file);
        // Empty expected pixels mean that the file was refused; a file with lost rows still gives
        // an image of full size, with zeros in them.
        EXPECT_EQ(PixelsOf(image), c.pixels);
        EXPECT_EQ(BoxTexts(messages), c.box);
    }
}

TEST(SgiReader, GoesOnAfterARowThatCannotBeRead) {
    constexpr size_t kRow = 10, kGreen = 1, kTables = 512;
    Bytes file = Made("convert rose: -compress RLE sgi:image");
    const auto [width, height] = std::pair(70, 46);
    // The green channel's row 10 starts past the end of the file.
    const size_t entry = kTables + (kRow + kGreen * height) * 4;
    for (int i = 0; i < 4; ++i) file[entry + i] = static_cast<uint8_t>((file.size() + 100) >> 8 * (3 - i));

    const auto [image, messages] = Read(file);
    ASSERT_EQ(image.width, width);
    // SGI rows run from the bottom up, hence the flip before the comparison.
    Shell("convert rose: -flip -depth 8 rgb:expected");
    Bytes expected = ReadBytes("expected");
    // Just the green byte of each pixel in the row goes to 0; red and blue have starts of their
    // own and must survive.
    for (int x = 0; x < width; ++x) expected[(kRow * width + x) * 3 + kGreen] = 0;
    EXPECT_EQ(PixelsOf(image), expected);
    EXPECT_EQ(BoxTexts(messages), kCutShort + "Row 10 could not be read.\n");
}

}  // namespace
}  // namespace korvala::test
