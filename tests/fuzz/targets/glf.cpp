// A font file, and then every symbol that it has drawn.

#include "render/glf_font.h"
#include "render/solid_text.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    GlfFont font;
    if (GlfReadFont(input, font) != GlfResult::Ok) return;
    std::string everyCharacter;
    for (int code = 0; code <= UINT8_MAX; ++code) everyCharacter += static_cast<char>(code);
    OpenGLContext(kWindowSize, kWindowSize);
    GlfDrawSolidString(font, everyCharacter, true);
}

}  // namespace korvala::native
