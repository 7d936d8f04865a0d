// Embed parameters, one to a line, and a scene and a sequence frame shown under them.

#include "instance/settings.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    settings.maxTool = kMaxTools;
    Page page(kSceneMimeType, AsText(input));
    page.deliver("scene.qsf", AsBytes(TwoCameras()));
    page.deliver("frame.qsf", AsBytes(TwoCameras()));
    page.pump();
}

}  // namespace korvala::native
