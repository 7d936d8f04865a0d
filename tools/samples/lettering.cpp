// A specimen of the three built-in font families.

#include "samples/samples.h"
#include "scene_writer/scene_writer.h"

namespace korvala {
namespace {

constexpr int kCentred = 1;

// One row for each font family. The name is written as a heading in the family of its row.
struct Specimen {
    const char* name;
    Rgb colour;
};

// By family.
constexpr Specimen kSpecimens[] = {
    {"Serif", {0.55f, 0.1f, 0.1f}},
    {"Sans-serif", {0.1f, 0.3f, 0.6f}},
    {"Typewriter", {0.1f, 0.4f, 0.2f}},
};

// Scene text is Latin-1.
const std::vector<std::string> kLines = {
    "Five boxing wizards jump quickly: 0123456789",
    "Gr\374\337e, se\361or! \307a va? 5 \305, 3 \265m, \261\275\260 & 8% @ \2435",
};

}  // namespace

Sample LetteringSample() {
    constexpr float kTop = 2.7f, kSpecimenHeight = 2.3f, kHeadingGap = 0.6f;
    SceneWriter scene;
    scene.header().camera();
    // The index goes into the text records as the number of the family, so the rows of kSpecimens
    // have to stay in that order.
    for (int family = 0; family < std::ssize(kSpecimens); ++family) {
        const float y = kTop - family * kSpecimenHeight;
        scene.material(Plastic(kSpecimens[family].colour)).matrix(Placement({0, y, 0}));
        scene.text({kSpecimens[family].name}, {.size = 0.9f, .justification = kCentred, .family = family});
        scene.material(Plastic({0.1f, 0.1f, 0.1f})).matrix(Placement({0, y - kHeadingGap, 0}));
        scene.text(kLines, {.size = 0.3f, .justification = kCentred, .family = family, .spacing = 1.4f});
    }
    return {{"lettering.qsf", scene.bytes()}};
}

}  // namespace korvala
