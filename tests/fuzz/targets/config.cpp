// A configuration file, written out again, and a scene shown in stereo under it.

#include "command/configuration_page.h"
#include "instance/config_file.h"
#include "targets/target.h"

namespace korvala::native {

void Fuzz(Bytes input) {
    ParseConfig(settings, AsText(input));
    ParseConfig(settings, FormatConfig(settings));
    // Fine quadrics are legal and only take time.
    settings.quadricResolutionHQ %= kWindowSize;
    settings.quadricResolutionLQ %= kWindowSize;
    Page page;
    page.inst()->mainWndProp.stereo = true;
    page.deliver("scene.qsf", AsBytes(TwoCameras()));
    page.pump();
    ShowConfiguration(page.inst());
}

}  // namespace korvala::native
