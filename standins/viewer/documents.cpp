/*
 * Opens documents as a source, which is a type, a size and a function that reads the next block,
 * whether they lie on disk or on the web. The URL's scheme chooses the path: http and https go
 * through WinINet, and the rest has to be a local file URL. A read gives 0 bytes at the end and
 * nothing on failure, and callers rely on that difference. The same split into web and local
 * decides what may be handed to the system's browser.
 */
#include "viewer/documents.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <wininet.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace viewer {
namespace {

using InternetHandle = std::shared_ptr<void>;

// Empty for anything but the URL of a file on this machine.
std::string LocalPath(const std::string& url) {
    char path[MAX_PATH];
    DWORD size = sizeof path;
    // The part behind '#' names a place in the document and is no part of the file name.
    const std::string plain = url.substr(0, url.find('#'));
    return SUCCEEDED(PathCreateFromUrlA(plain.c_str(), path, &size, 0)) && !PathIsUNCA(path) ? path : "";
}

std::optional<browser::Source> OpenLocalFile(const std::string& url) {
    const std::string path = LocalPath(url);
    // Opened at its end, so that tellg gives the size. A stream cannot be copied, so the reader
    // shares it, and the file closes with the last copy of the reader.
    const auto file = std::make_shared<std::ifstream>(path, std::ios::binary | std::ios::ate);
    if (!*file) return std::nullopt;
    const auto size = static_cast<uint32_t>(file->tellg());
    file->seekg(0);
    const auto read = [file](std::span<uint8_t> block) -> std::optional<size_t> {
        file->read(reinterpret_cast<char*>(block.data()), block.size());
        // Reading past the end does not set bad(), so the last block comes back short and the one
        // after it with 0 bytes.
        if (file->bad()) return std::nullopt;
        return file->gcount();
    };
    return browser::Source{"", size, read};
}

std::string Header(const InternetHandle& response, DWORD which) {
    char text[256];
    DWORD size = sizeof text;
    return HttpQueryInfoA(response.get(), which, text, &size, nullptr) ? text : "";
}

std::optional<browser::Source> OpenWebDocument(const std::string& url) {
    // Made at the first web document and shared by those that follow.
    static const HINTERNET session = InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    const InternetHandle response(
        InternetOpenUrlA(session, url.c_str(), nullptr, 0, INTERNET_FLAG_NO_UI | INTERNET_FLAG_RELOAD, 0),
        InternetCloseHandle);
    if (std::atoi(Header(response, HTTP_QUERY_STATUS_CODE).c_str()) != HTTP_STATUS_OK) return std::nullopt;

    const std::string type = Header(response, HTTP_QUERY_CONTENT_TYPE);
    // Without a length in the response this is 0, and an early end cannot be told from a proper
    // one.
    const uint32_t announced = std::strtoul(Header(response, HTTP_QUERY_CONTENT_LENGTH).c_str(), nullptr, 10);
    const auto read = [=, received = uint64_t{0}](std::span<uint8_t> block) mutable -> std::optional<size_t> {
        DWORD size = 0;
        InternetQueryDataAvailable(response.get(), &size, 0, 0);
        // At least one byte is asked for even when none is available, because only the read tells
        // an end from an error. With 8000 available and a block of 4096 it asks for 4096. The
        // block must not be empty.
        size = std::clamp<DWORD>(size, 1, block.size());
        if (!InternetReadFile(response.get(), block.data(), size, &size)) return std::nullopt;
        // A server that hangs up early looks like one that has finished.
        if (size == 0 && received < announced) return std::nullopt;
        received += size;
        return size;
    };
    // "image/tiff; charset=x" becomes "image/tiff".
    return browser::Source{type.substr(0, type.find(';')), announced, read};
}

}  // namespace

bool IsWebUrl(const std::string& url) {
    return PathMatchSpecA(url.c_str(), "http://*;https://*");
}

std::string ToUrl(const std::string& document) {
    if (IsWebUrl(document)) return document;
    char path[MAX_PATH], url[INTERNET_MAX_URL_LENGTH];
    DWORD size = sizeof url;
    const DWORD length = GetFullPathNameA(document.c_str(), sizeof path, path, nullptr);
    // For a path that does not fit, the length is the size that would be needed, hence the upper
    // check. A document that cannot be converted is returned as it came.
    return length > 0 && length < sizeof path && SUCCEEDED(UrlCreateFromPathA(path, url, &size, 0)) ? url : document;
}

std::optional<browser::Source> OpenDocument(const std::string& url) {
    return IsWebUrl(url) ? OpenWebDocument(url) : OpenLocalFile(url);
}

bool OpenInSystemBrowser(const std::string& url) {
    const std::string target = IsWebUrl(url) ? url : LocalPath(url);
    // An extension outside this list could belong to a program or a script, which "open" would
    // run. LocalPath gives nothing for a network share, so that is refused as well.
    if (!IsWebUrl(url) && !PathMatchSpecA(target.c_str(), "*.html;*.htm;*.txt;*.jpg;*.jpeg;*.png")) return false;
    SHELLEXECUTEINFOA execute{.cbSize = sizeof execute, .lpVerb = "open", .lpFile = target.c_str(), .nShow = SW_SHOW};
    return ShellExecuteExA(&execute);
}

std::string SavePage(const browser::Page& page) {
    std::string name = "korvala-" + page.target;
    // Keeps separators and other special characters out of the file name: the target "_blank"
    // gives "korvala--blank". Pages for the same target overwrite each other.
    std::ranges::replace_if(
        name, [](char c) { return !IsCharAlphaNumericA(c); }, '-');
    char folder[MAX_PATH + 1];
    GetTempPathA(sizeof folder, folder);
    const std::string path = folder + name + ".html";
    // The temporary stream closes at the end of the statement, so the page is written out before
    // its URL is handed on.
    std::ofstream(path, std::ios::binary) << page.text;
    return ToUrl(path);
}

}  // namespace viewer
