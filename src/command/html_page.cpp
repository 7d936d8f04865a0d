/*
 * Wraps the body that a caller supplies in a heading and a footer, and streams the page into a
 * browser window through the NPAPI calls. The body function has returned, and let go of any lock
 * it took for its own duration, before the stream is opened.
 */
#include "command/html_page.h"

#include "instance/text.h"
#include "platform/browser.h"
#include "platform/message_box.h"

namespace korvala {
namespace {

constexpr char kFooter[] = "<hr><em>Korvala: interactive 3-D scenes in a web page</em></body></html>\n";

bool IsInternetExplorer(std::string_view userAgent) {
    return Contains(userAgent, "MSIE") || Contains(userAgent, "Internet Explorer");
}

std::string ComposePage(PluginInstance* inst, const InformationPage& page) {
    return Format("<html><head><title>QSF %s</title></head>\n<body bgcolor=\"#ffffff\"><h1>QSF %s</h1>\n", page.subject,
                  page.subject) +
           page.body(inst) + kFooter;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    // A single pass over the source, so the ampersands it writes are not escaped again: "<&"
    // becomes "&lt;&amp;". Single quotes stay as they are, so an attribute has to use double ones.
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void ShowInformationPage(PluginInstance* inst, const InformationPage& page) {
    if (IsInternetExplorer(NPN_UserAgent(inst->npp))) {
        ErrorBox(
            Format("The function 'Show %s' is not supported with Microsoft\xA9 Internet Explorer\xA9.", page.subject));
        return;
    }
    // Made whole first: the browser may paint, or do worse, within any of the calls below.
    const std::string html = ComposePage(inst, page);
    NPStream* stream = nullptr;
    if (NPN_NewStream(inst->npp, "text/html", page.window, &stream) != NPERR_NO_ERROR) return;
    for (size_t written = 0; written < html.size();) {
        // The browser may take only part of the text, and the remainder is offered again. Zero or
        // a negative result ends the writing with the page cut short, but the stream is still
        // closed.
        const int32_t taken = NPN_Write(inst->npp, stream, std::string_view(html).substr(written));
        if (taken <= 0) break;
        written += taken;
    }
    NPN_DestroyStream(inst->npp, stream, NPRES_DONE);
}

}  // namespace korvala
