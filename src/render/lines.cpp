/*
 * Draws line and point records in immediate mode. A record starts with attributes that hold for
 * the whole of it, and the remaining words are read as vertices with their own attributes.
 * Unshaded colours come from moving the diffuse colour into the emission, and the scene's material
 * is applied again afterwards. Lines may also carry tangents for illumination, which is why they
 * are cut into single segments.
 */
#include "render/lines.h"

#include "instance/record_formats.h"
#include "render/draw_state.h"
#include "render/illuminated_lines.h"
#include "render/vertex_items.h"

namespace korvala {
namespace {

Attributes VertexAttributes(Bindings bindings) {
    return {.colour = bindings.colours == Colours::PerVertex, .normal = bindings.normals == Normals::PerVertex};
}

// Every topology goes out as separate segments, so that each can have its own tangent. Returns the vertices read.
int SendSegments(const PluginInstance* inst, LineTopology topology, const Attributes& attributes, WordReader in) {
    // Words left over from an incomplete last vertex are ignored.
    const int vertices = in.remaining() / (attributes.words() + kVertexWords);
    // Looks ahead: called once a vertex has been read, it skips the next one's attributes and
    // returns its position, while the reader stays where it is.
    const auto nextPosition = [&] { return in.after(attributes.words()).vec3(); };
    const Vec3 first = vertices > 0 ? nextPosition() : Vec3{};
    const bool separate = topology == LineTopology::Lines;

    for (int index = 0; index < vertices; ++index) {
        attributes.send(in);
        const Vec3 position = in.vec3();
        const bool last = index == vertices - 1;
        const bool endsSegment = separate ? index % 2 == 1 : index > 0;
        // An open line A B C goes out as A B, B C, and a loop adds C A. With separate lines the
        // even indices start and the odd ones end, and an unpaired last vertex is not sent.
        const bool startsSegment = last ? topology == LineTopology::Loop : !separate || !endsSegment;
        // The end goes out before the tangent changes, so both ends of a segment have the same
        // tangent.
        if (endsSegment) glVertex3fv(position.data());
        if (!startsSegment) continue;
        if (inst->illuminateLines) SendTangent(inst, position, last ? first : nextPosition());
        glVertex3fv(position.data());
        if (last) glVertex3fv(first.data());
    }
    return vertices;
}

}  // namespace

Material UnlitMaterial(const Material& material) {
    Material unlit = material;
    for (int channel = 0; channel < 3; ++channel) {
        // Clamped at 1: an emission of 0.7 and a diffuse of 0.6 give 1. The loop leaves out the
        // fourth channel, so the diffuse alpha survives, and that is the alpha OpenGL gives a lit
        // vertex.
        unlit.emission[channel] = std::min(material.emission[channel] + material.diffuse[channel], 1.0f);
        unlit.ambient[channel] = unlit.diffuse[channel] = 0;
    }
    unlit.specular = {};
    return unlit;
}

void DrawLineSet(WndProp* wp, RecordHeader& record, WordReader in) {
    const PluginInstance* inst = wp->This;
    const auto topology = static_cast<LineTopology>(record.subType);
    if (!inst->renderingEnabled || topology < LineTopology::Lines || topology > LineTopology::Loop) return;
    const Bindings bindings = Bindings::FromByte(record.flags);
    const Attributes overall{.colour = bindings.colours == Colours::PerFace,
                             .normal = bindings.normals == Normals::Automatic};
    // The shared attributes are read without a further check, so a record too short for them is
    // dropped before any state changes.
    if (!in.has(overall.words())) return;

    SetTexturing(wp, false);
    BlendAsChosen(wp);
    const ColourMaterialScope glowing(wp, true, true);
    ApplyMaterial(UnlitMaterial(wp->material));
    // Stays outside glBegin and glEnd, between which OpenGL allows no texture binding or matrix
    // calls.
    if (inst->illuminateLines) BeginIlluminatedLines(wp);
    glBegin(GL_LINES);
    overall.send(in);
    const int vertices = SendSegments(inst, topology, VertexAttributes(bindings), in);
    glEnd();
    ApplyMaterial(wp->material);
    if (inst->illuminateLines) EndIlluminatedLines(wp);
    // Without the limit an empty record would take one off the count.
    wp->primitiveCount += std::max(vertices - 1, 0);
}

void DrawPointSet(WndProp* wp, RecordHeader& record, WordReader in) {
    const Bindings bindings = Bindings::FromByte(record.flags);
    const Attributes overall{.colour = bindings.colours == Colours::PerFace};
    const Attributes attributes = VertexAttributes(bindings);
    if (!wp->This->renderingEnabled || !in.has(overall.words())) return;

    SetTexturing(wp, false);
    BlendAsChosen(wp);
    const bool unlit = bindings.normals == Normals::PerFace;
    // A lit point set without any colours of its own leaves colour tracking off and shows the
    // current material.
    const ColourMaterialScope colours(wp, unlit || overall.colour || attributes.colour, unlit);
    if (unlit) ApplyMaterial(UnlitMaterial(wp->material));
    glBegin(GL_POINTS);
    overall.send(in);
    const int points = in.remaining() / (attributes.words() + kVertexWords);
    for (int point = 0; point < points; ++point) {
        attributes.send(in);
        SendVertex(in);
    }
    glEnd();
    if (unlit) ApplyMaterial(wp->material);
    wp->primitiveCount += points;
}

}  // namespace korvala
