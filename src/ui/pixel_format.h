// The choice of a pixel format. The choosers that know about multisampling can only be had from a context, and a
// window's format can be set only once, so a hidden window is made to ask.
#pragma once

namespace korvala {

struct FormatChoice {
    int format = 0;            // 0: none at all
    bool multisample = false;  // a chooser that knows about multisampling ran
};

// With no samples, multisampling is not asked for. Failures are shown in a message box.
FormatChoice MultisampleExtSupported(bool doubleBuffer, bool stereo, int samples);

}  // namespace korvala
