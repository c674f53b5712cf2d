/*
 * Tests the platform services that take the place of phone features: text messages, opening
 * addresses, pasteboards, system accounts, the advertising identifier and local notifications.
 * Each service records what was asked of it in a static record that tests read back and clear.
 * Fixtures clear that record before and after each test so no test sees another's entries. Answers
 * that services deliver through callbacks are posted to the main run loop. runPosted drains them,
 * so tests can check that a callback does not arrive inline. The last test reaches the URL opener
 * through the application after installPlatformServices.
 */
#include "ServicesTestSupport.h"
#include "platform/services/AccountStore.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/SmsComposer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class SmsTest : public services_test::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        SmsComposer::clearRecord();
    }
    // The chosen test result is reset to none before the record is cleared, so later tests start
    // in the cannot-send state.
    void TearDown() override {
        SmsComposer::setTestResult(std::nullopt);
        SmsComposer::clearRecord();
        MainLoopTest::TearDown();
    }
};

// With no test result chosen, sending is unavailable. The request is still recorded with its
// recipients and body, and Failed arrives only once the posted work runs.
TEST_F(SmsTest, ThisMachineCannotSendSoAComposerReportsFailedOnTheRunLoop) {
    EXPECT_FALSE(SmsComposer::canSendText());
    std::optional<SmsResult> result;
    SmsComposer::present({"8077"}, "KAVO DK an", [&](SmsResult r) { result = r; });
    EXPECT_FALSE(result) << "the result must not arrive inline";
    runPosted();
    EXPECT_EQ(result, SmsResult::Failed);
    ASSERT_EQ(SmsComposer::requests().size(), 1u);
    EXPECT_EQ(SmsComposer::requests()[0].recipients, std::vector<std::string>{"8077"});
    EXPECT_EQ(SmsComposer::requests()[0].body, "KAVO DK an");
}

TEST_F(SmsTest, TheTestChoosesSentOrCancelled) {
    std::vector<SmsResult> results;
    SmsComposer::setTestResult(SmsResult::Sent);
    EXPECT_TRUE(SmsComposer::canSendText());
    SmsComposer::present({"8177", "8277"}, "nap", [&](SmsResult r) { results.push_back(r); });
    // Changing the chosen result after the first present does not alter that first answer: the
    // results come back Sent, then Cancelled. Each request keeps the result that was chosen when
    // it was presented.
    SmsComposer::setTestResult(SmsResult::Cancelled);
    SmsComposer::present({"8077"}, "quen mk", [&](SmsResult r) { results.push_back(r); });
    runPosted();
    EXPECT_EQ(results, (std::vector<SmsResult>{SmsResult::Sent, SmsResult::Cancelled}));
    EXPECT_EQ(SmsComposer::requests().size(), 2u);
}

class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::clearRecord();
        // The launcher records each address and reports browserPresent_. It captures this, so
        // TearDown must remove it before the fixture is destroyed.
        UrlOpener::setBrowserLauncher([this](const std::string& url) {
            launched_.push_back(url);
            return browserPresent_;
        });
    }
    void TearDown() override {
        UrlOpener::setBrowserLauncher(nullptr);
        UrlOpener::clearRecord();
    }

    std::vector<std::string> launched_;
    bool browserPresent_ = true;
};

TEST_F(UrlTest, DiallingIsRefused) {
    // tel and telprompt addresses are refused in any letter case and never reach the launcher.
    // Only the three openURL calls are recorded, each with opened false, so canOpenURL adds no
    // entry.
    EXPECT_FALSE(UrlOpener::canOpenURL("telprompt:19001234"));
    EXPECT_FALSE(UrlOpener::openURL("telprompt:19001234"));
    EXPECT_FALSE(UrlOpener::openURL("tel:19001234"));
    EXPECT_FALSE(UrlOpener::openURL("TEL:19001234"));
    EXPECT_TRUE(launched_.empty());
    ASSERT_EQ(UrlOpener::opened().size(), 3u);
    EXPECT_EQ(UrlOpener::opened()[0].url, "telprompt:19001234");
    EXPECT_FALSE(UrlOpener::opened()[0].opened);
}

TEST_F(UrlTest, WebPagesGoToTheBrowserOrWithoutOneAreLoggedAndCountAsOpened) {
    EXPECT_TRUE(UrlOpener::canOpenURL("https://example.test/su-kien"));
    EXPECT_TRUE(UrlOpener::openURL("https://example.test/su-kien"));
    EXPECT_EQ(launched_, std::vector<std::string>{"https://example.test/su-kien"});
    EXPECT_TRUE(UrlOpener::opened().at(0).handedToBrowser);
    // With the launcher reporting no browser, a web address is still reported and recorded as
    // opened, but not as handed to the browser.
    browserPresent_ = false;
    EXPECT_TRUE(UrlOpener::openURL("http://example.test/"));
    EXPECT_TRUE(UrlOpener::opened().at(1).opened);
    EXPECT_FALSE(UrlOpener::opened().at(1).handedToBrowser);
}

TEST_F(UrlTest, OtherSchemesAndBrokenAddressesCannotBeOpened) {
    // None of these reaches the launcher: an sms address, text with no scheme, a scheme with
    // nothing after it, and an empty string.
    EXPECT_FALSE(UrlOpener::openURL("sms:8077"));
    EXPECT_FALSE(UrlOpener::openURL("no scheme at all"));
    EXPECT_FALSE(UrlOpener::openURL("http:"));
    EXPECT_FALSE(UrlOpener::openURL(""));
    EXPECT_TRUE(launched_.empty());
}

TEST(Pasteboard, GeneralAndNamedBoardsKeepTheirOwnText) {
    Pasteboard::general().setString("KAVO DK an 123");
    Pasteboard::named("game").setString("Tiến lên");
    EXPECT_EQ(Pasteboard::general().string(), "KAVO DK an 123");
    EXPECT_EQ(Pasteboard::named("game").string(), "Tiến lên");
    // named returns the same object for the same name each time.
    EXPECT_EQ(&Pasteboard::named("game"), &Pasteboard::named("game"));
    Pasteboard::named("game").clear();
    EXPECT_FALSE(Pasteboard::named("game").hasString());
    EXPECT_TRUE(Pasteboard::general().hasString());
    // No fixture resets pasteboards, so the test clears the general board itself.
    Pasteboard::general().clear();
}

class SystemAccountsTest : public services_test::MainLoopTest {};

TEST_F(SystemAccountsTest, NoAccountsAndAccessIsRefused) {
    // Access is refused through a posted callback, not inline. The advertising identifier is empty
    // and tracking is off.
    EXPECT_TRUE(AccountStore::accountsOfType("socialnet").empty());
    std::optional<bool> granted;
    AccountStore::requestAccess("socialnet", [&](bool ok, std::string) { granted = ok; });
    EXPECT_FALSE(granted);
    runPosted();
    EXPECT_EQ(granted, false);
    EXPECT_EQ(AdvertisingId::identifier(), "");
    EXPECT_FALSE(AdvertisingId::isTrackingEnabled());
}

TEST(LocalNotifications, ScheduledRemindersAreKeptUntilCancelled) {
    // This test has no fixture, so it cancels everything first to start from an empty schedule.
    LocalNotifications::cancelAll();
    LocalNotification reminder;
    reminder.body = "Kavo Online goi loi chao den ban!";
    reminder.badgeNumber = 1;
    reminder.repeatInterval = RepeatInterval::Weekday;
    reminder.userInfo["someKey"] = "someValue";
    LocalNotifications::schedule(reminder);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::scheduled()[0].userInfo.at("someKey"), "someValue");
    LocalNotifications::cancelAll();
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
}

} // namespace

namespace {

TEST_F(UrlTest, TheApplicationOpensAddressesThroughTheServices) {
    // After installPlatformServices, the application's openURL goes through the URL opener. The
    // refused tel address and the launched page make up the two records.
    installPlatformServices();
    EXPECT_FALSE(ui::Application::shared().openURL("telprompt:19001234"));
    EXPECT_TRUE(ui::Application::shared().openURL("https://example.test/huong-dan"));
    EXPECT_EQ(launched_, std::vector<std::string>{"https://example.test/huong-dan"});
    EXPECT_EQ(UrlOpener::opened().size(), 2u);
}

} // namespace
