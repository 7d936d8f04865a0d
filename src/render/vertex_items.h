// The items that geometry is made of, each taken from a payload and handed straight to OpenGL.
#pragma once

#include "platform/gl.h"
#include "render/word_reader.h"

namespace korvala {

inline constexpr int kVertexWords = 3, kNormalWords = 3, kTexCoordWords = 2, kColourWords = 1;

constexpr GLubyte PackedAlpha(uint32_t colour) {
    return static_cast<GLubyte>(colour >> 24);
}

inline void SetPackedColour(uint32_t colour, GLubyte alpha) {
    glColor4ub(static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 8), static_cast<GLubyte>(colour >> 16),
               alpha);
}

inline void SetPackedColour(uint32_t colour) {
    SetPackedColour(colour, PackedAlpha(colour));
}

inline void SendColour(WordReader& in) {
    SetPackedColour(in.word());
}

inline void SendNormal(WordReader& in) {
    glNormal3fv(in.floats(kNormalWords));
}

inline void SendTexCoord(WordReader& in) {
    glTexCoord2fv(in.floats(kTexCoordWords));
}

inline void SendVertex(WordReader& in) {
    glVertex3fv(in.floats(kVertexWords));
}

// The attributes that stand before a face or a vertex, for layouts that are known only at run time.
struct Attributes {
    bool texCoord = false, colour = false, normal = false;

    int words() const { return texCoord * kTexCoordWords + colour * kColourWords + normal * kNormalWords; }

    void send(WordReader& in) const {
        if (texCoord) SendTexCoord(in);
        if (colour) SendColour(in);
        if (normal) SendNormal(in);
    }
};

}  // namespace korvala
