// The shop road end to end: a signed-in player opens the shop from the game grid,
// tops up through the store and by card, buys an item and gives one to a friend,
// on the manual clock against the test portal, driven like a person.
#include "account/PendingReceipts.h"
#include "account/TopupZelByCardView.h"
#include "app/Resources.h"
#include "app/UIController.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/PaymentQueue.h"
#include "platform/ui/AlertView.h"
#include "tests/support/Bytes.h"
#include "tests/support/client/ClientTestSupport.h"

using namespace kavo;
using namespace kavo::test;

namespace {

// Each test gets a client whose portal answers the shop's commands, and a store that reports every
// purchase as bought, so the store top-up completes without a person at the payment sheet.
class ShopRoad : public ClientFixture {
protected:
    // The base fixture is set up first, because the handlers below are installed on its portal.
    void SetUp() override {
        ClientFixture::SetUp();
        platform::PaymentQueue::defaultQueue().resetForTesting();
        platform::PaymentQueue::setOutcome(platform::StoreOutcome::Purchased);
        installShopPortal();
    }
    void TearDown() override {
        platform::PaymentQueue::defaultQueue().resetForTesting();
        // A top-up channel the test picked names the purchase for the rest of the run.
        Resources::getInstance().setCurrentPurchaseName("");
        ClientFixture::TearDown();
    }

    // A portal that sells: channels, one page of items, a friend, purchases and top-ups.
    void installShopPortal() {
        // The two titles in this channel list are the texts the test's script waits for and taps:
        // the card channel and the store package.
        portal().onCommand(44, [](Message&, TestPortal::Reply& reply) {
            Bytes list;
            list.byte(2).byte(1).utf("Thẻ gate").utf("").utf("").byte(5).utf("Goi 20000 Zel");
            reply.send(44, list.utf("vn.kavo.online.zel20").utf(""));
        });
        // The request's first byte is echoed back. For sub 21 one item, Hoa hong at 3000, is sent
        // only when the client's next byte is 0. Any other sub gets 0 and 3000. That price is the
        // 3000 the test expects to drop at each step: from +70000 to +67000 on the purchase, and
        // to +64000 on the gift.
        portal().onCommand(101, [](Message& request, TestPortal::Reply& reply) {
            const int8_t sub = request.readByte();
            Bytes answer;
            answer.byte(sub);
            if (sub == 21) {
                answer.int32(1);
                if (request.readByte() == 0) {
                    answer.int32(101).utf("Hoa hong").int32(3000).utf("").boolean(false);
                }
            } else {
                answer.byte(0).int32(3000);
            }
            reply.send(101, answer);
        });
        portal().onCommand(1203, [](Message&, TestPortal::Reply& reply) { reply.send(1203, Bytes().int32(1)); });
        // Sub 5 answers with one friend, lan (7001), and sub 8 with its sub alone. Any other sub
        // returns before send, so the client gets no reply at all.
        portal().onCommand(104, [](Message& request, TestPortal::Reply& reply) {
            const int8_t sub = request.readByte();
            Bytes answer;
            answer.byte(sub);
            if (sub == 5) {
                answer.int32(7001).utf("lan").int64(500).int16(1).byte(0).utf("");
            } else if (sub != 8) {
                return;
            }
            reply.send(104, answer);
        });
        // Both answers carry the new balance, not the amount added. Type 5, the store receipt,
        // echoes the string the client sent and gives +20000. Any other type gives +70000, which
        // after the store's +20000 is a rise of 50000.
        portal().onCommand(71, [](Message& request, TestPortal::Reply& reply) {
            const int8_t type = request.readByte();
            Bytes answer;
            answer.byte(type).byte(1);
            if (type == 5) {
                answer.utf("Da nap 20000 Zel").utf(request.readUTF()).int64(ClientWorld::kPlayerMoney + 20000);
            } else {
                answer.utf("Da nap the").utf("").int64(ClientWorld::kPlayerMoney + 70000);
            }
            reply.send(71, answer);
        });
    }
    // The server name comes from ClientWorld, so the script taps whatever name the test world
    // lists and then expects the game grid.
    static std::string signInScript() {
        return std::string("screen LoginView\nadvance 0.1\ntap id=btnSignIn_Clicked\ntype id=txfUsername an\n"
                           "type id=txfPassword bimat\ntap id=btnSignIn\nwait text=") +
               ClientWorld::kServerName + "\ntap text=" + ClientWorld::kServerName + "\nscreen GameView\nadvance 0.5\n";
    }
    static int64_t money() { return UIController::myInfo()->money(); }
    // This spins the main run loop until the balance equals the value or the 30 runs out. It is
    // nodiscard so a caller cannot drop a wait that failed.
    [[nodiscard]] bool moneyBecomes(int64_t value) {
        return platform::RunLoop::main().runUntil([&] { return money() == value; }, 30);
    }
    // This acts on the last of the visible alerts. Its ASSERT returns only from this helper, so
    // the test goes on and fails at the balance check that follows.
    static void pressAlert(int index) {
        auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        alerts.back()->buttonAtIndex(index)->sendActions(platform::ui::ControlEvent::TouchUpInside);
    }
};

TEST_F(ShopRoad, APlayerTopsUpBuysAndGivesFromTheShop) {
    launch();
    ASSERT_TRUE(drives(signInScript() + "tap id=btnNapZel\nwait text=Goi 20000 Zel\ntap text=Goi 20000 Zel\n"));
    // The store answers, the receipt goes to the server, the server credits it.
    ASSERT_TRUE(moneyBecomes(ClientWorld::kPlayerMoney + 20000)) << log();
    ASSERT_TRUE(drives("wait text=Da nap 20000 Zel\ntap text=" + text("KAVO_OK") + "\n"));
    // After the server credited the store purchase, no receipt is left waiting to be sent again.
    EXPECT_TRUE(PendingReceipts::entries().empty());

    ASSERT_TRUE(drives("tap text=Thẻ gate\ntype id=txfSeriesNumber 123456\ntype id=txfPinCode 654321\n"
                       "tap id=btnTopup\nwait text=Da nap the\n"));
    // The balance is checked directly here, because the card answer is what moved it.
    EXPECT_EQ(money(), ClientWorld::kPlayerMoney + 70000);
    const auto& form = TopupZelByCardView::getInstance();
    // The two fields are joined, so one empty string means both fields were cleared.
    EXPECT_EQ(form->txfSeriesNumber()->text() + form->txfPinCode()->text(), "") << "a card is not kept once sent";
    UIController::closeDialog();
    // The dimming layer closes the form (the form's content covers its middle).
    TopupZelByCardView::getInstance()->hideThisView();

    ASSERT_TRUE(
        drives("tap id=btnVatPham\nwait id=tile10000\nadvance 0.5\ntap id=tile10000\nwait id=doCheckOut 30\ntap "
               "id=doCheckOut\n"));
    pressAlert(1);
    ASSERT_TRUE(moneyBecomes(ClientWorld::kPlayerMoney + 67000)) << "the item's payment is taken off";
    ASSERT_TRUE(drives("wait text=" + text("KAVO_buyItemOK") + "\ntap text=" + text("KAVO_OK") + "\n"));

    ASSERT_TRUE(drives("tap id=doPresent\ntap id=presentFriend0\n"));
    pressAlert(1);
    ASSERT_TRUE(moneyBecomes(ClientWorld::kPlayerMoney + 64000)) << "the gift's price is taken off";
    EXPECT_TRUE(drives("wait text=" + text("KAVO_PresentCompleted") + "\n"));
}

} // namespace
