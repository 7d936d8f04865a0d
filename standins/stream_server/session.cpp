/*
 * Serves one client on one thread: text requests on a control connection, and scene frames on a
 * data connection that the client opens after SETUP. Session::run makes a frame when one is due,
 * waits for the sockets and hands each ready one to its handler. The handlers meet in shared
 * fields: PLAY and PAUSE set playing_, SET_PARAMETER sets the rate and the detail, and unsent_
 * holds bytes on their way out. No frame is made until unsent_ is empty, so a slow client slows
 * the fountain instead of filling memory.
 */
#include "stream_server/session.h"

#include "instance/numbers.h"
#include "instance/text.h"
#include "platform/clock.h"
#include "stream_server/fountain.h"

namespace korvala::server {
namespace {

constexpr int kFrameCount = 3000;
constexpr double kSlowestRate = 0.1, kMegabitsPerByte = 8e-6;
constexpr uint32_t kReplyTimeoutMs = 3000;
constexpr size_t kMaxUnparsedBytes = 4096;
constexpr std::string_view kLineEnd = "\r\n", kBlockEnd = "\r\n\r\n";

// The rest of the line that begins with the name.
std::optional<TextReader> Field(std::string_view request, std::string_view name) {
    // The name has to stand at the very start of a line, and the first such line wins. The reader
    // that is returned stands behind the name.
    for (TextReader in(request); !in.atEnd();) {
        TextReader line(in.until('\n'));
        if (line.skip(name)) return line;
    }
    return std::nullopt;
}

double Number(std::string_view request, std::string_view name, double otherwise) {
    std::optional<TextReader> field = Field(request, name);
    return field ? field->real().value_or(otherwise) : otherwise;
}

// Takes comma-separated numbers in order, so "2,2,9.5" gives 2, 2 and 9.5.
std::array<double, 3> ThreeNumbers(TextReader in) {
    std::array<double, 3> numbers;
    for (double& number : numbers) number = LeadingReal(in.until(','));
    return numbers;
}

// False when the connection is over, or the client does not speak our language.
bool ReceiveText(const Socket& socket, std::string& text) {
    char bytes[1024];
    const int count = Receive(socket, std::as_writable_bytes(std::span(bytes)));
    if (count > 0) text.append(bytes, count);
    // A socket that has nothing to read yet is no error. The limit is checked after the append and
    // before complete requests are taken out, so it also ends a client that sends on and on
    // without finishing a request.
    return (count > 0 || count == kSocketNotReady) && text.size() <= kMaxUnparsedBytes;
}

// The two parameter requests have a body, which ends like a header.
std::optional<std::string> TakeRequest(std::string& text) {
    size_t end = text.find(kBlockEnd);
    if (end != std::string::npos && TextReader(text).word().ends_with("_PARAMETER")) {
        // The search starts at the second line end of the header's blank line, so a body that is
        // just one more line end is found too. Until the body is complete the whole request stays
        // in the text.
        end = text.find(kBlockEnd, end + kLineEnd.size());
    }
    if (end == std::string::npos) return std::nullopt;
    std::string request = text.substr(0, end);
    text.erase(0, end + kBlockEnd.size());
    return request;
}

// All state belongs to the thread in run(), so nothing here is locked. The order of a normal
// session is SETUP, the data connection, then PLAY; a PLAY that comes before the data connection
// takes effect once that is accepted.
class Session {
public:
    Session(Socket control, int id) : control_(std::move(control)), id_(id) {}

    void run() {
        for (;;) {
            // A frame that is made fills unsent_, which turns the wait below into an endless one
            // until a socket is ready.
            if (millisecondsToFrame() == 0) makeFrame();
            // Writability is asked for just while bytes are waiting. An idle connection is nearly
            // always writable, and the loop would spin.
            SocketWait waits[] = {{&control_}, {&dataListener_}, {.socket = &data_, .wantsWrite = !unsent_.empty()}};
            const auto& [control, listener, data] = waits;
            if (WaitForSockets(waits, millisecondsToFrame()) == WaitResult::Failed) return;
            if (listener.readable) acceptData();
            if (data.readable) readSteering();
            if (data.writable) sendFrame();
            if (control.readable && !answerRequests()) return;
        }
    }

private:
    // The lines of the reply behind its CSeq; nothing when the request is refused.
    using Answer = std::optional<std::string>;

    bool answerRequests() {
        if (!ReceiveText(control_, requests_)) return false;
        // One read can bring several requests, or the end of one and the start of the next, so
        // everything complete is answered in order.
        while (const std::optional<std::string> request = TakeRequest(requests_)) {
            const Answer lines = answer(*request);
            // Each answer line brings its own line end, and the last one here adds the blank line
            // that closes the reply.
            const std::string reply = Format("RTSP/1.0 %s\r\nCSeq: %d\r\n%s\r\n", lines ? "200 OK" : "400 Bad Request",
                                             Truncate(Number(*request, "CSeq:", 0)), lines.value_or("").c_str());
            if (!SendAll(control_, reply, kReplyTimeoutMs)) return false;
        }
        return true;
    }

    Answer answer(std::string_view request) {
        static constexpr std::pair<std::string_view, Answer (Session::*)(std::string_view)> kMethods[] = {
            {"SET_PARAMETER ", &Session::setParameters},
            {"GET_PARAMETER ", &Session::getParameters},
            {"PLAY ", &Session::play},
            {"PAUSE ", &Session::pause},
            {"TEARDOWN ", &Session::tearDown},
        };
        // SETUP comes before the check of the session, as its reply is what tells the client the
        // id. The other requests have to carry that id.
        if (request.starts_with("SETUP ")) return setUp(request);
        if (Number(request, "Session:", -1) != id_) return std::nullopt;
        for (const auto& [method, function] : kMethods) {
            if (request.starts_with(method)) return (this->*function)(request);
        }
        return std::nullopt;
    }

    // Each session has a data port of its own, which is how its data connection is recognised.
    Answer setUp(std::string_view request) {
        std::optional<TextReader> transport = Field(request, "Transport:");
        if (!transport || transport->word() != kTransport) return std::nullopt;
        // Port 0 lets the system choose a free port, which is read back for the reply. The address
        // is the one on which the client reached the control connection.
        dataListener_ = OpenTcpSocket();
        if (!Bind(dataListener_, {LocalEndpoint(control_).address, 0}) || !Listen(dataListener_, 1))
            return std::nullopt;
        return Format("Transport: %s;server_port=%d\r\nSession: %d\r\n", kTransport.data(),
                      LocalEndpoint(dataListener_).port, id_);
    }

    Answer setParameters(std::string_view request) {
        // What a request leaves out keeps its present value. The lower bound keeps the divisions
        // by framesPerSec_ away from zero.
        framesPerSec_ = std::max(Number(request, "frames/sec:", framesPerSec_), kSlowestRate);
        forceSpeed_ = Number(request, "force_speed:", forceSpeed_) != 0;
        autorepeat_ = Number(request, "autorepeat:", autorepeat_) != 0;
        const auto [scalar, comparison, value] = ThreeNumbers(Field(request, "meta:").value_or(TextReader("")));
        // "meta: 1,0,3.5" sets the filter to scalar 1 with keepAtMost false and the value 3.5.
        detail_ = {Number(request, "reduce_complexity:", detail_.reduced) != 0, Truncate(scalar), comparison != 0,
                   value};
        return optionLines();
    }

    Answer getParameters(std::string_view) {
        // The empty line ends the header and starts the body, which the reply's last line end then
        // closes. The throughput is that of the last frame: 100000 bytes at 25 frames/sec give
        // 100000 * 8e-6 * 25 = 20.
        std::string lines =
            optionLines() + Format("\r\nthroughput: %.3g\r\n", frameBytes_ * kMegabitsPerByte * framesPerSec_);
        int number = 0;
        for (const SteeringParameter& p : fountain_.parameters()) {
            // Numbered from 1 in the order of the fountain's table; before any steering the first
            // line is "gui: 1,1,200,10,2000,drops".
            lines +=
                Format("gui: %d,%d,%g,%g,%g,%s\r\n", ++number, p.type, p.value, p.minimum, p.maximum, p.name.c_str());
        }
        return lines;
    }

    // A range is in whole seconds, so one that begins in the second at which we stand means: go on.
    Answer play(std::string_view request) {
        const double start = std::max(Number(request, "Range: npt=", 0), 0.0);
        // At 25 frames/sec and frame 60 we stand at 2.4 s, so a start of 2 goes on and a start of
        // 5 jumps to frame 125. The second test is for a boundary: the next frame 75 is at 3 s,
        // but the last one sent, 74, was still in second 2.
        if (Truncate(frame_ / framesPerSec_) != start && Truncate((frame_ - 1) / framesPerSec_) != start) {
            frame_ = Truncate(start * framesPerSec_);
        }
        playing_ = true;
        // Due at once; a time left from before a pause would count as a delay.
        frameDue_ = TickCount();
        return "";
    }

    Answer pause(std::string_view) {
        playing_ = false;
        return "";
    }

    // Ends the data connection alone. The control connection stays, and so do the frame number and
    // the fountain, for a later SETUP.
    Answer tearDown(std::string_view) {
        closeData();
        return "";
    }

    std::string optionLines() const {
        return Format("frames/sec: %g\r\nforce_speed: %d\r\n", framesPerSec_, forceSpeed_);
    }

    void acceptData() {
        data_ = Accept(dataListener_);
        // One data connection for each SETUP, so the listener has done its work.
        dataListener_.close();
        SetSocketOption(data_, SocketOption::NoDelay, 1);
        // Queued ahead of the first frame, which waits because unsent_ is no longer empty.
        unsent_ = SceneWriter().steering(kFrameCount).bytes();
    }

    void closeData() {
        data_.close();
        // The rest of a broken frame is of no use to another connection, and while it stayed the
        // loop would go on asking to write.
        unsent_.clear();
        playing_ = false;
    }

    void readSteering() {
        if (!ReceiveText(data_, steering_)) return closeData();
        for (size_t end; (end = steering_.find(kLineEnd)) != std::string::npos;
             steering_.erase(0, end + kLineEnd.size())) {
            // A line that does not begin with "gui:" is dropped. Of the three numbers the type is
            // ignored, as the fountain knows its own.
            if (const std::optional<TextReader> line = Field(std::string_view(steering_).substr(0, end), "gui:")) {
                const auto [index, type, value] = ThreeNumbers(*line);
                fountain_.steer(Truncate(index), value);
            }
        }
    }

    uint32_t millisecondsToFrame() const {
        if (!playing_ || !data_.isOpen() || !unsent_.empty()) return kWaitForever;
        // The signed difference survives the wrap of the tick counter: due at 5 and now 10 ticks
        // before the wrap gives 15. A late frame gives 0. Without force_speed the client's reading
        // sets the pace.
        return forceSpeed_ ? std::max(static_cast<int32_t>(frameDue_ - TickCount()), 0) : 0;
    }

    void makeFrame() {
        // Frames are made when unsent_ is empty, so the last one has been handed to the socket
        // before the connection closes.
        if (frame_ >= kFrameCount) {
            if (!autorepeat_) return closeData();
            // The numbers start again, but the fountain flows on from where it is.
            frame_ = 0;
        }
        SceneWriter scene;
        fountain_.draw(scene.header(frame_++), detail_);
        unsent_ = scene.end().bytes();
        frameBytes_ = static_cast<double>(unsent_.size());
        fountain_.step();

        // After a stall the lost time is not made up in a burst.
        const auto period = static_cast<int32_t>(1000 / framesPerSec_);
        // With a period of 40 ms, a frame due at 1000 and made at 1030 puts the next at 1040, so
        // small delays do not add up. Made at 1100 it is more than a period late, and the next is
        // due at 1140.
        const bool onTime = forceSpeed_ && static_cast<int32_t>(TickCount() - frameDue_) <= period;
        frameDue_ = (onTime ? frameDue_ : TickCount()) + period;
    }

    void sendFrame() {
        const int sent = SendSome(data_, std::as_bytes(std::span(unsent_)));
        if (sent == kSocketFailed) closeData();
        // The socket may take just a part; the rest goes out when it is writable again.
        if (sent > 0) unsent_.erase(0, sent);
    }

    Socket control_, dataListener_, data_;
    const int id_;
    std::string requests_, steering_;  // received, and not yet complete
    std::string unsent_;

    double framesPerSec_ = 25;
    bool forceSpeed_ = true, autorepeat_ = false;
    Detail detail_;

    Fountain fountain_;
    bool playing_ = false;
    int frame_ = 0;          // the next one
    uint32_t frameDue_ = 0;  // its tick
    double frameBytes_ = 0;  // of the last one
};

}  // namespace

void ServeSession(Socket control, int sessionId) {
    Session(std::move(control), sessionId).run();
}

}  // namespace korvala::server
