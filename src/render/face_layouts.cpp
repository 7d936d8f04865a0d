#include "render/face_layouts.h"

#include <algorithm>

#include "instance/settings.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

// Items in payload order, a letter for each: Vertex, Normal, Texture coordinate, Packed colour.
template <size_t Size>
struct Items {
    char letters[Size];

    constexpr Items(const char (&text)[Size]) { std::copy_n(text, Size, letters); }

    static constexpr size_t count() { return Size - 1; }
    constexpr int words() const {
        const auto all = [this](char letter) { return static_cast<int>(std::count(letters, letters + Size, letter)); };
        return all('V') * kVertexWords + all('N') * kNormalWords + all('T') * kTexCoordWords + all('P') * kColourWords;
    }
};

template <Items Layout>
constexpr int kWords = Layout.words();

// Unfolds into one OpenGL call per item. Within a block of known size the reader's checks fold away too.
template <Items Layout, size_t First = 0>
[[gnu::always_inline]] inline void Send(WordReader& in) {
    if constexpr (First < Layout.count()) {
        constexpr char kLetter = Layout.letters[First];
        if constexpr (kLetter == 'V') SendVertex(in);
        if constexpr (kLetter == 'N') SendNormal(in);
        if constexpr (kLetter == 'T') SendTexCoord(in);
        if constexpr (kLetter == 'P') SendColour(in);
        Send<Layout, First + 1>(in);
    }
}

template <Items Layout>
[[gnu::always_inline]] inline void SendBlock(WordReader block) {
    Send<Layout>(block);
}

constexpr int TriangleCount(GLenum mode, int vertices) {
    if (mode == GL_TRIANGLES) return vertices / 3;
    if (mode == GL_QUADS) return vertices / 4 * 2;
    return std::max(vertices - 2, 0);
}

// Separate triangles or quads, each with items of its own before its vertices.
template <GLenum Mode, Items Face, Items Vertex, Items FirstVertex = Vertex>
int Faces(WordReader in) {
    constexpr int kCorners = Mode == GL_QUADS ? 4 : 3;
    constexpr int kFaceWords = kWords<Face> + kWords<FirstVertex> + (kCorners - 1) * kWords<Vertex>;
    const int faces = in.remaining() / kFaceWords;
    glBegin(Mode);
    for (int i = 0; i < faces; ++i) {
        WordReader face = in.block(kFaceWords);
        Send<Face>(face);
        Send<FirstVertex>(face);
        Send<Vertex>(face);
        Send<Vertex>(face);
        if constexpr (kCorners == 4) Send<Vertex>(face);
    }
    glEnd();
    return TriangleCount(Mode, faces * kCorners);
}

// A strip or a fan in which every triangle has items of its own: the first in full, the others with their one new
// vertex. OpenGL can only shade such triangles flat when it gets them separately.
template <GLenum Shape, Items Face, Items Vertex>
int Flat(WordReader in) {
    if (!in.has(kWords<Face> + 3 * kWords<Vertex>)) return 0;
    glBegin(GL_TRIANGLES);
    Send<Face>(in);
    WordReader first = in.block(kWords<Vertex>);
    WordReader second = in.block(kWords<Vertex>);
    for (int triangles = 1;; ++triangles) {
        const WordReader third = in.block(kWords<Vertex>);
        SendBlock<Vertex>(first);
        SendBlock<Vertex>(second);
        SendBlock<Vertex>(third);
        if (!in.has(kWords<Face> + kWords<Vertex>)) {
            glEnd();
            return triangles;
        }
        // A strip gives up its two older vertices in turn, which keeps the winding. A fan keeps its centre.
        (Shape == GL_TRIANGLE_STRIP && triangles % 2 == 1 ? first : second) = third;
        Send<Face>(in);
    }
}

// The statistics have a rule of their own for some layouts.
enum class Count { Triangles, Vertices, Nothing };

// One primitive of vertices that all look alike, after items that hold for all of them.
template <GLenum Mode, Items Vertex, Count Rule = Count::Triangles, Items Lead = "">
int Vertices(WordReader in) {
    if (!in.has(kWords<Lead>)) return 0;
    glBegin(Mode);
    Send<Lead>(in);
    const int vertices = in.remaining() / kWords<Vertex>;
    for (int i = 0; i < vertices; ++i) SendBlock<Vertex>(in.block(kWords<Vertex>));
    glEnd();
    return Rule == Count::Triangles ? TriangleCount(Mode, vertices) : Rule == Count::Vertices ? vertices : 0;
}

void DrawExtensionArrays(GLenum mode, bool textured, int vertexWords, int vertices, WordReader in) {
    const auto stride = static_cast<GLsizei>(vertexWords * sizeof(float));
    // The extension switches its arrays with glEnable.
    SetGLCapability(GL_TEXTURE_COORD_ARRAY, textured);
    glEnable(GL_NORMAL_ARRAY);
    glEnable(GL_VERTEX_ARRAY);
    if (textured) glProcs.glTexCoordPointerEXT(kTexCoordWords, GL_FLOAT, stride, vertices, in.floats(kTexCoordWords));
    glProcs.glNormalPointerEXT(GL_FLOAT, stride, vertices, in.floats(kNormalWords));
    glProcs.glVertexPointerEXT(kVertexWords, GL_FLOAT, stride, vertices, in.floats(kVertexWords));
    glProcs.glDrawArraysEXT(mode, 0, vertices);
}

// The layouts "NV" and "TNV", which OpenGL can read from the payload itself where it has vertex arrays.
template <GLenum Mode, Items Vertex>
int Array(WordReader in) {
    constexpr bool kTextured = Vertex.letters[0] == 'T';
    const int vertices = in.remaining() / kWords<Vertex>;
    if (vertices == 0) return 0;
    if (settings.openglVertexArrayActive) {
        glInterleavedArrays(kTextured ? GL_T2F_N3F_V3F : GL_N3F_V3F, 0, in.floats(vertices * kWords<Vertex>));
        glDrawArrays(Mode, 0, vertices);
    } else if (settings.extVertexArrayActive && glProcs.glDrawArraysEXT) {  // a command can set the switch regardless
        DrawExtensionArrays(Mode, kTextured, kWords<Vertex>, vertices, in);
    } else {
        Vertices<Mode, Vertex>(in);
    }
    return TriangleCount(Mode, vertices);
}

template <PrimitiveDrawRoutine::Function DrawFan>
int EachRun(WordReader in) {
    int count = 0;
    while (in.has(1)) count += DrawFan(TakeFanRun(in));
    return count;
}

// The three topologies of a layout that has items for each face.
template <Items Face, Items Vertex>
constexpr PrimitiveDrawRoutine PerFace(PrimitiveDrawRoutine::Function fans = nullptr) {
    return {.triangles = Faces<GL_TRIANGLES, Face, Vertex>,
            .triangleStrip = Flat<GL_TRIANGLE_STRIP, Face, Vertex>,
            .fans = fans,
            .quads = Faces<GL_QUADS, Face, Vertex>};
}

// Likewise for a layout that vertex arrays can take.
template <Items Vertex>
constexpr PrimitiveDrawRoutine FromArrays(PrimitiveDrawRoutine::Function fans = nullptr) {
    return {.triangles = Array<GL_TRIANGLES, Vertex>,
            .triangleStrip = Array<GL_TRIANGLE_STRIP, Vertex>,
            .fans = fans,
            .quads = Vertices<GL_QUADS, Vertex>};
}

// Every topology as one primitive, so that a record of fans is a single fan without a run length.
template <Items Vertex, Count Rule, Count RuleForFansAndQuadStrips>
constexpr PrimitiveDrawRoutine PerVertex() {
    return {.triangles = Vertices<GL_TRIANGLES, Vertex, Rule>,
            .triangleStrip = Vertices<GL_TRIANGLE_STRIP, Vertex, Rule>,
            .fans = Vertices<GL_TRIANGLE_FAN, Vertex, RuleForFansAndQuadStrips>,
            .quads = Vertices<GL_QUADS, Vertex, Rule>,
            .quadStrip = Vertices<GL_QUAD_STRIP, Vertex, RuleForFansAndQuadStrips>};
}

// In the names, N is a normal per face, VN one per vertex, FC and VC likewise colours, and T texture coordinates.
constexpr auto DrawFacesN = PerFace<"N", "V">(EachRun<Flat<GL_TRIANGLE_FAN, "N", "V">>);
constexpr auto DrawFacesNVC = PerFace<"N", "PV">();
constexpr auto DrawFacesFCVN = PerFace<"P", "NV">();
constexpr auto DrawFacesNT = PerFace<"N", "TV">();
constexpr auto DrawFacesNVCT = PerFace<"N", "PTV">();
constexpr auto DrawFacesVN = FromArrays<"NV">(EachRun<Vertices<GL_TRIANGLE_FAN, "NV">>);
constexpr auto DrawFacesVNT = FromArrays<"TNV">();
constexpr auto DrawFacesVCVN = PerVertex<"PNV", Count::Triangles, Count::Nothing>();
constexpr auto DrawFacesVCVNT = PerVertex<"TPNV", Count::Vertices, Count::Vertices>();
constexpr PrimitiveDrawRoutine DrawFacesFCN{.triangles = Faces<GL_TRIANGLES, "PN", "V">,
                                            .quads = Faces<GL_QUADS, "PN", "V">};
constexpr PrimitiveDrawRoutine DrawFacesFCNT{.triangles = Faces<GL_TRIANGLES, "P", "TV", "TNV">};
constexpr PrimitiveDrawRoutine DrawStripVCOverallN{.triangleStrip =
                                                       Vertices<GL_TRIANGLE_STRIP, "PV", Count::Triangles, "N">};
constexpr PrimitiveDrawRoutine DrawEmpty{};

// By the low five bits of the bindings byte. Across: normals per face, per vertex, automatic, per run.
// clang-format off
constexpr const PrimitiveDrawRoutine* PrimitiveDrawTable[32] = {
    &DrawFacesN,    &DrawFacesVN,    &DrawFacesN,    &DrawEmpty,            // no colours
    &DrawFacesNVC,  &DrawFacesVCVN,  &DrawEmpty,     &DrawStripVCOverallN,  // colours per vertex
    &DrawFacesFCN,  &DrawFacesFCVN,  &DrawFacesFCN,  &DrawEmpty,            // colours per face
    &DrawEmpty,     &DrawEmpty,      &DrawEmpty,     &DrawEmpty,
    &DrawFacesNT,   &DrawFacesVNT,   &DrawFacesNT,   &DrawEmpty,            // the same again, textured
    &DrawFacesNVCT, &DrawFacesVCVNT, &DrawFacesNVCT, &DrawEmpty,
    &DrawFacesFCNT, &DrawEmpty,      &DrawFacesFCNT, &DrawEmpty,
    &DrawEmpty,     &DrawEmpty,      &DrawEmpty,     &DrawEmpty,
};
// clang-format on

}  // namespace

int PrimitiveDrawRoutine::draw(FaceTopology topology, WordReader in) const {
    // In the order of FaceTopology, from Triangles on.
    const Function functions[] = {triangles, triangleStrip, quads, quadStrip, fans};
    const Function function = functions[static_cast<int>(topology) - static_cast<int>(FaceTopology::Triangles)];
    return function ? function(in) : 0;
}

PrimitiveDrawRow PrimitiveDrawRowFor(uint8_t bindingsByte) {
    const auto index = static_cast<uint8_t>(bindingsByte % std::size(PrimitiveDrawTable));
    const Bindings bindings = Bindings::FromByte(index);
    return {*PrimitiveDrawTable[index], bindings.colours != Colours::None, bindings.textured};
}

}  // namespace korvala
