// Infos and Logs: what has been loaded and drawn, the OpenGL visual, and the instance's log pane.
#include <windows.h>

#include <utility>

#include "platform/gl.h"
#include "platform/gl_context.h"
#include "ui/dialogs/dialog.h"

namespace korvala {
namespace {

constexpr double kMegabitsPerByte = 8e-6;

// An edit takes about as long for one line as for a hundred, and a peer's drag logs many. So they are collected.
constexpr UINT_PTR kLogTimer = 1;
constexpr UINT kLogMilliseconds = 100;
constexpr size_t kLogCapacity = 30'000;  // characters; every edit holds that many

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

// A full pane is emptied beforehand, so that no line is cut. Wherever the user has clicked, lines go to the end.
void CALLBACK ShowPendingLog(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    Dialog* dialog = FindDialog(window);
    if (!dialog) return;
    const std::string lines = std::exchange(dialog->pendingLog, {});
    const size_t length = dialog->send(IDC_LOG_MESSAGES, WM_GETTEXTLENGTH);
    if (length + lines.size() > kLogCapacity) dialog->setText(IDC_LOG_MESSAGES, "");
    dialog->send(IDC_LOG_MESSAGES, EM_SETSEL, length, static_cast<LPARAM>(length));
    dialog->send(IDC_LOG_MESSAGES, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(lines.c_str()));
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
    std::string& pending = dialog->pendingLog;
    if (pending.empty()) SetTimer(dialog->window, kLogTimer, kLogMilliseconds, ShowPendingLog);
    if (pending.size() + text.size() > kLogCapacity) pending.clear();
    pending += text;
}

}  // namespace korvala
