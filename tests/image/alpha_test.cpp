/*
 * Checks that dividing alpha out of a colour level and multiplying it back in loses nothing, for
 * levels up to alpha.
 */
#include "image/alpha.h"

#include <gmock/gmock.h>

namespace korvala::test {
namespace {

TEST(Alpha, ComesOutOfEveryColourSoThatMultiplyingGivesItBack) {
    for (uint32_t alpha = 1; alpha <= kFullLevel; ++alpha) {
        for (uint32_t level = 0; level <= alpha; ++level) {
            ASSERT_EQ(PremultipliedLevel(StraightLevel(level, alpha), alpha), level) << level << " " << alpha;
        }
    }
    // 100 * 255 / 128 is 199.2, so 200 shows rounding up, not to nearest.
    EXPECT_EQ(StraightWord(PackRgba(100, 0, 50, 128)), PackRgba(200, 0, 100, 128));
    EXPECT_EQ(StraightWord(PackRgba(7, 8, 9, 0)), PackRgba(0, 0, 0, 0));
    EXPECT_EQ(StraightWord(PackRgba(200, 60, 61, 60)), PackRgba(255, 255, 255, 60)) << "more colour than alpha";
}

}  // namespace
}  // namespace korvala::test
