// All that a server says on a control connection, in the course of a session.

#include "stream/session.h"
#include "stream/steering.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    Page page(kStreamedMimeType);
    PluginInstance* inst = page.inst();
    Serve(kDefaultControlPort, input, 1 + Choices(input).below(256));
    Serve(kDefaultDataPort, {});
    page.deliver("a.qsfs", AsBytes(kOneSceneDescription));
    for (const auto step : {PlayStream, PauseStream, SendStreamOptions, PlayStream}) step(inst);
    for (int index = 0; index < inst->streamClient.guiCount; ++index) {
        SendGuiLine(inst, index, inst->streamClient.gui[index].value);
    }
    StopStream(inst);
}

}  // namespace korvala::native
