// korvala-stream-server.exe stands in for a simulation's streaming server.

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/socket.h"
#include "stream_server/session.h"
#include "stream_server/wire.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr char kHelp[] = R"(Usage: korvala-stream-server [ADDRESS]

Streams a steerable fountain, whatever path a client asks for, until it is ended. It listens on port 1876 of ADDRESS,
which is 127.0.0.1 unless given; 0.0.0.0 lets anybody on the network connect. Prints "Listening" once it is ready.
)";

}  // namespace

// Owns the listening socket and gives each client's control connection a detached thread of its
// own, so one client's stream does not hold up another's.
int main(int argc, char** argv) {
    using namespace korvala;
    const std::string argument = argc > 1 ? argv[1] : "127.0.0.1";
    const std::optional<uint32_t> address = ParseDottedAddress(argument);
    if (argc > 2 || !address) {
        // The word --help is no dotted address, so it fails the parse above and lands here like a
        // mistyped one. When asked for, the text goes to stdout with exit code 0, otherwise to
        // stderr with 2.
        const bool asked = argument == "--help" || argument == "-h";
        std::fputs(kHelp, asked ? stdout : stderr);
        return asked ? EXIT_SUCCESS : kUsageExitCode;
    }

    const Socket listener = OpenTcpSocket();
    if (Bind(listener, {*address, server::kControlPort}) && Listen(listener, server::kMaxScenesOfAPage)) {
        std::printf("Listening on %s:%d\n", argument.c_str(), server::kControlPort);
        // A redirected stdout is buffered, so without the flush a program waiting for this line
        // might wait forever.
        std::fflush(stdout);
        // Ids start at 1, which keeps them apart from the -1 that stands for a request without a
        // session.
        for (int sessionId = 1; WaitUntilReadable(listener, kWaitForever) == WaitResult::Ready; ++sessionId) {
            Socket control = Accept(listener);
            if (control.isOpen()) std::thread(server::ServeSession, std::move(control), sessionId).detach();
        }
    }
    std::fprintf(stderr, "korvala-stream-server: cannot listen on %s:%d: %s\n", argument.c_str(), server::kControlPort,
                 SocketErrorText().c_str());
    return EXIT_FAILURE;
}
