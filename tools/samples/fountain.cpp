// A streamed scene. It is only a description: the frames come from korvala-stream-server.

#include "samples/samples.h"

namespace korvala {

Sample FountainSample() {
    return {{"fountain.qsfs",
             R"(# Start korvala-stream-server on this machine first. The stream pauses at its first frame; P plays it.
SCENES=1
MED=TCP
ADR=rtsp://127.0.0.1/fountain
MAXBYTES=300000
FRAMES=3000
FRAMES_P_SEC=25
SCENEEND
)"}};
}

}  // namespace korvala
