/*
 * Supports the shop tests. ShopFixture builds on ClientFixture and resets, around each test, the
 * shop and card top-up views, the waiting gifts, the payment queue, the SMS composer and the
 * device facts. signIn drives the client through its login script. Tests then answer the client's
 * requests with reply, which sends a portal message and runs the main loop until a condition
 * holds. They read what the client sent with waitFor and bodies. The builder methods write server
 * messages as byte bodies, and pressAlertButton taps a button on the frontmost alert.
 */
#include "tests/account/ShopTestSupport.h"

#include "account/ShopView.h"
#include "account/TopupZelByCardView.h"
#include "account/WaitingGifts.h"
#include "app/Resources.h"
#include "app/UIController.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/Device.h"
#include "platform/services/PaymentQueue.h"
#include "platform/services/SmsComposer.h"
#include "platform/ui/AlertView.h"
#include "tests/support/Bytes.h"

namespace kavo::test {

void ShopFixture::SetUp() {
    ClientFixture::SetUp();
    ShopView::getInstance()->resetForTesting();
    TopupZelByCardView::getInstance()->removeFromSuperview();
    WaitingGifts::forget();
    platform::PaymentQueue::defaultQueue().resetForTesting();
    // Every test starts with the store answering that a purchase went through; a test that needs
    // another outcome sets it after SetUp.
    platform::PaymentQueue::setOutcome(platform::StoreOutcome::Purchased);
    platform::SmsComposer::setTestResult(std::nullopt);
    platform::SmsComposer::clearRecord();
    // Fixed device facts, so any code that reads the model or system version sees the same values
    // on every run.
    platform::DeviceFacts facts;
    facts.model = "iPhone";
    facts.systemVersion = "6.1";
    platform::Device::setForTesting(facts);
}

void ShopFixture::TearDown() {
    // Queued payments, a chosen SMS result and the test device are cleared again here, so nothing
    // a test set reaches the next one.
    platform::PaymentQueue::defaultQueue().resetForTesting();
    platform::SmsComposer::setTestResult(std::nullopt);
    platform::Device::resetForTesting();
    ShopView::getInstance()->resetForTesting();
    // A top-up channel the test picked names the purchase for the rest of the run.
    Resources::getInstance().setCurrentPurchaseName("");
    // The base fixture is torn down last, after the shop-specific state it sits under has been
    // cleared.
    ClientFixture::TearDown();
}

void ShopFixture::signIn(bool keepRecord) {
    launch();
    // The script opens the login screen, signs in as "an" with "bimat", waits for the server name
    // to appear and taps it, then ends on GameView. Steps are separated by newlines.
    auto result = drive("screen LoginView\nadvance 0.1\ntap id=btnSignIn_Clicked\ntype id=txfUsername an\n"
                        "type id=txfPassword bimat\ntap id=btnSignIn\nwait text=" +
                        std::string(ClientWorld::kServerName) + "\ntap text=" + ClientWorld::kServerName +
                        "\nscreen GameView\nadvance 0.5\n");
    ASSERT_TRUE(result.ok) << result.message << "\n" << log();
    // With keepRecord the portal keeps the sign-in's own requests, so a test can inspect them.
    if (keepRecord) return;
    // The sign-in's last requests reach the portal before its record starts again.
    ASSERT_TRUE(portalCaughtUp());
    // Cleared so that later waitFor and bodies calls count only what the client sends after
    // signing in.
    portal().clearMessages();
}

// Each stage must pass before the next runs: the portal sends, the client reads, and then the main
// loop runs until `done` or kStateWait. A failed ASSERT returns from this method at once.
// runPosted then runs the work the reply posted.
void ShopFixture::reply(const Message& message, const std::function<bool()>& done) {
    ASSERT_TRUE(portal().sendToClient(message));
    ASSERT_TRUE(clientCaughtUp()) << "reply " << message.commandId() << " not read";
    EXPECT_TRUE(platform::RunLoop::main().runUntil(done, kStateWait)) << "reply " << message.commandId() << " not seen";
    runPosted();
}

// True once the portal holds at least `count` messages of `command`, so count 2 waits for the
// second one. False if `timeout` runs out first.
bool ShopFixture::waitFor(int16_t command, size_t count, double timeout) {
    return platform::RunLoop::main().runUntil([&] { return portal().messages(command).size() >= count; }, timeout);
}

// Copies the bodies in the order the portal's record lists them; the result is empty when no
// message of that command arrived.
std::vector<std::vector<uint8_t>> ShopFixture::bodies(int16_t command) const {
    std::vector<std::vector<uint8_t>> all;
    for (const auto& message : ClientWorld::get().portal().messages(command))
        all.push_back(message.body);
    return all;
}

int64_t ShopFixture::myMoney() {
    auto me = UIController::myInfo();
    // -1 when there is no own info yet, so a test can tell that case from a balance of zero.
    return me ? me->money() : -1;
}

// Message 44 with six channel rows. Each row is a type byte, a sub-id byte only when one is given,
// then three UTF strings.
Message ShopFixture::channelList() {
    Message list(44);
    auto row = [&list](int8_t type, int8_t subId, const std::string& info, const std::string& content,
                       const std::string& to) {
        list.writeByte(type);
        // A sub id of -1 writes no byte. For example, the SMS row (type 0) has no sub-id byte,
        // while the two card rows (type 2) carry 1 and 2.
        if (subId >= 0) list.writeByte(subId);
        list.writeUTF(info);
        list.writeUTF(content);
        list.writeUTF(to);
    };
    row(0, -1, "Nap SMS", "KAVO NAP ", "8777");
    row(2, 1, "Thẻ gate", "", "");
    row(2, 2, "Thẻ viettel", "", "");
    row(5, -1, "Goi 20000", "vn.kavo.online.zel20", "");
    row(5, -1, "Goi 50000", "vn.kavo.online.zel50", "");
    row(8, 5, "The uu dai", "", "");
    return list;
}

Message ShopFixture::itemPage(const std::vector<std::pair<int32_t, int32_t>>& idsAndPrices) {
    Bytes page;
    // Message 101 starts with a byte and an int32. Each item then follows as id, the name "Item
    // <id>", price, an empty string and false.
    page.byte(21).int32(3);
    for (const auto& [id, price] : idsAndPrices) {
        page.int32(id).utf("Item " + std::to_string(id)).int32(price).utf("").boolean(false);
    }
    return page.message(101);
}

Message ShopFixture::avatarPage(const std::vector<std::pair<int32_t, int32_t>>& idsAndPrices) {
    Bytes page;
    // Message 1203 starts with an int32. Each avatar then follows as id, the name "Avatar <id>",
    // price and an int32 of 30.
    page.int32(3);
    for (const auto& [id, price] : idsAndPrices) {
        page.int32(id).utf("Avatar " + std::to_string(id)).int32(price).int32(30);
    }
    return page.message(1203);
}

Message ShopFixture::purchaseAnswer(int8_t status, const std::string& message, const std::string& receipt,
                                    int64_t money) {
    Bytes answer;
    // Message 71 is a leading byte 5, then the status byte, two UTF strings and the balance as an
    // int64.
    answer.byte(5).byte(status).utf(message).utf(receipt).int64(money);
    return answer.message(71);
}

std::vector<uint8_t> ShopFixture::utf(const std::string& text) {
    // Writes a two-byte big-endian length followed by the raw bytes, for example "ab" gives 00 02
    // 61 62. The length counts UTF-8 bytes, not letters, so "Thẻ" gives a length of 5.
    std::vector<uint8_t> bytes{uint8_t(text.size() >> 8), uint8_t(text.size() & 0xFF)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

} // namespace kavo::test

namespace kavo::test {

// Takes the last of the visible alerts as the one in front and sends its button the event a tap
// sends. If no button exists at that index, the alert's button count, message and visibility go
// into the failure message.
void pressAlertButton(int index) {
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    auto button = alerts.back()->buttonAtIndex(index);
    ASSERT_NE(button, nullptr) << alerts.size() << " alerts, the last with " << alerts.back()->numberOfButtons()
                               << " buttons: " << alerts.back()->message() << " shown " << alerts.back()->isVisible();
    button->sendActions(platform::ui::ControlEvent::TouchUpInside);
}

} // namespace kavo::test
