// The test servers that later tests lean on: they must answer as configured.

#include "net/FrameReader.h"
#include "tests/platform/foundation/TempDir.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/Sockets.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestPortal.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/socket.h>
#include <thread>

using kavo::Message;
using kavo::test::EnvironmentSetting;
using kavo::test::TestHttpServer;
using kavo::test::TestPortal;

namespace {

// Sends one GET: the connection its answer comes on.
kavo::test::Fd request(uint16_t port, const std::string& path) {
    auto fd = kavo::test::connectToLoopback(port);
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    kavo::test::sendAll(fd.get(), reinterpret_cast<const uint8_t*>(request.data()), request.size());
    return fd;
}

// Sends one GET and returns everything the server sent before closing.
std::string get(uint16_t port, const std::string& path) {
    return kavo::test::readUntilClosed(request(port, path).get());
}

} // namespace

TEST(TestHttpServer, ServesTheTextAtItsPathAndRecordsTheRequest) {
    TestHttpServer http;
    http.serveText("/servers.txt", "Local|127.0.0.1:9000;");
    auto reply = get(http.port(), "/servers.txt");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(reply.find("\r\n\r\nLocal|127.0.0.1:9000;"), std::string::npos);
    EXPECT_EQ(get(http.port(), "/other").rfind("HTTP/1.1 404", 0), 0u);
    ASSERT_TRUE(http.waitForRequests(2, kavo::test::kStateWait));
    EXPECT_EQ(http.requests()[0].method, "GET");
    EXPECT_EQ(http.requests()[0].path, "/servers.txt");
    EXPECT_EQ(http.url("/a"), "http://127.0.0.1:" + std::to_string(http.port()) + "/a");
}

TEST(TestHttpServer, AnswersEmptyWithAnErrorOrNotAtAll) {
    TestHttpServer http;
    http.answerEmpty();
    auto empty = get(http.port(), "/x");
    EXPECT_NE(empty.find("Content-Length: 0\r\n"), std::string::npos);
    http.answerStatus(503);
    EXPECT_EQ(get(http.port(), "/x").rfind("HTTP/1.1 503", 0), 0u);
    http.holdConnections();
    const auto held = request(http.port(), "/x");
    ASSERT_TRUE(http.waitForRequests(3, kavo::test::kStateWait));
    // A held connection gets no answer.
    const kavo::test::StopSignal never;
    EXPECT_TRUE(kavo::test::nothingComesWithin(
        0.3, [&] { return kavo::test::waitReadable(held.get(), never, 0) == kavo::test::WaitResult::Ready; }));
    EXPECT_EQ(http.requests().size(), 3u);
}

namespace {

// The hold-back of scripts/slow: every message half a second late, and, with the gate named
// in a folder of the test's own, only while a test waits for a state.
struct HeldBackUntilAWait {
    EnvironmentSetting halfASecond{"KAVO_PORTAL_HOLD_BACK", "0.5"};
    platform::test::TempDir folder;
    EnvironmentSetting gate{"KAVO_WAIT_GATE", folder.file("gate")};
};

bool readable(int fd) {
    const kavo::test::StopSignal never;
    return kavo::test::waitReadable(fd, never, 0) == kavo::test::WaitResult::Ready;
}

// A raw client's hello with `key`, then a frame of each command enciphered with it.
bool greetAndSend(int fd, int64_t key, std::initializer_list<int16_t> commands) {
    uint8_t hello[9] = {10};
    for (int i = 0; i < 8; ++i)
        hello[1 + i] = uint8_t(uint64_t(key) >> (8 * (7 - i)));
    if (!kavo::test::sendAll(fd, hello, sizeof hello)) return false;
    const kavo::TEA tea(key);
    for (const int16_t command : commands) {
        const auto frame = kavo::encodeFrame(tea, Message(command));
        if (!kavo::test::sendAll(fd, frame.data(), frame.size())) return false;
    }
    return true;
}

// What a test that waits a fixed time instead of for the state does: three times the
// hold-back, then a look.
void waitAFixedTime() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

// Whether a promise was kept, looked at without waiting: the wait is lookUntil's, during which
// a held-back server reads and sends.
template <typename T> bool isReady(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

// Held back as the tests' portal is (scripts/slow): a request is recorded and answered half a
// second after it came, and the answer goes half a second later again, so that a test that
// looks a fixed time for either misses it.
TEST(TestHttpServer, HeldBackARequestIsRecordedLateAndItsAnswerSentLaterStill) {
    const EnvironmentSetting halfASecond("KAVO_PORTAL_HOLD_BACK", "0.5");
    TestHttpServer http;
    http.serveText("/late", "muon");
    const auto fd = request(http.port(), "/late");
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.2, [&] { return !http.requests().empty(); })) << "recorded as it came";
    ASSERT_TRUE(http.waitForRequests(1, kavo::test::kStateWait));
    const kavo::test::StopSignal never;
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.2, [&] {
        return kavo::test::waitReadable(fd.get(), never, 0) == kavo::test::WaitResult::Ready;
    })) << "answered as it was recorded";
    EXPECT_NE(kavo::test::readUntilClosed(fd.get()).find("\r\n\r\nmuon"), std::string::npos);
    EXPECT_EQ(http.requests().size(), 1u);
}

// Held back until a wait (scripts/slow): a test that waits a fixed time, however long, or
// looks away in a negative check, finds neither the request recorded nor its answer sent; a
// wait for each state gets it.
TEST(TestHttpServer, HeldBackUntilAWaitNothingMovesWhileATestWaitsAFixedTimeOrLooksAway) {
    const HeldBackUntilAWait heldBack;
    TestHttpServer http;
    http.serveText("/late", "muon");
    const auto fd = request(http.port(), "/late");
    waitAFixedTime();
    EXPECT_TRUE(http.requests().empty()) << "recorded while no test waited";
    EXPECT_TRUE(kavo::test::nothingComesWithin(1.5, [&] { return !http.requests().empty(); }))
        << "recorded while the test looked away";
    ASSERT_TRUE(http.waitForRequests(1, kavo::test::kStateWait));
    waitAFixedTime();
    EXPECT_FALSE(readable(fd.get())) << "answered while no test waited";
    EXPECT_NE(kavo::test::readUntilClosed(fd.get()).find("\r\n\r\nmuon"), std::string::npos);
}

// Held back, a client that sends and leaves is gone for the portal only once what it sent is
// recorded and handled: a test that waits for the end (the client fixture's tear-down) and
// then clears the record must not find the last messages of its client in the next test's.
TEST(TestPortal, HeldBackAClientIsGoneOnlyOnceWhatItSentBeforeItsEndIsRecordedAndHandled) {
    const EnvironmentSetting halfASecond("KAVO_PORTAL_HOLD_BACK", "0.5");
    std::atomic<int> handled{0};
    TestPortal portal;
    portal.onCommand(2800, [&](Message&, TestPortal::Reply&) { ++handled; });
    {
        auto fd = kavo::test::connectToLoopback(portal.port());
        ASSERT_TRUE(fd.valid());
        ASSERT_TRUE(greetAndSend(fd.get(), 0x0102030405060708, {1, 2800}));
        ASSERT_TRUE(portal.waitForConnections(1, kavo::test::kStateWait));
    } // the client ends its connection right after its last message
    ASSERT_TRUE(portal.waitForClientGone(kavo::test::kStateWait));
    EXPECT_FALSE(portal.isClientConnected());
    EXPECT_EQ(portal.messages(1).size(), 1u);
    EXPECT_EQ(portal.messages(2800).size(), 1u) << "the last message before the end is recorded";
    EXPECT_EQ(handled.load(), 1);
    portal.clearMessages();
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.5, [&] { return !portal.messages().empty(); }))
        << "nothing of the ended connection comes after the end";

    // A second client is served as the first was, and its end waits for its own messages.
    auto again = kavo::test::connectToLoopback(portal.port());
    ASSERT_TRUE(again.valid());
    ASSERT_TRUE(greetAndSend(again.get(), 9, {2800}));
    ASSERT_TRUE(portal.waitForConnections(2, kavo::test::kStateWait));
    again = {};
    ASSERT_TRUE(portal.waitForClientGone(kavo::test::kStateWait));
    EXPECT_EQ(portal.messages(2800).size(), 1u);
    EXPECT_EQ(handled.load(), 2);
}

// The same for the tests' portal: a request is read, and its answer sent, only while a test
// waits for a state.
TEST(TestPortal, HeldBackUntilAWaitNothingMovesWhileATestWaitsAFixedTime) {
    const HeldBackUntilAWait heldBack;
    TestPortal portal;
    portal.onCommand(2800, [](Message&, TestPortal::Reply& reply) { reply.send(Message(2801)); });
    auto fd = kavo::test::connectToLoopback(portal.port());
    ASSERT_TRUE(fd.valid());
    ASSERT_TRUE(greetAndSend(fd.get(), 0x0102030405060708, {2800}));
    waitAFixedTime();
    EXPECT_TRUE(portal.messages().empty()) << "read while no test waited";
    ASSERT_TRUE(portal.waitFor(2800, kavo::test::kStateWait));
    waitAFixedTime();
    EXPECT_FALSE(readable(fd.get())) << "answered while no test waited";
    EXPECT_TRUE(kavo::test::lookUntil([&] { return readable(fd.get()); })) << "no answer while the test waited";
}

// A fixture's handlers hold the fixture: the portal, which outlives it, must not run one
// after it went, nor be in the middle of one when it goes.
TEST(TestPortal, DroppingHandlersWaitsForTheRunningCallAndLaterRequestsFindNone) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    std::atomic<bool> finished{false};
    std::promise<void> eightAnswered;
    TestPortal portal; // after what its handlers use: its thread ends before they go
    portal.onCommand(7, [&](Message&, TestPortal::Reply&) {
        if (++calls > 1) return;
        entered.set_value();
        released.wait();
        finished = true;
    });

    auto fd = kavo::test::connectToLoopback(portal.port());
    ASSERT_TRUE(fd.valid());
    const uint8_t hello[9] = {10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    ASSERT_TRUE(kavo::test::sendAll(fd.get(), hello, sizeof hello));
    const kavo::TEA tea(0x0102030405060708);
    auto send = [&](int16_t command) {
        const auto frame = kavo::encodeFrame(tea, Message(command));
        return kavo::test::sendAll(fd.get(), frame.data(), frame.size());
    };
    ASSERT_TRUE(send(7));
    auto inHandler = entered.get_future();
    ASSERT_TRUE(kavo::test::lookUntil([&] { return isReady(inHandler); }));

    std::atomic<bool> finishedWhenDropReturned{false};
    auto drop = std::async(std::launch::async, [&] {
        const bool idle = portal.dropHandlers(kavo::test::kStateWait);
        finishedWhenDropReturned = finished.load();
        return idle;
    });
    // The handler goes on only once the drop has begun (its handler is no longer set).
    EXPECT_TRUE(kavo::test::lookUntil([&] { return !portal.handlerOf(7); }));
    release.set_value();
    EXPECT_TRUE(drop.get());
    EXPECT_TRUE(finishedWhenDropReturned.load());

    // Requests are served in order: once the new handler of 8 runs, the second 7 was read.
    portal.onCommand(8, [&](Message&, TestPortal::Reply&) { eightAnswered.set_value(); });
    ASSERT_TRUE(send(7));
    ASSERT_TRUE(send(8));
    const auto answered = eightAnswered.get_future();
    ASSERT_TRUE(kavo::test::lookUntil([&] { return isReady(answered); }));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(portal.messages(7).size(), 2u);
}
