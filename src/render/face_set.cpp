#include "render/face_set.h"

#include "instance/record_formats.h"
#include "render/draw_state.h"
#include "render/face_layouts.h"
#include "render/facing.h"
#include "render/polygon.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

// How the general reader sees a topology. An open one has no fixed number of corners, and is counted by its vertices.
struct Topology {
    GLenum mode;
    int corners;
    int uncountedVertices;
};

constexpr int kOpen = 0;

constexpr Topology GeneralTopology(FaceTopology topology) {
    switch (topology) {
        case FaceTopology::Triangles: return {GL_TRIANGLES, 3, 0};
        case FaceTopology::Quads: return {GL_QUADS, 4, 0};
        case FaceTopology::TriangleStrip: return {GL_TRIANGLE_STRIP, kOpen, 2};
        case FaceTopology::QuadStrip: return {GL_QUAD_STRIP, kOpen, 3};
        default: return {GL_TRIANGLE_FAN, kOpen, 2};
    }
}

// Returns the number of faces, or of vertices for an open topology, whose whole run is one face.
int DrawGeneralRun(const Topology& topology, Bindings bindings, WordReader in) {
    const bool open = topology.corners == kOpen;
    const Normals normals = bindings.normals != Normals::Automatic ? bindings.normals
                            : open                                 ? Normals::PerVertex
                                                                   : Normals::PerFace;
    const Attributes run{.normal = normals == Normals::PerRun};
    const Attributes face{.colour = bindings.colours == Colours::PerFace, .normal = normals == Normals::PerFace};
    const Attributes vertex{bindings.textured, bindings.colours == Colours::PerVertex, normals == Normals::PerVertex};
    const int vertexWords = vertex.words() + kVertexWords;
    if (!in.has(run.words() + face.words() + vertexWords)) return 0;

    const int corners = open ? (in.remaining() - run.words() - face.words()) / vertexWords : topology.corners;
    const int faceWords = face.words() + corners * vertexWords;
    int faces = 0;
    glBegin(topology.mode);
    run.send(in);
    for (; in.has(faceWords); ++faces) {
        face.send(in);
        for (int corner = 0; corner < corners; ++corner) {
            vertex.send(in);
            SendVertex(in);
        }
    }
    glEnd();
    return open ? corners : faces;
}

// Takes any bindings, testing them item by item. Its layouts are not all those of the draw table: here an open topology
// has one face normal or colour for a whole run, and a vertex always has its items in the order T P N V.
int DrawGeneral(FaceTopology kind, Bindings bindings, WordReader in) {
    const Topology topology = GeneralTopology(kind);
    int count = 0;
    while (in.has(1)) {
        const WordReader run = kind == FaceTopology::TriangleFans ? TakeFanRun(in) : in.block(in.remaining());
        count += DrawGeneralRun(topology, bindings, run);
    }
    return std::max(count - topology.uncountedVertices, 0);
}

// Triangles whose vertices both readers take alike, as T P N V with a normal each, and a colour and a texture
// coordinate perhaps. Its bit for texture coordinates that only the general reader sees is clear.
bool MayLightOneSide(WndProp* wp, const RecordHeader& record, FaceTopology topology, WordReader in) {
    constexpr uint8_t kGeneralReaderTexture = 0x20;
    const Bindings bindings = Bindings::FromByte(record.flags);
    const bool triangles = topology == FaceTopology::Triangles || topology == FaceTopology::TriangleStrip;
    if (!triangles || bindings.normals != Normals::PerVertex || (record.flags & kGeneralReaderTexture) ||
        (bindings.colours != Colours::None && bindings.colours != Colours::PerVertex)) {
        return false;
    }
    const Attributes vertex{bindings.textured, bindings.colours == Colours::PerVertex, true};
    return MayLightFaceSetOneSide(wp, record, topology, vertex.words() + kVertexWords, in);
}

}  // namespace

void DrawFaceSet(WndProp* wp, RecordHeader& record, WordReader in) {
    const auto topology = static_cast<FaceTopology>(record.subType);
    if (topology < FaceTopology::Polygon || topology > FaceTopology::TriangleFans) return;
    RecordStats& stats = wp->faceSetStats[record.subType][record.flags];
    ++stats.count;
    stats.bytes += record.size();

    const Bindings bindings = Bindings::FromByte(record.flags);
    const PrimitiveDrawRow row = PrimitiveDrawRowFor(record.flags);
    const bool polygon = topology == FaceTopology::Polygon;
    SetColorMaterial(wp, row.colourMaterial, bindings.emissive);
    SetTexturing(wp, row.texturing && !polygon);
    BlendAsNeeded(wp);
    if (!wp->This->renderingEnabled) return;

    int count = 1;
    if (polygon) {
        DrawPolygon(bindings, in);
    } else {
        const LitFromOneSide lit(MayLightOneSide(wp, record, topology, in));
        count = wp->This->optimizedRoutines ? row.routine.draw(topology, in) : DrawGeneral(topology, bindings, in);
    }
    stats.primitives += count;
    wp->primitiveCount += count;
}

}  // namespace korvala
