/*
 * Inserts a text into the log dialog's edit control at its selection or caret, without undo, and
 * drops it when there is no such dialog.
 */
#include <windows.h>

#include "instance/instance.h"
#include "instance/window_services.h"

namespace korvala {

void AppendToLogPane(PluginInstance* inst, const std::string& text) {
    constexpr int IDC_LOG_MESSAGES = 1112;
    if (!inst->infosLogsDialog) return;
    SendDlgItemMessageA(inst->infosLogsDialog, IDC_LOG_MESSAGES, EM_REPLACESEL, FALSE,
                        reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace korvala
