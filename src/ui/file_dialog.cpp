/*
 * Shows the Windows open or save dialog for a question and returns the chosen name.
 */
#include "ui/file_dialog.h"

#include <windows.h>

#include <commdlg.h>

namespace korvala {

std::optional<std::string> AskForFileName(PluginInstance* inst, const FileQuestion& question) {
    // Pairs of texts, each ended by a zero; the string's own zero ends the list.
    std::string filter;
    // For a TIFF image the list reads "TIFF File (*.tif)", "*.TIF", "All Files (*.*)", "*.*", with
    // a zero after each.
    for (const char* text : {question.typeName, question.typePattern, "All Files (*.*)", "*.*"}) {
        filter.append(text).push_back('\0');
    }
    // The extra byte is for the closing zero, so 255 characters need 256 bytes. The zero at the
    // front makes the dialog start without a suggested name.
    std::string name(question.maxNameLength + 1, '\0');
    OPENFILENAMEA dialog{.lStructSize = sizeof dialog,
                         .lpstrFilter = filter.c_str(),
                         .nFilterIndex = 1,
                         .lpstrFile = name.data(),
                         .nMaxFile = static_cast<DWORD>(name.size()),
                         .lpstrInitialDir = ".",
                         .lpstrTitle = question.title,
                         .Flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY};
    if (question.use == FileUse::Open) dialog.Flags |= OFN_FILEMUSTEXIST;
    if (question.use == FileUse::SaveAskingToOverwrite) dialog.Flags |= OFN_OVERWRITEPROMPT;

    const BOOL confirmed = question.use == FileUse::Open ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
    // The dialog handles messages while it is up, so the instance may be destroyed before the call
    // returns.
    if (!confirmed || IsDestroyed(inst)) return std::nullopt;
    // Going through c_str() cuts the result at the first zero; returning the buffer itself would
    // include the unused bytes behind the name.
    return name.c_str();
}

}  // namespace korvala
