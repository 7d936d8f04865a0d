/*
 * Puts the display into quad-buffered or above-below stereo through the entry points of
 * GL_EXT_dimd_stereo, and takes it out again. The layout that the driver reports goes into the
 * global settings, while the window's driverStereo flag notes that the driver was switched. When
 * the driver refuses, the user gets a list of the display modes it accepts.
 */
#include "ui/stereo_driver.h"

#include "instance/instance.h"
#include "instance/settings.h"
#include "instance/text.h"
#include "ui/wgl.h"

namespace korvala {
namespace {

enum DriverMode { kDriverQuadBuffer = 1, kDriverAboveBelow };

// Filled by the driver.
struct StereoModeInfo {
    uint32_t size = sizeof(StereoModeInfo);
    uint32_t width = 0;
    uint32_t height = 0;      // of both eyes together
    uint32_t blankLines = 0;  // between them
};

// The driver writes into this record, so its fields can't be reordered, widened or added to.
static_assert(sizeof(StereoModeInfo) == 16);

struct StereoDriver {
    BOOL(WINAPI* query)(int mode);
    BOOL(WINAPI* setMode)(int mode, StereoModeInfo*);
    BOOL(WINAPI* enable)();
    BOOL(WINAPI* supportsDisplay)(DWORD width, DWORD height, DWORD bits, DWORD frequency);
};

// Stops at the first missing entry point and leaves the later ones null, so after a false none of
// them may be called.
bool Resolve(StereoDriver& driver) {
    return ResolveGLProc(driver.query, "glQueryStereoEXT") && ResolveGLProc(driver.setMode, "glSetStereoModeEXT") &&
           ResolveGLProc(driver.enable, "glEnableStereoEXT") &&
           ResolveGLProc(driver.supportsDisplay, "glDisplayStereoSupportEXT");
}

std::string SupportedModesText(const StereoDriver& driver) {
    constexpr size_t kMaxText = 2048;
    std::string text = "Stereo is only supported in the following videomode(s):\n";
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    for (DWORD number = 0; EnumDisplaySettingsA(nullptr, number, &mode); ++number) {
        if (!driver.supportsDisplay(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency)) {
            continue;
        }
        const std::string line = Format("\t%4lux%4lux%2lu, %3lu Hz\n", mode.dmPelsWidth, mode.dmPelsHeight,
                                        mode.dmBitsPerPel, mode.dmDisplayFrequency);
        // A line that would take the text past the limit is dropped whole.
        if (text.size() + line.size() <= kMaxText) text += line;
    }
    return text;
}

}  // namespace

std::string EnableStereo(WndProp* wp) {
    if (!Contains(wp->This->glExtensions, "GL_EXT_dimd_stereo")) {
        // A quad-buffered window or the old-style setting can do without the extension, so only
        // when both are missing is there something to tell.
        return wp->quadBuffer || settings.stereoOldStyle ? "" : kStereoExtensionRequired;
    }
    StereoDriver driver{};
    if (!Resolve(driver)) return "Stereo not supported.";

    const int mode = wp->quadBuffer ? kDriverQuadBuffer : kDriverAboveBelow;
    StereoModeInfo info;
    // The three calls run in this order and stop at the first refusal, before the window or the
    // settings are changed.
    if (!driver.query(mode) || !driver.setMode(mode, &info) || !driver.enable()) return SupportedModesText(driver);
    wp->driverStereo = true;
    settings.stereoOldStyle = wp->quadBuffer ? kQuadBufferStereo : kStereoAboveBelow;
    // A height of 1000 with 40 blank lines gives an offset of 500 from one eye to the other and
    // 460 lines for each.
    settings.stereoOffset = static_cast<int>(info.height / 2);
    settings.stereoHeight = static_cast<int>(info.height / 2 - info.blankLines);
    return "";
}

void DisableStereo(WndProp* wp) {
    BOOL(WINAPI * disable)() = nullptr;
    if (ResolveGLProc(disable, "glDisableStereoEXT")) disable();
    wp->driverStereo = false;
}

}  // namespace korvala
