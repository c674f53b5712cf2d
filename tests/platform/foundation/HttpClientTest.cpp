#include "platform/foundation/HttpClient.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/StateWaits.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

struct SeenRequest {
    std::string method;
    std::string target;
    std::string headers;
    std::string body;
};

// A one-thread HTTP server on 127.0.0.1 and a free port. Each connection gets
// one answer from `respond`, or none when it returns "" (the connection is then
// held open until the server goes, like a server that never answers).
class TinyHttpServer {
public:
    using Responder = std::function<std::string(const SeenRequest&)>;

    explicit TinyHttpServer(Responder respond) : respond_(std::move(respond)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { serve(); });
    }

    ~TinyHttpServer() {
        char byte = 0;
        if (::write(wake_[1], &byte, 1) != 1) {
        }
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<SeenRequest> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (true) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0) continue;
            if (fds[1].revents) return;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            SeenRequest request;
            if (!readRequest(client, request)) {
                ::close(client);
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            std::string answer = respond_(request);
            if (answer.empty()) {
                held_.push_back(client);
                continue;
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    bool readRequest(int client, SeenRequest& request) {
        std::string data;
        char buffer[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            pollfd fd{client, POLLIN, 0};
            if (::poll(&fd, 1, 5000) <= 0) return false;
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, size_t(n));
        }
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        size_t space1 = requestLine.find(' ');
        size_t space2 = requestLine.find(' ', space1 + 1);
        request.method = requestLine.substr(0, space1);
        request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        request.headers = lineEnd == std::string::npos ? "" : head.substr(lineEnd + 2);
        size_t contentLength = 0;
        size_t at = request.headers.find("Content-Length: ");
        if (at != std::string::npos) contentLength = std::stoul(request.headers.substr(at + 16));
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            pollfd fd{client, POLLIN, 0};
            if (::poll(&fd, 1, 5000) <= 0) return false;
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.body.append(buffer, size_t(n));
        }
        return true;
    }

    Responder respond_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<SeenRequest> requests_;
    std::vector<int> held_;
};

std::string reply(int status, const std::string& body, const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// Answers the paths the tests use.
std::string standardAnswers(const SeenRequest& r) {
    if (r.target == "/servers.txt") return reply(200, "Local;127.0.0.1;5000", "Content-Type: text/plain\r\n");
    if (r.target == "/echo") return reply(200, r.method + ":" + r.body);
    if (r.target == "/moved") return reply(302, "", "Location: /servers.txt\r\n");
    if (r.target == "/loop") return reply(302, "", "Location: /loop\r\n");
    if (r.target == "/silent") return "";
    return reply(404, "not here");
}

struct QuietLog {
    QuietLog() {
        setLogSink([](const std::string&) {});
    }
    ~QuietLog() { setLogSink(nullptr); }
};

} // namespace

TEST(HttpClient, GetFetchesTheTextWithStatusAndHeaders) {
    TinyHttpServer server(standardAnswers);
    HttpRequest request;
    request.url = server.url("/servers.txt");
    request.headers = {{"X-Client", "kavo"}};
    HttpResponse response = HttpClient::perform(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.body, "Local;127.0.0.1;5000");
    EXPECT_EQ(response.header("content-type"), "text/plain");
    EXPECT_EQ(response.error, "");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_NE(server.requests()[0].headers.find("X-Client: kavo"), std::string::npos);
}

TEST(HttpClient, PostSendsTheBody) {
    TinyHttpServer server(standardAnswers);
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/echo");
    // Large enough that a client asks for a "100 Continue" before it (libcurl does from 1 MB).
    request.body = std::string(2'000'000, 'z') + "ế";
    HttpResponse response = HttpClient::perform(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "POST:" + request.body);
    // A client that asked for a "100 Continue" first would wait a second for it with this
    // server, which never sends one.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].headers.find("100-continue"), std::string::npos) << server.requests()[0].headers;
    request.body.clear();
    EXPECT_EQ(HttpClient::perform(request).body, "POST:");
}

TEST(HttpClient, FollowsRedirectsButNotForever) {
    TinyHttpServer server(standardAnswers);
    HttpResponse moved = HttpClient::perform(HttpRequest::get(server.url("/moved")));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "Local;127.0.0.1;5000");
    EXPECT_EQ(moved.finalUrl, server.url("/servers.txt"));
    QuietLog quiet;
    HttpResponse looping = HttpClient::perform(HttpRequest::get(server.url("/loop")));
    EXPECT_EQ(looping.status, 0);
    EXPECT_NE(looping.error, "");
    EXPECT_LE(server.requests().size(), 1u + 2u + 6u);
}

TEST(HttpClient, ErrorStatusesArriveAsStatuses) {
    TinyHttpServer server(standardAnswers);
    HttpResponse response = HttpClient::perform(HttpRequest::get(server.url("/nothing")));
    EXPECT_EQ(response.status, 404);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.body, "not here");
}

TEST(HttpClient, AServerThatNeverAnswersTimesOut) {
    TinyHttpServer server(standardAnswers);
    QuietLog quiet;
    HttpRequest request;
    request.url = server.url("/silent");
    request.totalTimeout = 0.3;
    HttpResponse response = HttpClient::perform(request);
    EXPECT_EQ(response.status, 0);
    // Its time-out ended it: once the request reached the server, which holds it unanswered,
    // or while it was still on its way there (on a loaded machine 0.3 s may pass first).
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
    for (const auto& held : server.requests())
        EXPECT_EQ(held.target, "/silent");
}

TEST(HttpClient, AClosedPortAndForeignSchemesFailWithoutAStatus) {
    const kavo::test::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    QuietLog quiet;
    HttpResponse refused = HttpClient::perform(HttpRequest::get(closed.url() + "/"));
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error, "");
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", ""}) {
        HttpResponse r = HttpClient::perform(HttpRequest::get(url));
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_NE(r.error, "") << url;
    }
}

namespace {
struct AsyncHttpFixture : ::testing::Test {
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().bindToCurrentThread();
    }
    void TearDown() override { RunLoop::main().reset(); }
};
} // namespace

TEST_F(AsyncHttpFixture, AsyncRequestsCompleteOnTheMainThread) {
    TinyHttpServer server(standardAnswers);
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> bodies;
    bool onMain = true;
    for (int i = 0; i < 3; ++i) {
        HttpClient::performAsync(HttpRequest::get(server.url("/servers.txt")), [&](const HttpResponse& r) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            bodies.push_back(r.body);
        });
    }
    EXPECT_TRUE(bodies.empty()); // never inline
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return bodies.size() == 3; }, kavo::test::kStateWait));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(bodies, std::vector<std::string>(3, "Local;127.0.0.1;5000"));
}

// The main loop runs on while a request waits for a server that does not answer; the
// request ends when the server goes.
TEST_F(AsyncHttpFixture, ASlowAsyncRequestDoesNotHoldUpTheMainThread) {
    auto server = std::make_unique<TinyHttpServer>(standardAnswers);
    QuietLog quiet;
    std::atomic<bool> failed{false};
    bool done = false;
    HttpRequest slow;
    slow.url = server->url("/silent");
    slow.totalTimeout = 20; // a request that held the loop up would end before the tick
    HttpClient::performAsync(slow, [&](const HttpResponse& r) {
        failed = r.status == 0 && !r.error.empty();
        done = true;
    });
    bool tick = false;
    runOnMainThread([&] { tick = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return tick; }, 30));
    EXPECT_FALSE(done) << "the loop ran on only once the request had ended";
    server.reset();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 30));
    EXPECT_TRUE(failed);
}

TEST(HttpClient, AFailedRequestLogsItsAddressWithoutQueryOrUser) {
    const kavo::test::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const std::string port = std::to_string(closed.port());
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    HttpResponse refused = HttpClient::perform(
        HttpRequest::get("http://127.0.0.1:" + port + "/graph/me?access_token=SECRET-q1#SECRET-f1"));
    HttpResponse foreign = HttpClient::perform(HttpRequest::get("ftp://SECRET-u1:SECRET-p1@127.0.0.1/x?SECRET-q2"));
    HttpResponse broken = HttpClient::perform(HttpRequest::get("no scheme SECRET-b1?access_token=SECRET-q3"));
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].find("HttpClient: GET http://127.0.0.1:" + port + "/graph/me failed: "), 0u) << lines[0];
    EXPECT_EQ(lines[1], "HttpClient: unsupported URL: ftp://127.0.0.1/x");
    EXPECT_EQ(lines[2], "HttpClient: unsupported URL: (not an address)");
    for (auto& line : lines)
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    for (auto* response : {&refused, &foreign, &broken})
        EXPECT_EQ(response->error.find("SECRET"), std::string::npos) << response->error;
}
