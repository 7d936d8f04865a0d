/*
 * Plays the server's side of an RTSP conversation on a loopback address of its own. A thread
 * accepts one control connection at a time, collects text until a request is complete, and answers
 * with the reply scripted for that method or else with a proper one. The data connection is
 * handled on the test's side, by the calls that send, receive and close. The scripted replies and
 * the list of requests are shared by both sides under the mutex. A waker interrupts the thread's
 * waits when the server is destroyed.
 */
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "instance/text.h"
#include "support/wait.h"

namespace korvala::test {
namespace {

// The test's own figure, rather than the client's, so that a change on one side is seen.
constexpr uint16_t kControlPort = 1876;
constexpr uint32_t kSendTimeoutMs = std::chrono::milliseconds(kDeadline).count();
constexpr int kBacklog = 100;  // data connections wait there until the test uses one
constexpr char kStatus[] = "RTSP/1.0 200 OK\r\nCSeq: {cseq}\r\n";

Socket ListenOn(const std::string& host, uint16_t port) {
    Socket listener = OpenTcpSocket();
    EXPECT_TRUE(Bind(listener, {*ParseDottedAddress(host), port}) && Listen(listener, kBacklog)) << SocketErrorText();
    return listener;
}

std::string MethodOf(const std::string& request) {
    return request.substr(0, request.find(' '));
}

// A request ends with an empty line, but one whose method ends in _PARAMETER has a body after
// that. If its first empty line is also the end of the text, the body is still to come:
// "GET_PARAMETER x\r\n\r\n" has to wait, and with "gui\r\n\r\n" after it, it is complete.
bool IsComplete(const std::string& request) {
    const bool bodyIsDue = MethodOf(request).ends_with("_PARAMETER") && request.find("\r\n\r\n") + 4 == request.size();
    return request.ends_with("\r\n\r\n") && !bodyIsDue;
}

std::string ProperReply(const std::string& method) {
    std::string reply = kStatus;
    if (method == "SETUP") reply += "Transport: KVP/KVP/TCP;server_port={port}\r\nSession: 4711\r\n";
    // The leading line break ends the headers, and what follows is the body.
    if (method == "GET_PARAMETER") reply += "\r\nthroughput: 1.5\r\ngui: 1,1,5,0,9,count\r\n";
    return reply + "\r\n";
}

void Fill(std::string& text, std::string_view blank, int number) {
    // Only the first blank is filled, and a text without one stays as it is.
    if (const size_t at = text.find(blank); at != std::string::npos)
        text.replace(at, blank.size(), std::to_string(number));
}

std::string LastLine(const std::string& text) {
    // The search starts before the final line break, which would otherwise be found itself:
    // "a\nb\n" gives "b\n". Without an earlier break, npos + 1 is 0 and the whole text is
    // returned.
    return text.substr(text.rfind('\n', text.size() - 2) + 1);
}

int ReceiveText(const Socket& socket, std::string& text) {
    char bytes[1024];
    const int count = Receive(socket, std::as_writable_bytes(std::span(bytes)));
    // The count may be a negative code, which adds no text but still reaches the caller.
    text.append(bytes, std::max(count, 0));
    return count;
}

}  // namespace

// Random, for machines on which the tests share one network.
std::string FreshLoopbackAddress() {
    static int subnet = static_cast<int>(std::random_device()() % 0x8000);
    ++subnet;
    return Format("127.%d.%d.1", 1 + subnet / 256, subnet % 256);
}

std::string Description(const std::vector<std::string>& scenes) {
    std::string text = Format("SCENES=%zu\nMED=TCP\n", scenes.size());
    for (const std::string& scene : scenes) text += scene + "SCENEEND\n";
    return text;
}

// Port 0 lets the system choose a free port for the data, which replies then name through
// "{port}". The listeners use `host`, so it must stay declared before them.
ScriptedServer::ScriptedServer() : listener_(ListenOn(host, kControlPort)), dataListener_(ListenOn(host, 0)) {
    EXPECT_TRUE(waker_.open());
    thread_ = std::thread(&ScriptedServer::run, this);
}

ScriptedServer::~ScriptedServer() {
    // Set before the wake, so that the thread finds it when its wait ends. The join keeps the
    // sockets and the mutex alive until the thread is done with them.
    stopping_ = true;
    waker_.wake();
    thread_.join();
}

std::string ScriptedServer::scene() const {
    return "ADR=rtsp://" + host + "/scene\nFRAMES=1000\n";
}

void ScriptedServer::replyOnce(const std::string& method, std::string reply, Then then) {
    const std::lock_guard locked(mutex_);
    // A reply that is still unused for this method is replaced, not queued.
    scripted_[method] = {std::move(reply), then};
}

void ScriptedServer::replySlowly(const std::string& method, std::string reply, std::chrono::milliseconds perByte) {
    const std::lock_guard locked(mutex_);
    scripted_[method] = {std::move(reply), Then::Listen, perByte};
}

void ScriptedServer::replyLate(const std::string& method, std::string reply, std::chrono::milliseconds silence,
                               Then then) {
    const std::lock_guard locked(mutex_);
    scripted_[method] = {std::move(reply), then, {}, silence};
}

void ScriptedServer::trickleForEver(const std::string& method, std::string reply, std::chrono::milliseconds perByte,
                                    std::chrono::milliseconds silence) {
    const std::lock_guard locked(mutex_);
    scripted_[method] = {std::move(reply), Then::Listen, perByte, silence, true};
}

std::vector<std::string> ScriptedServer::requests() const {
    const std::lock_guard locked(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedServer::methods() const {
    std::vector<std::string> all = requests();
    std::ranges::transform(all, all.begin(), MethodOf);
    return all;
}

bool ScriptedServer::waitFor(const std::string& method, int count) const {
    // Counts from the server's start and over all connections, so waiting for a second PLAY takes
    // a count of 2.
    return WaitUntil([&] { return std::ranges::count(methods(), method) >= count; });
}

// The newest, should the client have connected again.
const Socket& ScriptedServer::data() {
    // Empties the queue of waiting connections and keeps the last. The loop relies on Accept
    // returning a closed socket when none is left. With no newcomer, the present connection stays.
    for (Socket next; (next = Accept(dataListener_)).isOpen();) {
        SetSocketOption(next, SocketOption::NoDelay, 1);
        data_ = std::move(next);
    }
    EXPECT_TRUE(data_.isOpen()) << "the client has made no data connection";
    return data_;
}

bool ScriptedServer::send(std::string_view bytes) {
    return SendAll(data(), bytes, kSendTimeoutMs);
}

// The text adds up over calls, and over connections as well.
std::string ScriptedServer::received() {
    while (ReceiveText(data(), received_) > 0) continue;
    return received_;
}

void ScriptedServer::closeData() {
    // Fetches a connection that is still queued, so that it is the one closed.
    data();
    data_.close();
}

bool ScriptedServer::waitUntilReadable(const Socket& socket) {
    SocketWait wait{.socket = &socket};
    return !stopping_ && WaitForSockets({&wait, 1}, kWaitForever, &waker_) == WaitResult::Ready;
}

void ScriptedServer::run() {
    while (waitUntilReadable(listener_)) {
        clientConnected_ = true;
        // The accepted socket is a temporary that lives until serve returns, and its end hangs up
        // on the client. Another client waits in the backlog until then.
        serve(Accept(listener_));
        clientConnected_ = false;
    }
}

void ScriptedServer::serve(const Socket& control) {
    std::string request;
    // A complete request may already be here, taken in while the last reply was being sent. It
    // must be answered without waiting for more bytes.
    while (IsComplete(request) || (waitUntilReadable(control) && ReceiveText(control, request) > 0)) {
        if (!IsComplete(request)) continue;
        // Leaves `request` empty, so that sendReply can collect the next one in it.
        const Reply reply = replyTo(std::exchange(request, {}));
        sendReply(control, reply, request);
        if (reply.then == Then::Listen) continue;
        const std::string lastLine = LastLine(reply.text);
        while (reply.then == Then::Repeat && !stopping_ && SendAll(control, lastLine, kSendTimeoutMs)) continue;
        return;
    }
}

void ScriptedServer::sendReply(const Socket& control, const Reply& reply, std::string& next) {
    if (!pauseWhileSending(control, reply, reply.silence, next)) return;
    if (reply.perByte.count() == 0) {
        SendAll(control, reply.text, kSendTimeoutMs);
        return;
    }
    const std::string lastLine = LastLine(reply.text);
    for (size_t sent = 0; reply.forEver || sent < reply.text.size(); ++sent) {
        if (!pauseWhileSending(control, reply, reply.perByte, next)) return;
        const size_t size = reply.text.size();
        // After the text, the last line goes round: with "ab\ncd\n", bytes 6, 7 and 8 are "cd\n"
        // again, and byte 9 is "c".
        const char byte = sent < size ? reply.text[sent] : lastLine[(sent - size) % lastLine.size()];
        if (!SendAll(control, std::string_view(&byte, 1), kSendTimeoutMs)) return;
    }
}

bool ScriptedServer::pauseWhileSending(const Socket& control, const Reply& reply, std::chrono::milliseconds length,
                                       std::string& next) {
    using namespace std::chrono;
    // Fixed once, so that bytes arriving from the client do not lengthen the pause.
    const auto end = steady_clock::now() + length;
    for (;;) {
        if (IsComplete(next)) {
            // The complete request stays in `next`, where serve finds and answers it. A reply that
            // goes on for ever only has it recorded.
            if (!reply.forEver) return false;
            record(std::exchange(next, {}));
        }
        const auto left = duration_cast<milliseconds>(end - steady_clock::now());
        if (left.count() <= 0) return !stopping_;
        SocketWait wait{.socket = &control};
        const WaitResult result = WaitForSockets({&wait, 1}, static_cast<uint32_t>(left.count()), &waker_);
        if (stopping_ || result == WaitResult::Woken || result == WaitResult::Failed) return false;
        if (result != WaitResult::Ready) continue;
        const int count = ReceiveText(control, next);
        if (count == kSocketClosed || count == kSocketFailed) return false;
    }
}

void ScriptedServer::record(std::string request) {
    const std::lock_guard locked(mutex_);
    requests_.push_back(std::move(request));
}

ScriptedServer::Reply ScriptedServer::replyTo(const std::string& request) {
    const std::lock_guard locked(mutex_);
    requests_.push_back(request);
    // Takes the entry out of the map, so the request after this one gets the proper reply again.
    // The request is recorded before its reply goes out, so a test may see it earlier than the
    // client sees the answer.
    const auto scripted = scripted_.extract(MethodOf(request));
    Reply reply = scripted ? scripted.mapped() : Reply{ProperReply(MethodOf(request))};
    Fill(reply.text, "{cseq}", LeadingInteger(request.substr(request.find("CSeq:") + 5)));
    Fill(reply.text, "{port}", LocalEndpoint(dataListener_).port);
    return reply;
}

}  // namespace korvala::test
