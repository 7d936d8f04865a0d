// Usage: write_seeds FOLDER
// Small inputs that reach far into each target, as FOLDER/TARGET/NAME. The samples are seeds too, but most are too
// large for the fuzzer to get beyond their first records.

#include <filesystem>

#include "output/output.h"
#include "scene_writer/scene_writer.h"
#include "targets/target.h"

namespace korvala::native {
namespace {

// Set by main before the first Write.
std::filesystem::path folder;

void Write(const char* target, const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories(folder / target);
    WriteOutput(folder / target / name, bytes);
}

// Leaves the scene open with a perspective and an orthographic camera, for the caller to add
// records to.
SceneWriter Begin() {
    SceneWriter scene;
    scene.header(1).cameraName("near").camera().cameraName("far").orthographicCamera(LookAt({5, 5, 5}, {}, 4));
    return scene;
}

// Any layout finds plausible numbers in these, and a few whole faces.
Words Coordinates(int count) {
    Words words;
    // The squares modulo 11 give -2.5, -2, -0.5, 2, 0, -1 and so on, between -2.5 and 2, and
    // repeat after 11 numbers. The repeats are what makes points coincide.
    for (int i = 0; i < count; ++i) words.add((i * i % 11 - 5) * 0.5);
    return words;
}

void WriteScenes() {
    // One file for each topology, faces1 onwards, with nine face sets that share their coordinates
    // and differ in their bindings alone.
    for (int topology = 1; topology <= static_cast<int>(FaceTopology::TriangleFans); ++topology) {
        SceneWriter scene = Begin();
        for (const int bindings : {0x00, 0x01, 0x05, 0x07, 0x09, 0x11, 0x15, 0x18, 0x44}) {
            scene.record(RecordType::FaceSet, topology, bindings, Words(24, Coordinates(39)));
        }
        Write("scene", "faces" + std::to_string(topology), scene.bytes());
    }

    SceneWriter solids = Begin();
    solids.background({0, 0, 1}).light(1, LightKind::Spot, {}).maxLight(0).material(Plastic({1, 0, 0}, 0.5f));
    // What is begun is ended again within the chain, so the records after it stand outside the
    // anchor.
    solids.beginAnchor("a.qsf", "_top").matrix(Placement({})).cube({4, 4, 4}).endAnchor().cone(1, 2).cylinder(1, 2);
    solids.texture("a.png").textureMatrix(kIdentity).elevationGrid(2, 2, 1, 1, Coordinates(12), true);
    // The first string has a byte above 127, so the text goes beyond ASCII.
    solids.beginBillboard(kIdentity).matrix(kIdentity).text({"A\xE4", "b"}).endBillboard().sphere(1);
    Write("scene", "solids", solids.bytes());

    // Lines, points and particles share a file. The two particle records carry different flags,
    // and so different data per particle.
    SceneWriter lines = Begin();
    lines.lineSet(LineTopology::Loop, {Normals::PerVertex, Colours::PerVertex}, Coordinates(21))
        .pointSet({}, Coordinates(9));
    lines.particles(kParticleColours | kTrailColours, 2, Coordinates(25));
    lines.particles(kParticleScalars | kParticleRadii | kParticleTrailLengths, 0,
                    Words(1.0, 1 << 8, 0.5, 1, Coordinates(6)));
    Write("scene", "lines", lines.bytes());

    SceneWriter moving = Begin();
    // The place of the transform's first word in the scene, which is its translation. The
    // interpolator below is given it as the target to write to.
    const uint32_t translation = moving.pushTransform({Vec3{}, AxisAngle{}, Vec3{1, 1, 1}}).lastPayloadWord(0);
    moving.cube({1, 1, 1}).popTransform();
    const uint32_t path = moving.vectorInterpolator(translation, {{0, {}}, {1, {1, 2, 3}}}).lastRecord();
    const uint32_t turn =
        moving.rotationInterpolator(translation + sizeof(Vec3), {{0, {}}, {1, {{0, 1, 0}, 3}}}).lastRecord();
    // The sensor names the interpolators by their records, so they have to be written before it.
    Write("scene", "moving", moving.timeSensor(0, 0.1f, true, {path, turn}).bytes());

    // Joins the three scenes into one stream, each closed by its end record. This changes the
    // writers, so it comes after their own files, which have no end record, are written.
    Write("frames", "three", moving.end().append(solids.steering(250).end()).append(lines.end()).bytes());
}

// A header of 16 bytes and then the payload. The size has a single byte, so a payload must stay
// below 256 bytes; the longest here has 24.
std::string Message(int code, const std::string& payload) {
    return std::string{1, static_cast<char>(code),           5, 0, 1, 2, 3, 4, 5, 6,
                       0, static_cast<char>(payload.size()), 0, 0, 0, 0} +
           payload;
}

void WriteMessages() {
    constexpr int kLastCode = 32, kAnnotation = 31;
    // Five numbers of four bytes, each a 1 with its highest byte first, which makes 20 bytes.
    const std::string one{0, 0, 0, 1}, body = one + one + one + one + one;
    // This code gets a payload of text with its closing zero, as the general body holds no text.
    // The loop sends the code once more with that body.
    std::string all = Message(kAnnotation, std::string("1 0 1 8 9 6 1 0 0 label") + '\0');
    for (int code = kLastCode; code >= 1; --code) all += Message(code, body);
    Write("messages", "all", all);
}

void WriteTexts() {
    Write("description", "one", kOneSceneDescription);
    // The first scene sets several fields and the second its address alone. The audio and GUI
    // lines stand after both.
    Write("description", "two",
          "SCENES=2\r\nMED=TCP\r\nMAXBYTES=2000\r\nADR=rtsp://localhost/a\r\nFRAMES_P_SEC=25\r\nSCENEEND\r\nADR=rtsp://"
          "127.0.0.1\r\n"
          "SCENEEND\r\nAUDIO=1\r\nAUDIOADR=rtsp://localhost/b\r\nGUI=2,0.5,10,1.5,mix\r\n");
    // The target goes on after its first play, with a pause among others, so more replies follow
    // the shared ones, and a gui line after them.
    Write("replies", "session",
          std::string(kRepliesUpToPlay) +
              "RTSP/1.0 200 OK\r\nCSeq: 5\r\n\r\nRTSP/1.0 200 OK\r\nCSeq: 6\r\n\r\ngui 2,3,1,1,9,gain\r\n\r\n");
    Write(
        "config", "all",
        "projWidth: 40\nmaxTool: 3\nstereoOldStyle: 1\ndualHead: 1\nmultiPipe: :0 :1\nbackgroundColor: #102030\n"
        "fastrakHemisphere: 1 2 3\nremoteDestinationHost: a b\nremoteDestinationPort: 1 2\nwall1: 0 0 0 1 0 0 0 1 0\n");
    // One parameter to a line, with and without a value, as Page takes them.
    Write(
        "embed", "all",
        "WIDTH=20\nPLAY\nLOOP\nINTERPOLATE\nSYNCCAMERAS\nSEQUENCE=f%03d.qsf;1-20,5\nCAMERA=2\nMAXSUBCAMERA=3\nBGCOLOR="
        "0 1\n"
        "NAVIGATION=walk\nTOOLSON=15 37\nQUATTOOL=16 0 0 0 1\nSCALETOOL=1 2 99 3\nQUATANIMATE=0 1 0 1\nPLAYCAMERAS\n");
    // The target runs all lines on one page, so each meets the state that the earlier ones left:
    // the pick finds an object already turned, moved and scaled.
    Write("commands", "view",
          "rotate object 0 0 1 1.5 a\ntranslate object 1 2 3 r\nscale object 2\npick object 16 16\nset object 16\n"
          "tag 1 0 label\t10 1 40 9 6 1 0 0\nenumerate camera next_sub\nplay camera\nset camera $focal_distance 3\n"
          "set camera $max_sub 2\nget camera $height_angle\nset view $distance 20\nset light $head_intensity 50\n"
          "set rendering $antialiasing 2\nget info $measurements\nget info $qsf_configuration\nset sequence $frame 2\n"
          "12: Pre: save x tiff_viewpoints f%d.tif\nsave x measurements m.txt\nset collaboration $server_enabled 1\n");
    // Starts with play, so that the pause, reset and stop further down have a stream to act on.
    Write("commands", "stream",
          "play stream\nset stream $fps 12.5\nset steering $parameter 1\nset steering $data_value 0.5\npause stream\n"
          "set stream $scene 1\nset stream $frame 7\nreset stream\nsave x tiff_animation f***.tif\nstop stream\n!");
}

}  // namespace
}  // namespace korvala::native

int main(int argc, char** argv) {
    using namespace korvala::native;
    // Without exactly one folder nothing is written, and the status is 2.
    if (argc != 2) return 2;
    folder = argv[1];
    WriteScenes();
    WriteMessages();
    WriteTexts();
}
