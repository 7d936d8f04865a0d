/*
 * Builds small fonts in memory, byte by byte, to check how they are parsed and how far the pen
 * moves between symbols, then loads the supplied fonts and compares two areas for their symbols.
 * Symbol and FontFile lay out the binary format, so that a test can break one rule by changing one
 * argument. GlfReadFont takes bytes and returns a result code, while GlfLoadFont takes a path and
 * prints its error.
 */
#include "render/glf_font.h"

#include <gmock/gmock.h>

#include "output/output.h"
#include "render/solid_text.h"
#include "support/files.h"

namespace korvala::test {
namespace {

// A triangle between two x.
std::string Symbol(char code, float left, float right, std::array<uint8_t, 3> triangle = {0, 1, 2},
                   const std::vector<uint8_t>& contourEnds = {2}) {
    // The first four bytes are the code and the numbers of vertices, triangles and contours. With
    // the default arguments a symbol takes 4 + 6 * 4 + 3 + 1 = 32 bytes.
    LittleEndianWriter out{{code, 3, 1}};
    out.u8(contourEnds.size());
    for (const float coordinate : {left, 0.0f, left, 1.0f, right, 0.0f}) out.f32(coordinate);
    for (const uint8_t index : triangle) out.u8(index);
    for (const uint8_t index : contourEnds) out.u8(index);
    return out.bytes;
}

std::string FontFile(const std::vector<std::string>& symbols) {
    std::string bytes = "GLF";
    // Zeros fill the header up to its 128 bytes; byte 99 has to hold the number of symbols that
    // follow.
    bytes.resize(128);
    bytes[99] = static_cast<char>(symbols.size());
    for (const std::string& symbol : symbols) bytes += symbol;
    return bytes;
}

TEST(GlfFonts, ThePenMovesByTheExtentsOfNeighbours) {
    GlfFont font;
    const std::string file = FontFile({Symbol('a', -0.5f, 0.25f), Symbol('\xE4', -0.125f, 1), Symbol(' ', -3, 3)});
    ASSERT_EQ(GlfReadFont(ToBytes(file), font), GlfResult::Ok);

    // The advance is the right edge of the first symbol less the left edge of the second: 0.25 -
    // -0.125 = 0.375. A space or a missing symbol counts 2 in front and 0 behind, whatever extents
    // the font gives the space. The octal escape is the same 0xE4; a hexadecimal one would swallow
    // the a after it.
    const std::pair<std::string_view, float> cases[] = {
        {"a\xE4", 0.375f}, {"\344a", 1.5f}, {"a ", 0}, {" a", 2}, {"a?", 0}, {"?a", 2}, {"a", 0},
    };
    for (const auto& [text, advance] : cases) EXPECT_EQ(GlfAdvance(font, text), advance) << text;
}

TEST(GlfFonts, AFileThatIsCutShortAnywhereIsRefused) {
    const Bytes file = ToBytes(FontFile({Symbol('a', -1, 1), Symbol('b', -1, 1)}));
    // The whole file has 192 bytes. A cut at 160 leaves one complete symbol, yet is refused
    // because the header announces two.
    for (size_t size = 0; size < file.size(); ++size) {
        GlfFont font;
        EXPECT_EQ(GlfReadFont(std::span(file).first(size), font), GlfResult::IncorrectFormat) << size;
    }
}

TEST(GlfFonts, MalformedFilesAreReported) {
    const std::string format = "Error reading font file: incorrect file format\n";
    // In turn: a wrong signature, a triangle index and then a contour end beyond the last vertex,
    // 2, contour ends that go down, and a code that occurs twice.
    const std::pair<std::string, std::string> cases[] = {
        {FontFile({}).replace(2, 1, "X"), format},
        {FontFile({Symbol('a', -1, 1, {0, 1, 3})}), format},
        {FontFile({Symbol('a', -1, 1, {0, 1, 2}, {3})}), format},
        {FontFile({Symbol('a', -1, 1, {0, 1, 2}, {2, 1})}), format},
        {FontFile({Symbol('a', -1, 1), Symbol('a', -1, 1)}), "Error reading font file: encountered symbols in font\n"},
    };
    for (const auto& [file, message] : cases) {
        WriteText("font.glf", file);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(GlfLoadFont("font.glf"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);
    }
}

// Positive for a clockwise turn around the origin.
double Sweep(GlfVertex from, GlfVertex to) {
    return (from.y * to.x - from.x * to.y) / 2.0;
}

// A filled hole, a lost triangle or a contour that runs the wrong way makes the two areas differ.
TEST(GlfFonts, TheSuppliedOnesCoverLatin1AndFillExactlyTheirContours) {
    for (const std::string name : kGlfFileNames) {
        const std::optional<GlfFont> font = GlfLoadFont("Plugins/" + name);
        ASSERT_TRUE(font) << name;
        // Skips 0x7F to 0xA0, the control characters and the no-break space, which have nothing to
        // draw.
        for (int code = '!'; code <= 0xFF; code = code == '~' ? 0xA1 : code + 1) {
            SCOPED_TRACE(name + " " + std::to_string(code));
            ASSERT_TRUE(font->symbols[code]);
            const GlfSymbol& symbol = *font->symbols[code];
            const std::vector<GlfVertex>& v = symbol.vertices;
            double filled = 0, enclosed = 0;
            for (const auto [a, b, c] : symbol.triangles) {
                // The absolute value makes the winding of a triangle irrelevant, but an overlap is
                // counted twice and so shows up as a difference.
                filled += std::abs(Sweep(v[a], v[b]) + Sweep(v[b], v[c]) + Sweep(v[c], v[a]));
            }
            size_t first = 0;
            for (const size_t last : symbol.contourEnds) {
                // The last vertex joins the first again to close the contour. A hole runs the
                // other way round and so subtracts its own area.
                for (size_t i = first; i <= last; ++i) enclosed += Sweep(v[i], v[i == last ? first : i + 1]);
                first = last + 1;
            }
            // Without this, a symbol with no triangles and no contours would pass, as both areas
            // would be 0.
            EXPECT_GT(filled, 0);
            EXPECT_NEAR(filled, enclosed, 1e-4);
        }
    }
}

}  // namespace
}  // namespace korvala::test
