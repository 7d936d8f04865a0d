// Usage: fonts FOLDER source FONT_FOLDER
//        fonts FOLDER files FONT_FOLDER LICENCE...
//
// Turns the Liberation fonts into polygons: either the source of the module's built-in fonts, or the GLF files of the
// annotations together with the licence notice, which quotes the LICENCE files.

#include <fstream>
#include <sstream>

#include "fonts/formats.h"
#include "output/output.h"
#include "render/glf_font.h"

namespace korvala {
namespace {

// The licence of the fonts does not let what is derived from them bear their name.
constexpr std::array kGlfFontNames{"Korvala Serif", "Korvala Sans", "Korvala Typewriter"};

constexpr std::string_view kNotice =
    "The letter shapes in the .glf files of this folder, and those built into the plug-in, are polygon\n"
    "approximations derived from the Liberation Serif, Sans and Mono fonts, whose licence follows.\n";

std::string LicenceNotice(std::span<char*> licenceFiles) {
    std::ostringstream notice;
    notice << kNotice;
    for (const char* path : licenceFiles) {
        const std::ifstream file(path, std::ios::binary);
        if (!(notice << "\n\n" << file.rdbuf())) FailGenerator(std::string("cannot read ") + path);
    }
    return notice.str();
}

}  // namespace
}  // namespace korvala

int main(int argc, char** argv) {
    using namespace korvala;
    constexpr int kFirstLicence = 4;
    const std::string_view product = argc >= kFirstLicence ? argv[2] : "";
    if (product != "source" && product != "files") {
        FailGenerator("usage: fonts FOLDER source|files FONT_FOLDER [LICENCE...]");
    }
    const std::filesystem::path folder = argv[1], fontFolder = argv[3];
    const std::array families{Typeface(fontFolder / "LiberationSerif-Regular.ttf"),
                              Typeface(fontFolder / "LiberationSans-Regular.ttf"),
                              Typeface(fontFolder / "LiberationMono-Regular.ttf")};

    if (product == "source") {
        WriteOutput(folder / "polygon_fonts.cpp", PolygonFontsSource(families));
        return 0;
    }
    for (size_t i = 0; i < families.size(); ++i) {
        WriteOutput(folder / kGlfFileNames[i], GlfFile(families[i], kGlfFontNames[i]));
    }
    WriteOutput(folder / "font-licence.txt", LicenceNotice({argv + kFirstLicence, argv + argc}));
}
