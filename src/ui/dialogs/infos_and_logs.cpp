// Infos and Logs: what has been loaded and drawn, the OpenGL visual, and the instance's log pane.
#include <windows.h>

#include "platform/gl.h"
#include "platform/gl_context.h"
#include "ui/dialogs/dialog.h"

namespace korvala {
namespace {

constexpr double kMegabitsPerByte = 8e-6;

void ShowVisual(Dialog& dialog) {
    const WndProp* wp = dialog.inst->pWndProp;
    const CurrentContext context(wp->hdc, wp->hglrc);
    if (!context) return;
    dialog.showText(IDC_VISUAL,
                    Format("OpenGL, %sBuffered, %sColor, %d bit", GLInteger(GL_DOUBLEBUFFER) ? "Double" : "Single",
                           GLInteger(GL_RGBA_MODE) ? "True" : "Pseudo",
                           GLInteger(GL_RED_BITS) + GLInteger(GL_GREEN_BITS) + GLInteger(GL_BLUE_BITS)));
    dialog.showText(IDC_ANTIALIASING,
                    HasMultisampleExtension(dialog.inst) ? Format("%d samples/pixel", GLInteger(GL_SAMPLES)) : "None");
    dialog.showInteger(IDC_Z_BUFFER, GLInteger(GL_DEPTH_BITS));
}

void UpdateInfosDialog(Dialog& dialog) {
    PluginInstance* inst = dialog.inst;
    const int64_t bytes = ReceivedBytes(inst), primitives = inst->pWndProp->primitiveCount;
    const double megabits = bytes * kMegabitsPerByte;
    const double transferTime = inst->transferTime, renderTime = inst->pWndProp->renderTime;

    std::string transfer = Format("%.6f s", transferTime), rendering = Format("%.6f s", renderTime);
    if (transferTime != 0) transfer += Format(" (%.2f Mbit/s)", megabits / transferTime);
    if (renderTime != 0) {
        rendering += Format(" (%.1f Primitives/s, %.2f Mbit/s)", primitives / renderTime, megabits / renderTime);
    }
    dialog.showText(IDC_LOCATION, inst->documentUrl);
    dialog.showInteger(IDC_BYTES, bytes);
    dialog.showInteger(IDC_PRIMITIVES, primitives);
    dialog.showText(IDC_TRANSFER, transfer);
    dialog.showText(IDC_RENDERING, rendering);
}

}  // namespace

const DialogKind kInfosAndLogs{.command = Command::InfosAndLogs,
                               .templateId = IDD_INFOS_AND_LOGS,
                               .slot = &PluginInstance::infosLogsDialog,
                               .fill = ShowVisual,
                               .update = UpdateInfosDialog};

void AppendToLogPane(PluginInstance* inst, const std::string& text) {
    Dialog* dialog = FindDialog(inst->infosLogsDialog);
    if (!dialog) return;
    // A full pane is emptied beforehand, so that no line is cut. Wherever the user has clicked, lines go to the end.
    const LRESULT length = dialog->send(IDC_LOG_MESSAGES, WM_GETTEXTLENGTH);
    const bool full = length + std::ssize(text) > dialog->send(IDC_LOG_MESSAGES, EM_GETLIMITTEXT);
    // Left to itself the edit would paint every line at once, and a peer's drag logs many.
    dialog->send(IDC_LOG_MESSAGES, WM_SETREDRAW, FALSE);
    if (full) dialog->setText(IDC_LOG_MESSAGES, "");
    dialog->send(IDC_LOG_MESSAGES, EM_SETSEL, length, length);
    dialog->send(IDC_LOG_MESSAGES, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    dialog->send(IDC_LOG_MESSAGES, WM_SETREDRAW, TRUE);
    RedrawWindow(GetDlgItem(dialog->window, IDC_LOG_MESSAGES), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

}  // namespace korvala
