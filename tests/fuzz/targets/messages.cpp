// All that a collaboration server sends to a client.

#include "instance/settings.h"
#include "remote/connections.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    Choices choose(input);
    const bool streamed = choose.below(2) == 1;
    settings.maxTool = kMaxTools;
    Page page(streamed ? kStreamedMimeType : kSceneMimeType, "TOOLSON=15 16");
    page.deliver("scene", AsBytes(streamed ? std::string(kOneSceneDescription) : TwoCameras()));
    Serve(kDefaultControlPort, AsBytes(kRepliesUpToPlay));
    Serve(kDefaultDataPort, {});
    // The choice gives one to four pieces, so messages may be cut anywhere: 100 bytes and a 3 make
    // pieces of 26, 26, 26 and 22. The added 1 keeps the size above zero for empty input.
    Serve(kDefaultRemotePort, input, input.size() / (1 + choose.below(4)) + 1);
    Remote_OpenClientSocket(page.inst());
    RunThreads(page);
}

}  // namespace korvala::native
