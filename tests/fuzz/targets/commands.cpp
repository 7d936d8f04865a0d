// Command lines, one to a line: as the lines of a session file where they look like it, else as they stand.

#include "command/interpreter.h"
#include "command/session_file.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    const bool streamed = Choices(input).below(2) == 1;
    settings.maxTool = kMaxTools;
    Page page(streamed ? kStreamedMimeType : kSceneMimeType, streamed ? "" : "TOOLSON=15\nSEQUENCE=f%d;1-3,5");
    page.deliver("scene", AsBytes(streamed ? std::string(kOneSceneDescription) : TwoCameras()));
    Serve(kDefaultControlPort, AsBytes(kRepliesUpToPlay));
    Serve(kDefaultDataPort, {});

    // Files are saved where a line says. Without slashes that is the current folder, which is a scratch one.
    std::string lines(AsText(input));
    std::ranges::replace(lines, '/', '_');
    for (TextReader in(lines); !in.atEnd();) {
        TextReader line(in.until('\n'));
        if (const auto recorded = ParseSessionLine(line.rest())) {
            RunOnCurrentInstance(recorded->command, recorded->arguments);
        } else {
            const std::string_view command = line.word();
            RunOnCurrentInstance(command, line.rest());
        }
        if (line.rest().size() % 4 == 0) page.pump();
    }
    page.pump();
}

}  // namespace korvala::native
