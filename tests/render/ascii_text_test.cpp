/*
 * Draws AsciiText records in red and measures the ink, then checks the glyph tables behind them
 * without a window. Both draw() overloads end in a fresh instance that is destroyed once its
 * picture is taken, so no case affects the next. Expected positions are worked out from the origin
 * at the middle of the view and the default camera's scale.
 */
#include "render/polygon_fonts.h"
#include "scene_writer/scene_writer.h"
#include "support/plugin_test.h"

namespace korvala::test {
namespace {

constexpr int kMiddle = kDefaultSize / 2;
constexpr double kPixelsPerUnit = 24.14;  // of the default camera
constexpr int kSans = 1;

class AsciiText : public PluginTest {
protected:
    Picture draw(const SceneWriter& records) {
        // Culling shows whether the letters face the viewer.
        Plugin& plugin =
            show(SceneWriter().header().material(Glowing({1, 0, 0})).append(records).bytes(), {{"CULLING"}});
        const Picture picture = plugin.picture();
        destroy(plugin);
        return picture;
    }
    Picture draw(const std::vector<std::string>& lines, const TextStyle& style) {
        return draw(SceneWriter().text(lines, style));
    }
};

TEST_F(AsciiText, JustificationPlacesTheLineAroundTheOrigin) {
    constexpr double kWidth = 3 * 0.6 * 2 * kPixelsPerUnit;  // typewriter letters are 0.6 em wide, and "_" fills that
    // The line is 3 * 0.6 * 2 = 3.6 units or about 87 pixels wide, so it starts 0, 43 or 87 pixels
    // left of the middle. The unknown value 3 acts as 0.
    const std::pair<int, double> cases[] = {{0, 0}, {1, -kWidth / 2}, {2, -kWidth}, {3, 0}};
    for (const auto& [justification, start] : cases) {
        const Box box = draw({"_H_"}, {.size = 2, .justification = justification, .family = 2}).bounds();
        EXPECT_NEAR(box.left, kMiddle + start, 1.5) << justification;
        EXPECT_NEAR(box.width(), kWidth, 2.5) << justification;
    }
}

TEST_F(AsciiText, LinesGoDownAndAnEmptyOneKeepsItsPlace) {
    const Box first = draw({"H"}, {.size = 0.5f, .family = kSans}).bounds();
    EXPECT_NEAR(first.bottom, kMiddle, 1);
    const Box all = draw({"H", "", "H"}, {.size = 0.5f, .family = kSans, .spacing = 2}).bounds();
    EXPECT_EQ(all.top, first.top);
    // A line step is size times spacing, 0.5 * 2 = 1 unit. The third baseline is thus two units
    // down, about 48 pixels, which holds if the empty line counts.
    EXPECT_NEAR(all.bottom, kMiddle + 2 * kPixelsPerUnit, 1);
}

TEST_F(AsciiText, EachFamilyHasOpenCountersAndAccentsAboveItsLetters) {
    std::vector<Picture> families;
    for (int family = 0; family < 3; ++family) {
        const Picture plain = draw({"O"}, {.size = 4, .family = family});
        const Box box = plain.bounds();
        const int y = (box.top + box.bottom) / 2;
        EXPECT_EQ(plain.pixel(box.left + 3, y), kRed);
        EXPECT_EQ(plain.pixel((box.left + box.right) / 2, y), kWhite);
        EXPECT_THAT(families, testing::Not(testing::Contains(plain)));
        families.push_back(plain);

        const Box accented = draw({"\xD6"}, {.size = 4, .family = family}).bounds();
        EXPECT_LT(accented.top, box.top - 8);
        // The accent may raise the top edge but must not shift or resize the letter under it.
        EXPECT_EQ(accented, (Box{box.left, accented.top, box.right, box.bottom}));
    }
    for (const int unknown : {-1, 3}) EXPECT_EQ(draw({"O"}, {.size = 4, .family = unknown}), families[0]);
}

TEST_F(AsciiText, NeedsItsTextAndTheWordsThatItUses) {
    EXPECT_EQ(draw(SceneWriter().asciiText()).bounds(), Box{});
    const auto withPayload = [&](const Words& payload) {
        return draw(SceneWriter().textLine("H", true).record(RecordType::AsciiText, 0, 0, payload));
    };
    const Picture whole = withPayload(Words(1.0, 0, 0.0, 2.0, kSans, 0));
    EXPECT_NE(whole.bounds(), Box{});
    EXPECT_EQ(withPayload(Words(1.0, 0, 0.0, 2.0, kSans)), whole) << "the last word is not used";
    // Four words stop short of the family, which is needed, so nothing is drawn.
    EXPECT_EQ(withPayload(Words(1.0, 0, 0.0, 2.0)).bounds(), Box{});
}

TEST(PolygonFonts, CoverLatin1AndShowABoxForControlCodes) {
    for (const PolygonFont& font : kPolygonFonts) {
        EXPECT_FALSE(font.glyphs[0].triangles.empty());
        for (int code = 0; code <= 0xFF; ++code) {
            // The control codes are 0 to 0x1F and 0x7F to 0x9F, and they share glyph 0, the box.
            const bool control = code < ' ' || (code > '~' && code < 0xA0), space = code == ' ' || code == 0xA0;
            // Where char is signed, codes from 0x80 arrive as negative numbers, and the lookup has
            // to find their glyphs all the same.
            const Glyph& glyph = font[static_cast<char>(code)];
            EXPECT_EQ(&glyph == &font.glyphs[0], control) << code;
            // A glyph may consist of components alone, so both lists have to be empty for a blank.
            EXPECT_EQ(glyph.triangles.empty() && glyph.components.empty(), space) << code;
        }
    }
}

}  // namespace
}  // namespace korvala::test
