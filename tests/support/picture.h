// Pictures of what is really on the screen, and ways to check them.
#pragma once

#include <gmock/gmock.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace korvala::test {

struct Pixel {
    uint8_t red, green, blue;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, Pixel color);

constexpr Pixel kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// The largest difference in any one component.
int Distance(Pixel a, Pixel b);

//   EXPECT_THAT(picture.pixel(10, 20), IsNear(Pixel{128, 0, 0}));
testing::Matcher<Pixel> IsNear(Pixel expected, int tolerance = 3);

// Right and bottom are exclusive.
struct Box {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);

// The origin is the top left corner, as for the mouse.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Pixel pixel(int x, int y) const;
    Pixel center() const { return pixel(width / 2, height / 2); }
    int count(Pixel color, int tolerance = 0) const;
    // The smallest box around everything that is not the background; all zeros when there is nothing.
    Box bounds(Pixel background = kWhite) const;
    // The number of pixels that differ; all of them when the sizes do.
    int differences(const Picture& other, int tolerance = 0) const;
    // Writes a PNG file. A relative name lands in build/test-output/Suite.Name/.
    void save(const std::string& file) const;

    bool operator==(const Picture&) const = default;
};
// Saves the picture and prints where, so that a failed comparison can be looked at.
void PrintTo(const Picture& picture, std::ostream* out);

// The screen at the place of the window's client area, with whatever covers it.
Picture Capture(HWND window);

// An image file as an outside program reads it.
Picture LoadPicture(const std::string& file);

}  // namespace korvala::test
