// All that a server sends on a data connection, in pieces, with the frames painted as they are completed.

#include "stream/session.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    Choices choose(input);
    Page page(kStreamedMimeType);
    page.deliver("a.qsfs", AsBytes(kOneSceneDescription));
    Serve(kDefaultControlPort, AsBytes(kRepliesUpToPlay));
    Serve(kDefaultDataPort, input, input.size() / (1 + choose.below(32)) + 1);
    page.inst()->streamClient.forceSpeed = choose.below(2);
    PlayStream(page.inst());
    RunThreads(page);
}

}  // namespace korvala::native
