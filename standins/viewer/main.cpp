// korvala-viewer.exe stands in for a browser: it opens one document with the plug-in.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/crash_report.h"
#include "browser/plugin_parent.h"
#include "viewer/viewer.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr char kHelp[] = R"(Usage: korvala-viewer [OPTION]... DOCUMENT [NAME[=VALUE]]...

Opens a scene (.qsf), a streamed scene (.qsfs) or an image (.tif, .rgb), from a file or an http URL, with the Korvala
plug-in. NAME=VALUE are embed parameters as in a page's tag, such as WIDTH=640 HEIGHT=480 BGCOLOR=#000000.

  --command LINE  runs a line of the plug-in's command language once the document is on the screen, and prints its
                  result and reply. Several run in order; one that follows a "save" waits for that save's files. A
                  result other than 0 drops the remaining lines and makes the exit code 1
  --exit          ends when the commands are done; implies --unattended
  --unattended    for use without a person: prints message boxes instead of waiting in them, links instead of opening
                  a browser, status texts, and a line "Loaded: URL" once the document is on the screen and the
                  commands are done
  --help          prints this text

A document that does not arrive whole is shown as far as it came; no command is run on it, and the exit code is 1.

Example: korvala-viewer --command "set camera 2" --command "save view tiff_frame view.tif" --exit scene.qsf
)";

int Fail(int exitCode, const std::string& reason) {
    std::fprintf(stderr, "korvala-viewer: %s\n", reason.c_str());
    return exitCode;
}

browser::Parameter ParseParameter(const std::string& argument) {
    const size_t equals = argument.find('=');
    // A name alone has no value, which is different from "NAME=" with an empty one. Just the first
    // '=' divides, so "A=b=c" is A with the value "b=c".
    if (equals == std::string::npos) return {argument};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before everything else, because the program may have been started for this job instead
    // of as the viewer; then the result is the exit code and no option is parsed.
    if (const auto exitCode = browser::ServePluginParent(argc, argv)) return *exitCode;
    browser::ReportCrashes();
    // Without a buffer each line reaches a pipe at once, in order with stderr, and is not lost if
    // the plug-in brings the process down.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    viewer::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return EXIT_SUCCESS;
        } else if (argument == "--unattended") {
            options.unattended = true;
        } else if (argument == "--exit") {
            // A message box waiting for a person would keep the program from ending, so --exit
            // brings --unattended with it.
            options.exitWhenDone = options.unattended = true;
        } else if (argument == "--command") {
            // The next argument is taken as it is, even if it begins with a dash. --command as the
            // last argument has nothing to take.
            if (++i == argc) return Fail(kUsageExitCode, "--command needs a line; see --help");
            options.commands.push_back(argv[i]);
        } else if (argument.starts_with("-")) {
            // This comes before the document and the parameters, so neither can begin with a dash;
            // a file of such a name needs a path in front, as in ".\-a.tif".
            return Fail(kUsageExitCode, "unknown option " + argument + "; see --help");
        } else if (options.document.empty()) {
            // The first plain argument is the document and the later ones are parameters. Options
            // may stand between them: "scene.qsf --exit WIDTH=640" works.
            options.document = argument;
        } else {
            options.parameters.push_back(ParseParameter(argument));
        }
    }
    if (options.document.empty()) return Fail(kUsageExitCode, "which document? See --help");

    // Run gives the reason of a failure, or nothing when all went well.
    const auto failure = viewer::Run(options);
    return failure ? Fail(EXIT_FAILURE, *failure) : EXIT_SUCCESS;
}
