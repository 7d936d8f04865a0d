// What the fuzz targets share.
#pragma once

#include "native/native.h"

namespace korvala::native {

// Choices are read from the end of the input, so that an ordinary file is a seed as it stands.
class Choices {
public:
    explicit Choices(Bytes input) : input_(input) {}

    int below(int limit) {
        if (input_.empty()) return 0;
        const int byte = input_.back();
        input_ = input_.first(input_.size() - 1);
        return byte % limit;
    }

private:
    Bytes input_;
};

// The smallest scene with something to act on: two cameras.
inline std::string TwoCameras() {
    std::string scene(sizeof(RecordHeader), '\0');
    const RecordHeader camera{.type = RecordType::Camera,
                              .flags = 1,
                              .control = kRecordConverted,
                              .lengthBytes = {0, 0, 0, sizeof(CameraValues)}};
    const CameraValues values;
    for (int i = 0; i < 2; ++i) {
        scene.append(reinterpret_cast<const char*>(&camera), sizeof camera);
        scene.append(reinterpret_cast<const char*>(&values), sizeof values);
    }
    return scene;
}

inline constexpr std::string_view kOneSceneDescription =
    "SCENES=1\nMED=TCP\nADR=rtsp://127.0.0.1/a\nFRAMES=100\nGUI=1,0,1,0,suspended\nGUI=3,1,9,2,gain\nSCENEEND\n";

// What a good server answers to SETUP, SET_PARAMETER, GET_PARAMETER and PLAY.
inline constexpr std::string_view kRepliesUpToPlay =
    "RTSP/1.0 200 OK\r\nCSeq: 1\r\nTransport: KVP/KVP/TCP;server_port=1877\r\nSession: 7\r\n\r\n"
    "RTSP/1.0 200 OK\r\nCSeq: 2\r\nframes/sec: 10\r\nforce_speed: 1\r\n\r\n"
    "RTSP/1.0 200 OK\r\nCSeq: 3\r\n\r\nthroughput 1.5\r\ngui 1,1,0,0,1,suspended\r\ngui 3,2,0.5,0,1,mix \r\n\r\n"
    "RTSP/1.0 200 OK\r\nCSeq: 4\r\n\r\n";

}  // namespace korvala::native
