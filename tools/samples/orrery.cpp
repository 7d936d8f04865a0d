// A scene that animates itself: planets on their orbits, one of them with a moon.

#include "samples/props.h"
#include "samples/samples.h"
#include "scene_writer/scene_writer.h"

namespace korvala {
namespace {

constexpr Vec3 kUp{0, 1, 0};

struct Body {
    float orbit, radius;
    int turns;    // in one cycle
    float start;  // radians
    Rgb colour;
    bool hasMoon = false;
};

constexpr Body kPlanets[] = {
    {1.7f, 0.22f, 5, 0.6f, {0.85f, 0.55f, 0.3f}},
    {3.1f, 0.38f, 2, 3.6f, {0.2f, 0.5f, 0.95f}, true},
    {4.6f, 0.5f, 1, 5.6f, {0.85f, 0.3f, 0.2f}},
};
constexpr Body kMoon{0.7f, 0.12f, 10, 0, {0.8f, 0.8f, 0.8f}};

// Where a turn about the upright axis takes a point that lies along x.
Vec3 OnOrbit(float orbit, float angle) {
    return {orbit * std::cos(angle), 0, -orbit * std::sin(angle)};
}

void WriteOrbit(SceneWriter& scene, float orbit) {
    constexpr int kBeads = 72;
    scene.material(Glowing({0.3f, 0.33f, 0.45f}));
    for (int bead = 0; bead < kBeads; ++bead) {
        const Vec3 place = OnOrbit(orbit, kTurn * static_cast<float>(bead) / kBeads);
        scene.matrix(Placement(place)).pushTransform({.translation = place}).sphere(0.025f).popTransform();
    }
}

// A body is placed twice: by a matrix for the scene at rest, and by transforms once the animation has started.
void WriteBody(SceneWriter& scene, const Body& body, Vec3 centre, float centreAngle, std::vector<uint32_t>& routes) {
    const uint32_t rotation = scene.pushTransform({.rotation = AxisAngle{kUp, body.start}}).lastPayloadWord(0);
    const float end = body.start + kTurn * static_cast<float>(body.turns);
    routes.push_back(scene.rotationInterpolator(rotation, {{0, {kUp, body.start}}, {1, {kUp, end}}}).lastRecord());

    const float angle = centreAngle + body.start;
    const Vec3 place = VecAdd(centre, OnOrbit(body.orbit, angle));
    scene.matrix(Placement(place)).pushTransform({.translation = Vec3{body.orbit, 0, 0}});
    scene.material(Plastic(body.colour, 1, 0.4f)).sphere(body.radius);
    if (body.hasMoon) WriteBody(scene, kMoon, place, angle, routes);
    scene.popTransform().popTransform();
}

}  // namespace

Sample OrrerySample() {
    constexpr float kCycleSeconds = 20;
    SceneWriter scene;
    scene.header().background({0.03f, 0.04f, 0.09f});
    scene.cameraName("Aslant").camera(LookAt({0, 6, 11}, {0, -0.5f, 0}));
    scene.cameraName("From above").camera(LookAt({0, 14, 1}, {}));
    // The planets are lit from the Sun, and their night sides face away from it.
    scene.light(1, LightKind::Point, {.diffuse = {1, 0.95f, 0.85f, 1}, .position = {0, 0, 0, 1}});
    scene.material(Glowing({1, 0.8f, 0.25f})).sphere(0.8f);

    std::vector<uint32_t> routes;
    for (const Body& planet : kPlanets) {
        WriteOrbit(scene, planet.orbit);
        WriteBody(scene, planet, {}, 0, routes);
    }
    scene.timeSensor(0, kCycleSeconds, true, routes);
    return {{"orrery.qsf", scene.bytes()}};
}

}  // namespace korvala
