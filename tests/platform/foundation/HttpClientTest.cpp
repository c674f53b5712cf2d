#include "platform/foundation/HttpClient.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

using kavo::test::TestHttpServer;

// The tests' HTTP server with the answers the tests ask for. Held back as the other servers of
// the tests are (scripts/slow): an answer comes only while a test waits for a state.
struct StandardServer : TestHttpServer {
    StandardServer() {
        serveAnswer("/servers.txt", {200, {"Content-Type: text/plain"}, "Local;127.0.0.1;5000"});
        serveAnswer("/echo", {200, {}, "taken"});
        serveAnswer("/moved", {302, {"Location: /servers.txt"}, ""});
        serveAnswer("/loop", {302, {"Location: /loop"}, ""});
    }
};

// A blocking request, made on a thread of its own while the test waits for its answer: the
// request's own bounds (20 s at most) end it before the wait's.
HttpResponse performWaited(const HttpRequest& request) {
    HttpResponse response;
    std::atomic<bool> answered{false};
    std::thread asking([&] {
        response = HttpClient::perform(request);
        answered = true;
    });
    EXPECT_TRUE(kavo::test::lookUntil([&] { return answered.load(); })) << request.url;
    asking.join();
    return response;
}

struct QuietLog {
    QuietLog() {
        setLogSink([](const std::string&) {});
    }
    ~QuietLog() { setLogSink(nullptr); }
};

} // namespace

TEST(HttpClient, GetFetchesTheTextWithStatusAndHeaders) {
    StandardServer server;
    HttpRequest request;
    request.url = server.url("/servers.txt");
    request.headers = {{"X-Client", "kavo"}};
    HttpResponse response = performWaited(request);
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
    StandardServer server;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/echo");
    // Large enough that a client asks for a "100 Continue" before it (libcurl does from 1 MB).
    request.body = std::string(2'000'000, 'z') + "ế";
    HttpResponse response = performWaited(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "taken");
    // A client that asked for a "100 Continue" first would wait a second for it with this
    // server, which never sends one.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_TRUE(server.requests()[0].body == request.body) << server.requests()[0].body.size() << " bytes came";
    EXPECT_EQ(server.requests()[0].headers.find("100-continue"), std::string::npos) << server.requests()[0].headers;
    request.body.clear();
    EXPECT_EQ(performWaited(request).status, 200);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].method, "POST");
    EXPECT_EQ(server.requests()[1].body, "");
}

TEST(HttpClient, FollowsRedirectsButNotForever) {
    StandardServer server;
    HttpResponse moved = performWaited(HttpRequest::get(server.url("/moved")));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "Local;127.0.0.1;5000");
    EXPECT_EQ(moved.finalUrl, server.url("/servers.txt"));
    QuietLog quiet;
    HttpResponse looping = performWaited(HttpRequest::get(server.url("/loop")));
    EXPECT_EQ(looping.status, 0);
    EXPECT_NE(looping.error, "");
    EXPECT_LE(server.requests().size(), 1u + 2u + 6u);
}

TEST(HttpClient, ErrorStatusesArriveAsStatuses) {
    StandardServer server;
    HttpResponse response = performWaited(HttpRequest::get(server.url("/nothing")));
    EXPECT_EQ(response.status, 404);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.body, "not found");
}

TEST(HttpClient, AServerThatNeverAnswersTimesOut) {
    StandardServer server;
    server.holdConnections();
    QuietLog quiet;
    HttpRequest request;
    request.url = server.url("/silent");
    request.totalTimeout = 0.3;
    HttpResponse response = performWaited(request);
    EXPECT_EQ(response.status, 0);
    // Its time-out ended it: once the request reached the server, which holds it unanswered,
    // or while it was still on its way there (on a loaded machine 0.3 s may pass first).
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
    for (const auto& held : server.requests())
        EXPECT_EQ(held.path, "/silent");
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
    StandardServer server;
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
    auto server = std::make_unique<StandardServer>();
    server->holdConnections();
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
