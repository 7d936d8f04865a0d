// What the sub-type and flags bytes of each record type mean, for the handlers that read scenes and the tools that
// write them. In the layouts, V is a vertex and N a normal (three floats each), T a texture coordinate (two floats) and
// P a packed colour (one word, red in its lowest byte and alpha in its highest).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "instance/vectors.h"

namespace korvala {

// The sub-types of FaceSet and LineSet records.
enum class FaceTopology { Polygon = 1, Triangles, TriangleStrip, Quads, QuadStrip, TriangleFans };
enum class LineTopology { Lines = 6, Strip, Loop };

// For lines and points a "face" is the whole record. Normals::Automatic is one per face, but see the general reader.
enum class Normals { PerFace, PerVertex, Automatic, PerRun };
enum class Colours { None, PerVertex, PerFace, Reserved };

// The flags byte of FaceSet, LineSet and PointSet records: two bits for each field, the normals lowest.
struct Bindings {
    Normals normals = Normals::PerFace;
    Colours colours = Colours::None;
    bool textured = false;
    bool emissive = false;  // the colours drive the emission, rather than the ambient and diffuse colours

    static constexpr Bindings FromByte(uint8_t byte) {
        return {static_cast<Normals>(byte & 3), static_cast<Colours>(byte >> 2 & 3), (byte >> 4 & 3) != 0,
                byte >> 6 != 0};
    }
    constexpr uint8_t byte() const {
        return static_cast<uint8_t>(static_cast<int>(normals) | static_cast<int>(colours) << 2 | textured << 4 |
                                    emissive << 6);
    }
};

inline constexpr int kGridTextured = 0x10;  // in the flags of an ElevationGrid

// The sub-type of Cone and Cylinder records is a set of these.
enum SolidPart { kAllParts = 0, kSolidSide = 1, kConeBottom = 2, kCylinderTop = 2, kCylinderBottom = 4 };

// The flags of a Sphere record. Its payload is the first radius, [the number of scalars << 8], and for each particle
// [radius] [scalars] [P] [trail length] V, followed by [P] V for each point of its trail.
enum ParticleFlag {
    kParticleRadii = 0x01,  // every particle but the first has a radius of its own
    kParticleColours = 0x02,
    kParticleTrailLengths = 0x04,  // otherwise the sub-type is the length of every trail
    kTrailColours = 0x08,
    kParticleScalars = 0x10,
    kTrailExtraWord = 0x20,  // after each trail point's colour stands a word that nobody reads
    kParticlesEmissive = 0x80,
};

// The sub-type of an Info record. Any other value is a key and value too.
enum class InfoKind { KeyValue, CameraName, TextLine, Anchor, Texture };

inline constexpr std::string_view kBackgroundColorKey = "BackgroundColor";

// The payload of a Material record. The defaults are in force until the first one.
struct Material {
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
    Rgba specular{0, 0, 0, 1};
    Rgba emission{0, 0, 0, 1};
    float shininess = 25.6f;
};

static_assert(sizeof(Material) == 17 * 4);

// The sub-type and the payload of a Light record. Its flags byte is the light's number, from 1.
enum class LightKind { Directional = 1, Point, Spot };

struct LightValues {
    Rgba diffuse{1, 1, 1, 1};
    Rgba specular{1, 1, 1, 1};
    std::array<float, 4> position{0, 0, 1, 0};  // a direction when the last is 0
    std::array<float, 4> spotDirection{0, 0, -1, 0};
    float linearAttenuation = 0;
    float spotCutOff = 180;  // degrees
};

static_assert(sizeof(LightValues) == 18 * 4);

// The fields of a Transform record in payload order. One is present when its bit is set in the sub-type or the flags.
enum TransformField {
    kTransformTranslation = 0x01,
    kTransformRotation = 0x02,
    kTransformScale = 0x04,
    kTransformScaleOrientation = 0x08,
    kTransformCenter = 0x10,
};

inline constexpr int kTransformPop = 0x01;  // in the control byte

enum InterpolatorKind { kInterpolateVector, kInterpolateRotation };  // the sub-type

inline constexpr int kTimeSensorLoops = 0x01;  // in the flags

}  // namespace korvala
