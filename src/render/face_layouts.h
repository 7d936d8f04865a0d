// The draw table: for each bindings byte of a FaceSet, code that is specialised for its layouts at compile time.
#pragma once

#include "instance/record_formats.h"
#include "render/word_reader.h"

namespace korvala {

// One function for each topology that it can draw. They return the primitives to count, and change no draw state.
struct PrimitiveDrawRoutine {
    using Function = int (*)(WordReader in);
    Function triangles = nullptr, triangleStrip = nullptr, fans = nullptr, quads = nullptr, quadStrip = nullptr;

    int draw(FaceTopology topology, WordReader in) const;
};

struct PrimitiveDrawRow {
    const PrimitiveDrawRoutine& routine;
    bool colourMaterial, texturing;
};

PrimitiveDrawRow PrimitiveDrawRowFor(uint8_t bindingsByte);

// A record of fans is a sequence of runs, each after its length in words. Takes the next from a reader that is not
// empty; one that claims too much ends with the payload.
inline WordReader TakeFanRun(WordReader& in) {
    const uint32_t words = in.word();
    return in.block(in.has(words) ? static_cast<int>(words) : in.remaining());
}

}  // namespace korvala
