// A stream description, taken twice and played against a good server.

#include "stream/session.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    Page page(kStreamedMimeType);
    Serve(kDefaultControlPort, AsBytes(kRepliesUpToPlay));
    Serve(kDefaultDataPort, {});
    page.deliver("a.qsfs", input);
    PlayStream(page.inst());
    page.deliver("a.qsfs", input);
}

}  // namespace korvala::native
