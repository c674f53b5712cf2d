// How the portal stub serves many connections: a reply of two messages comes at once,
// a burst of sign-ins is answered, a connection beyond the cap on sessions is closed
// while the others are served, and a stub stopped under traffic ends every session
// cleanly.
#include "tests/e2e/StubWire.h"
#include "tests/support/StateWaits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kavo::test {
namespace {

// A lottery ticket is answered with two messages, its answer and the balance. When the
// second waits for the client's delayed acknowledgement of the first, it comes some 40 ms
// after it, far later than the first came after the request; sent at once, the two come
// together. The middle one of forty tickets bought one after another over one connection
// tells, whatever the load, for the load stretches the request's way as much.
TEST(StubSessions, AReplyOfTwoMessagesComesWithoutWaitingForTheClientsAcknowledgement) {
    StubProcess stub;
    ASSERT_TRUE(stub.ready());
    StubPerson person(stub.port());
    ASSERT_GT(person.signIn("nhanh"), 0);
    std::vector<double> answers, balances; // after the request, after the answer
    for (int ticket = 0; ticket < 40; ++ticket) {
        const auto sent = std::chrono::steady_clock::now();
        person.send(1403, Bytes().int32(42).int32(100).data());
        ASSERT_TRUE(person.next(1403)) << "ticket " << ticket;
        const auto answered = std::chrono::steady_clock::now();
        ASSERT_TRUE(person.next(17)) << "ticket " << ticket;
        answers.push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
        balances.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - answered).count());
    }
    std::nth_element(answers.begin(), answers.begin() + 20, answers.end());
    std::nth_element(balances.begin(), balances.begin() + 20, balances.end());
    EXPECT_LT(balances[20], answers[20]) << "ms, the middle ticket's balance after its answer, against the answer "
                                            "after the request";
}

// Twice as many clients as a listen backlog of 16 would hold connect at one moment while
// the stub accepts none (it is stopped meanwhile): the system completes every connection by
// itself, so that none waits a second for its first packet to be sent again; and every
// one's sign-in, sent before the stub goes on, is answered.
TEST(StubSessions, EveryOneOfABurstOfClientsIsConnectedAtOnceAndAnswered) {
    // Each session is a process of its own, started as its connection is taken, and the
    // first answer comes only once most of them have started: in the sanitizer build 32
    // clients take some 23 s of processor time; 64, each after a bare connection of its
    // own, took 88 s and ran out of the bound beside other tests.
    constexpr int kClients = 32;
    StubProcess stub;
    ASSERT_TRUE(stub.ready());
    ASSERT_EQ(::kill(stub.pid(), SIGSTOP), 0);
    struct Continued { // however the test leaves this part
        explicit Continued(pid_t stopped) : pid(stopped) {}
        ~Continued() { ::kill(pid, SIGCONT); }
        pid_t pid;
    };
    auto stopped = std::make_unique<Continued>(stub.pid());
    std::vector<std::unique_ptr<StubPerson>> people;
    for (int i = 0; i < kClients; ++i)
        people.push_back(std::make_unique<StubPerson>(stub.port()));
    // A connection the system did not complete is tried again a second later and, with
    // the stub stopped, never completes: the bound is for that.
    const auto connected = [&] {
        int count = 0;
        for (const auto& person : people)
            count += person->listener().count(RecordingListener::Event::ConnectionOK);
        return count;
    };
    (void)lookUntil([&] { return connected() == kClients; });
    EXPECT_EQ(connected(), kClients) << "connections completed while the stub accepted none";
    for (int i = 0; i < kClients; ++i)
        people[i]->send(1, signInBody("loat" + std::to_string(i)));
    stopped.reset();
    // On a loaded machine the last answers come long after the first: the bound is on each
    // answer after the one before, not on all of them. One that never comes ends the look.
    int answered = 0;
    for (auto& person : people) {
        if (!person->next(3, -1, kStateWait).has_value()) break;
        ++answered;
    }
    EXPECT_EQ(answered, kClients) << "sign-ins answered, each within the bound after the one before";
}

// With two sessions at most, a third connection is closed; the two signed in are still
// served, and once one of them leaves a new client is served again.
TEST(StubSessions, AConnectionBeyondTheCapIsClosedAndTheOthersAreServed) {
    StubProcess stub({"--max-sessions", "2"});
    ASSERT_TRUE(stub.ready());
    auto first = std::make_unique<StubPerson>(stub.port());
    StubPerson second(stub.port());
    ASSERT_GT(first->signIn("mot"), 0);
    ASSERT_GT(second.signIn("hai"), 0);
    StubPerson third(stub.port());
    EXPECT_TRUE(third.dropped(kStateWait)) << "the third connection is closed";
    second.send(1400, {});
    EXPECT_TRUE(second.next(1400)) << "a session is still served";
    first.reset();
    // The session of the one who left ends within a moment; until then a newcomer is closed.
    bool servedAgain = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!servedAgain && std::chrono::steady_clock::now() < deadline) {
        StubPerson newcomer(stub.port());
        newcomer.send(1, signInBody("ba"));
        // Answered or closed, whichever comes.
        const auto answeredOrClosed = [&] {
            const auto all = newcomer.listener().messages();
            return newcomer.listener().ends() > 0 ||
                   std::any_of(all.begin(), all.end(), [](const auto& message) { return message.commandId == 3; });
        };
        ASSERT_TRUE(platform::RunLoop::main().runUntil(answeredOrClosed, kStateWait));
        servedAgain = newcomer.next(3, -1, 0).has_value();
    }
    EXPECT_TRUE(servedAgain) << "a new client is served once a session ended";
}

// The lines of a sanitizer's report in a log (none in a build without sanitizers).
std::vector<std::string> sanitizerReports(const std::string& log) {
    std::vector<std::string> reports;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("runtime error:") != std::string::npos || line.find("Sanitizer") != std::string::npos)
            reports.push_back(line);
    return reports;
}

// SIGTERM to the stub while every client is in the middle of requests (as scripts/run
// stops it when the client quits): each session stops reading before its parts go, so no
// request is answered by a part already gone. In the sanitizer build a handler run on a
// destroyed part is a report in the log of the stub and its sessions; none is there.
TEST(StubSessions, AStubStoppedWhileItsClientsAreMidRequestEndsEverySessionCleanly) {
    TestFolder folder;
    const std::string log = folder.path + "/stub.log";
    StubProcess stub({}, {}, log);
    ASSERT_TRUE(stub.ready());
    std::vector<std::unique_ptr<StubPerson>> people;
    for (int i = 0; i < 8; ++i) {
        people.push_back(std::make_unique<StubPerson>(stub.port()));
        ASSERT_GT(people.back()->signIn("dung" + std::to_string(i)), 0);
    }
    // Requests that every part of a session answers: the lobby, a table's join, the
    // profile, the rankings, the shop, the lottery and the mail.
    const std::vector<std::pair<int16_t, ByteVector>> requests = {{61, {3}},
                                                                  {8, Bytes().byte(1).byte(1).utf("").data()},
                                                                  {1005, Bytes().int32(201).data()},
                                                                  {31, {0}},
                                                                  {101, {21, 0}},
                                                                  {1400, {}},
                                                                  {104, {5}},
                                                                  {2700, Bytes().int64(-1).data()},
                                                                  {72, {11}},
                                                                  {61, {5}},
                                                                  {1900, Bytes().byte(1).byte(1).utf("").data()}};
    std::atomic<bool> sending{true};
    std::vector<std::thread> senders;
    for (auto& person : people)
        senders.emplace_back([&, client = person.get()] {
            for (size_t n = 0; sending; ++n) {
                client->send(requests[n % requests.size()].first, requests[n % requests.size()].second);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    // Every session has answered while the others send.
    for (auto& person : people)
        EXPECT_TRUE(person->next(2700)) << "a session answers under traffic";
    stub.stop();
    sending = false;
    for (auto& sender : senders)
        sender.join();
    people.clear();
    std::ifstream file(log);
    std::stringstream written;
    written << file.rdbuf();
    ASSERT_NE(written.str().find("portal-stub: stopping"), std::string::npos) << "the stub's log was read";
    EXPECT_EQ(sanitizerReports(written.str()), std::vector<std::string>{});
}

} // namespace
} // namespace kavo::test
