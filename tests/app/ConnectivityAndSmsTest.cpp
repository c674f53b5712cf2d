/*
 * Tests the network probe Util::connectedToInternetAt and how SMSDelegate handles a finished
 * message composer. probed runs each probe on a thread of its own, because the test HTTP server
 * answers only while the test waits. A successful probe opens nothing. A failed one queues a
 * notice that shows only once the main run loop runs its pending work. The SmsFinished fixture
 * stores a remembered account in the user defaults and records each message SMSDelegate reports as
 * sent. The tests use it to check which modes and results keep the account and which ones report.
 */
#include "app/Resources.h"
#include "app/SMSDelegate.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/RunLoop.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/client/OpenDialog.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace kavo {
namespace {

using platform::SmsResult;

// The probe asked on a thread of its own and waited for: it waits for the server's answer, which
// a held-back server sends only while the test waits for a state.
bool probed(const std::string& url) {
    // lookUntil polls the future without blocking it; get then returns the probe's answer, or
    // false if the probe failed.
    auto probe = std::async(std::launch::async, [url] { return Util::connectedToInternetAt(url); });
    EXPECT_TRUE(test::lookUntil([&] { return probe.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        << "the probe of " << url << " did not end";
    return probe.get();
}

TEST(Connectivity, TheServerListAddressAnsweringMeansTheNetworkIsThere) {
    test::AppEnvironment env;
    test::TestHttpServer web;
    web.serveText("/servers.txt", "Kavo Local|127.0.0.1:12346");
    EXPECT_TRUE(probed(web.url("/servers.txt")));
    // Pending work runs before the check, so a notice the probe had posted would already be open
    // here.
    platform::RunLoop::main().runPending();
    EXPECT_EQ(UIController::currentDialog(), nullptr) << "nothing is told";
    // Shows that the probe really reached the server and did not return true without asking.
    EXPECT_TRUE(web.waitForRequests(1, test::kStateWait));
}

TEST(Connectivity, AnAddressThatFailsTellsThePlayerInANoticeOfItsOwn) {
    test::AppEnvironment env;
    Resources::getInstance().loadLanguage();
    // This server is destroyed at the end of the block, so its address has no listener left and
    // the connection fails. The same loop also tries a server answering 500 and an empty address.
    std::string address;
    {
        test::TestHttpServer gone;
        address = gone.url("/servers.txt");
    }
    test::TestHttpServer web;
    web.answerStatus(500);
    for (const std::string& url : {address, web.url("/servers.txt"), std::string()}) {
        EXPECT_FALSE(probed(url)) << url;
        EXPECT_EQ(UIController::currentDialog(), nullptr) << "the notice opens on the main thread, later";
        platform::RunLoop::main().runPending();
        auto dialog = UIController::currentDialog();
        ASSERT_TRUE(dialog) << url;
        EXPECT_EQ(dialog->message(), Resources::getInstance().textWithKey("KAVO_connectFail"));
        EXPECT_FALSE(dialog->message().empty());
        EXPECT_EQ(dialog->numberOfButtons(), 1);
        EXPECT_EQ(test::openDialogCode(), UIController::kActionNone);
        // Closing the notice lets the next address start from no dialog, as the check above each
        // runPending expects.
        UIController::closeDialog();
    }
}

class SmsFinished : public ::testing::Test {
protected:
    // The constructor body runs after env_ is built, so these entries go into the test's own empty
    // defaults. They store the account "an" under "uname" and "secret" under "password".
    SmsFinished() {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setString("an", "uname");
        defaults.setString("secret", "password");
        SMSDelegate::setSentReporter(
            [this](const std::string& body, const std::string& to) { reports_.push_back(body + " -> " + to); });
    }
    // The reporter captures this fixture, so it is removed before the fixture goes away.
    ~SmsFinished() override { SMSDelegate::setSentReporter(nullptr); }
    std::string stored(const char* key) { return platform::UserDefaults::standard().stringForKey(key); }

    test::AppEnvironment env_;
    std::vector<std::string> reports_;
};

TEST_F(SmsFinished, ARegistrationMessageNotSentKeepsTheRememberedAccount) {
    // Neither a cancelled nor a failed registration message may touch the stored name or password.
    for (SmsResult result : {SmsResult::Cancelled, SmsResult::Failed}) {
        SMSDelegate(SMSDelegate::kModeRegistration).messageComposeDidFinish(result, "DK moi", "8077");
        EXPECT_EQ(stored("uname"), "an");
        EXPECT_EQ(stored("password"), "secret");
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SmsFinished, ACancelledRequestKeepsTheAccount) {
    SMSDelegate(SMSDelegate::kModeRequest).messageComposeDidFinish(SmsResult::Cancelled, "MK an", "8077");
    EXPECT_EQ(stored("uname"), "an");
    EXPECT_EQ(stored("password"), "secret");
}

TEST_F(SmsFinished, OnlyAnOrdinarySentMessageIsReportedToTheServer) {
    SMSDelegate(SMSDelegate::kModeRegistration).messageComposeDidFinish(SmsResult::Sent, "DK an", "8077");
    SMSDelegate(SMSDelegate::kModeRequest).messageComposeDidFinish(SmsResult::Sent, "MK an", "8077");
    // Mode 2, unlike the registration and request modes, reports a sent message as "body -> to".
    // Its failed send adds no report, so exactly one entry is expected.
    SMSDelegate(2).messageComposeDidFinish(SmsResult::Sent, "NAP an", "8777");
    SMSDelegate(2).messageComposeDidFinish(SmsResult::Failed, "NAP an", "8777");
    EXPECT_EQ(reports_, std::vector<std::string>{"NAP an -> 8777"});
    EXPECT_EQ(stored("uname"), "an");
}

TEST_F(SmsFinished, ThePlayerIsToldHowItWentInAPlainNotice) {
    // The text key depends on both the result and the mode. For Sent, mode 1 gives the
    // registration text, mode 0 the request text, and any other mode, such as 7, the general one.
    EXPECT_STREQ(SMSDelegate::resultTextKey(SmsResult::Cancelled, 1), "KAVO_cancelSendMessage");
    EXPECT_STREQ(SMSDelegate::resultTextKey(SmsResult::Failed, 0), "KAVO_cantSendMessage");
    EXPECT_STREQ(SMSDelegate::resultTextKey(SmsResult::Sent, 1), "KAVO_sendMessageRegistrySuccess");
    EXPECT_STREQ(SMSDelegate::resultTextKey(SmsResult::Sent, 0), "KAVO_requestSendMessageSuccess");
    EXPECT_STREQ(SMSDelegate::resultTextKey(SmsResult::Sent, 7), "KAVO_sendMessageSuccess");

    // The notice is posted rather than shown at once, so none is open until runPending.
    SMSDelegate(2).messageComposeDidFinish(SmsResult::Sent, "NAP an", "8777");
    EXPECT_EQ(UIController::currentDialog(), nullptr) << "the notice opens on the main thread, later";
    platform::RunLoop::main().runPending();
    ASSERT_TRUE(UIController::currentDialog());
    EXPECT_EQ(test::openDialogCode(), UIController::kActionNone);
    UIController::closeDialog();
}

} // namespace
} // namespace kavo
