// The Bai Cao road end to end: a signed-in client on the manual clock against the test
// portal, at a table of four, driven like a person through a hand.
#include "games/baicao/BaiCaoView.h"
#include "platform/ui/AlertView.h"
#include "table/registry/GameController.h"
#include "tests/e2e/StakeTableRoad.h"

#include <algorithm>

namespace kavo::test {
namespace {

// The game number that join passes for Bai Cao; the guest test at the end of this file passes it
// to playAHandAsAGuest as well.
constexpr int8_t kBaiCao = 11;

class BaiCaoRoad : public StakeTableRoad {
protected:
    // This is fetched again from GameController on every call, so a test never holds a view from
    // before a join or a new hand.
    std::shared_ptr<BaiCaoView> table() { return GameController::getBaiCaoView(); }
    // Me (the owner) and three ready players, or the places given.
    void sitAtAFullTable() { join(kBaiCao, {{kMe, "khach"}, {8, "an"}, {9, "binh"}, {10, "cuong"}}, kMe); }
    // The hand starts with my cards 5, 17 and 51.
    void start() { send(Bytes().byte(kRoom).byte(kBoard).byte(20).raw({5, 17, 51}).message(20)); }
    // This sends the start and then moves the clock 2 seconds. A full table of four deals 12
    // cards, one at once and then one every 0.15 s, so the last card lands at 11 × 0.15 = 1.65 s.
    // After 2 s the deal is over and the buttons are up.
    void dealt() {
        start();
        advance(2);
    }
    // This is the server's answer to a turn, command 21: the player's id, then one byte for each
    // of his three cards. A test can send it for me or for another seat.
    void turned(int32_t who, std::initializer_list<uint8_t> cards) {
        send(Bytes().byte(kRoom).byte(kBoard).int32(who).raw(cards).message(21));
    }
    // This is the card at `index` in my own hand, with 0 the leftmost; see the fanned places
    // checked below.
    std::shared_ptr<BCCardView> myCard(size_t index) { return myCardOf(table().get(), index); }
};

TEST_F(BaiCaoRoad, FourPlayersGetTwelveCardsAFifteenthApartAndThenThePeekAndShowAllButtons) {
    sitAtAFullTable();
    start();
    EXPECT_EQ(cardsOn(*table()), 1u) << "my third card flies at once";
    // Card `step` lands at (step − 1) × 0.15 s. The 0.149 s check proves it has not come a moment
    // early, and the 0.001 s after it proves it came on time. For step 2 that is 0.149 s with one
    // card, then 0.150 s with two.
    for (size_t step = 2; step <= 12; ++step) {
        advance(0.149);
        EXPECT_EQ(cardsOn(*table()), step - 1);
        advance(0.001);
        EXPECT_EQ(cardsOn(*table()), step);
    }
    // Both buttons show as soon as the twelfth card has landed, not after a further pause.
    EXPECT_FALSE(table()->btnFire()->isHidden());
    EXPECT_FALSE(table()->btnAutoSelected()->isHidden());
    EXPECT_FALSE(table()->dealer().isDealing());
    // Waiting after the deal adds no thirteenth card.
    advance(0.3);
    EXPECT_EQ(cardsOn(*table()), 12u);
    // My hand lies fanned at the bottom, the third card to the right.
    EXPECT_EQ(myCard(2)->center(), (platform::ui::Point{320, 277.5}));
    EXPECT_EQ(myCard(0)->center(), (platform::ui::Point{220, 277.5}));
}

TEST_F(BaiCaoRoad, TwoPlayersAcrossTheTableGetSixCardsAndEmptySeatsCostNoTime) {
    join(kBaiCao, {{kMe, "khach"}, {-1, ""}, {9, "binh"}, {-1, ""}}, kMe);
    start();
    EXPECT_EQ(cardsOn(*table()), 1u);
    // The second card comes at 0.15 s, the same pace as at a full table.
    advance(0.15);
    EXPECT_EQ(cardsOn(*table()), 2u);
    // At 0.75 s in all there are 1 + 5 cards = 6. With two players the empty seats take no turns,
    // so the deal ends by 5 × 0.15 s.
    advance(0.6);
    EXPECT_EQ(cardsOn(*table()), 6u);
    EXPECT_FALSE(table()->btnAutoSelected()->isHidden());
    EXPECT_FALSE(table()->dealer().isDealing());
}

TEST_F(BaiCaoRoad, AStartDuringADealDealsTheNewHandFromTheFirstSeat) {
    sitAtAFullTable();
    start();
    // At 0.45 s, cards have landed at 0, 0.15, 0.30 and 0.45 s, which makes 4.
    advance(0.45);
    EXPECT_EQ(cardsOn(*table()), 4u);
    send(Bytes().byte(kRoom).byte(kBoard).byte(20).raw({1, 2, 3}).message(20));
    EXPECT_EQ(cardsOn(*table()), 1u) << "the old hand leaves the table";
    // The new deal starts again from the first place in the dealing order.
    EXPECT_EQ(table()->dealer().seatIndex(), 1);
    // 1.65 s from the new start, all 12 cards of the new hand are down, on the same timing as a
    // fresh deal.
    advance(1.65);
    EXPECT_EQ(cardsOn(*table()), 12u);
    advance(1);
    EXPECT_EQ(cardsOn(*table()), 12u) << "the first chain never comes back";
    // My first card now comes from the second start's cards 1, 2, 3, not from 5, 17, 51.
    EXPECT_EQ(myCard(0)->cardID(), 1);
}

TEST_F(BaiCaoRoad, PeekingOpensOnlyAfterTheDealAndASmallDragSendsNothing) {
    sitAtAFullTable();
    // A fire before any card is dealt opens no peek.
    table()->clickFire();
    EXPECT_FALSE(table()->peek().isPeeking()) << "nothing dealt yet";
    dealt();
    tap("id=btnFire");
    // This gives the peek time to bring the card forward and the cover to fade in fully.
    advance(0.4);
    ASSERT_TRUE(table()->peek().isPeeking());
    EXPECT_EQ(table()->peek().cover()->alpha(), 1);
    EXPECT_EQ(table()->peek().backCard(), myCard(0));
    EXPECT_EQ(myCard(0)->subviews().size(), 1u) << "the back came off under the cover";
    // A drag of 5 points is too short to count as a peek, so no turn request goes out.
    ASSERT_TRUE(drive("drag id=imgBaiTiNanBai 5 5").ok);
    EXPECT_TRUE(sent(21).empty());
    EXPECT_TRUE(table()->peek().isPeeking());
    // A drag of 11 points counts. It asks for my first card only; 255 fills the two places not
    // asked for.
    ASSERT_TRUE(drive("drag id=imgBaiTiNanBai 11 0").ok);
    EXPECT_EQ(sent(21), (std::vector<ByteVector>{{kRoom, kBoard, 5, 255, 255}}));
    EXPECT_TRUE(spinnerOn(table()->peek().overlay()));
    advance(1);
    EXPECT_TRUE(spinnerOn(table()->peek().overlay())) << "until the server answers";
    // The server's answer turns the card and stops the spinner. The peek then closes and the card
    // goes back to its fanned place.
    turned(kMe, {5, 255, 255});
    EXPECT_FALSE(spinnerOn(table()->peek().overlay()));
    EXPECT_EQ(myCard(0)->accessibilityIdentifier(), "card5");
    advance(0.4);
    EXPECT_FALSE(table()->peek().isPeeking());
    EXPECT_EQ(myCard(0)->center(), (platform::ui::Point{220, 277.5}));
    // indexBaiNan counts the cards of mine the server has turned so far.
    EXPECT_EQ(table()->indexBaiNan(), 1);
}

TEST_F(BaiCaoRoad, EscapeEndsAPeekWithTheCardFaceDownInMyHand) {
    sitAtAFullTable();
    dealt();
    tap("id=btnFire");
    advance(0.4);
    // The true passed here is the same one the mail test passes below.
    expectEscapeEndsThePeek(*table(), table()->peek(), true);
}

// Mail that comes during a peek counts on the table's badge, which lies under the peek:
// the card and its cover stay above the overlay, and Escape still ends the peek.
TEST_F(BaiCaoRoad, MailDuringAPeekLeavesTheCardAndItsCoverAboveTheOverlay) {
    sitAtAFullTable();
    dealt();
    tap("id=btnFire");
    advance(0.4);
    auto& peek = table()->peek();
    ASSERT_TRUE(peek.isPeeking());
    send(Bytes().byte(4).int32(301).utf("dung").message(104)); // a friend request
    const auto& badge = table()->lblCounterMessage();
    ASSERT_EQ(badge->text(), "1");
    // This gives the index of a view among the table's subviews. A higher index draws above a
    // lower one. A view that is not found gets the count of subviews.
    const auto place = [this](const platform::ui::ViewPtr& view) {
        const auto& views = table()->view()->subviews();
        return std::find(views.begin(), views.end(), view) - views.begin();
    };
    const auto overlay = place(peek.overlay());
    EXPECT_GT(place(peek.backCard()), overlay);
    EXPECT_GT(place(peek.cover()), overlay);
    EXPECT_LT(place(badge), overlay) << "the badge lies under the peek";
    expectEscapeEndsThePeek(*table(), peek, true);
}

TEST_F(BaiCaoRoad, APeekDuringTheDealLooksAtADealtCardThatComesBackToMyHand) {
    sitAtAFullTable();
    start();
    // At 0.2 s only two cards have landed, at 0 and 0.15 s, and the one at 0 was my third card.
    advance(0.2);
    tap("id=btnFire");
    ASSERT_TRUE(table()->peek().isPeeking());
    EXPECT_EQ(table()->peek().backCard(), myCard(2)) << "the only one of mine dealt yet";
    // A press while a peek is open keeps the same card; it does not switch to another.
    table()->clickFire();
    EXPECT_EQ(table()->peek().backCard(), myCard(2)) << "a second press opens nothing else";
    advance(0.5);
    // The cards dealt meanwhile go under the peek.
    const auto& onTable = table()->view()->subviews();
    // After the loop, lastCard holds the highest index of any other card view. The checks below
    // then mean that every card dealt during the peek lies under the peeked card, and the peeked
    // card lies under its cover.
    size_t cover = 0, peeked = 0, lastCard = 0;
    for (size_t i = 0; i < onTable.size(); ++i) {
        if (onTable[i] == table()->peek().cover())
            cover = i;
        else if (onTable[i] == myCard(2))
            peeked = i;
        else if (dynamic_cast<BCCardView*>(onTable[i].get()))
            lastCard = i;
    }
    EXPECT_GT(peeked, lastCard);
    EXPECT_GT(cover, peeked);
    advance(2);
    EXPECT_EQ(cardsOn(*table()), 12u);
    // A 30-point drag on a card peeked during the deal asks for that third card alone.
    ASSERT_TRUE(drive("drag id=imgBaiTiNanBai 30 0").ok);
    EXPECT_EQ(sent(21), (std::vector<ByteVector>{{kRoom, kBoard, 255, 255, 51}}));
    turned(kMe, {255, 255, 51});
    advance(0.4);
    EXPECT_FALSE(table()->peek().isPeeking());
    const platform::ui::Point places[] = {{220, 277.5}, {270, 277.5}, {320, 277.5}};
    // Once the peek ends, all three cards sit at their fan places with no transform left over from
    // the peek.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(myCard(i)->center(), places[i]) << "card " << i;
        EXPECT_TRUE(myCard(i)->transform().isIdentity()) << "card " << i;
    }
    EXPECT_EQ(myCard(2)->accessibilityIdentifier(), "card51");
}

TEST_F(BaiCaoRoad, TurnRequestsNameTheCardsAskedForAndTheNextOne) {
    sitAtAFullTable();
    dealt();
    tap("id=card5");
    tap("id=card17");
    // Each request carries every card asked for so far in this hand, not just the newest one.
    EXPECT_EQ(sent(21), (std::vector<ByteVector>{{kRoom, kBoard, 5, 255, 255}, {kRoom, kBoard, 5, 17, 255}}));
    // A new deal clears the cards asked for; clearMessages then leaves only this hand's requests
    // in sent(21).
    dealt(); // a new hand: nothing asked for
    portal().clearMessages();
    tap("id=card51");
    // An id of −1 lets the table pick the card to ask for. Here that is card 5, and card 5 is
    // marked as selected.
    table()->doFireWithCardId(-1);
    EXPECT_EQ(sent(21), (std::vector<ByteVector>{{kRoom, kBoard, 255, 255, 51}, {kRoom, kBoard, 5, 255, 255}}));
    EXPECT_TRUE(myCard(0)->isSelected());
    table()->doFireWithCardId(-1);
    EXPECT_EQ(sent(21).back(), (ByteVector{kRoom, kBoard, 5, 17, 255}));
    portal().clearMessages();
    // With card 17 asked for by the fire just before and card 51 by the tap, a third −1 finds no
    // card left and sends nothing.
    table()->doFireWithCardId(-1);
    EXPECT_TRUE(sent(21).empty()) << "every card was asked for";
}

TEST_F(BaiCaoRoad, TheServersAnswerTurnsMyCardsOnceAndTheThirdHidesTheButtons) {
    sitAtAFullTable();
    dealt();
    turned(kMe, {5, 255, 255});
    // The same answer a second time counts no new card.
    turned(kMe, {5, 255, 255});
    EXPECT_EQ(table()->indexBaiNan(), 1) << "a repeat changes nothing";
    // A card the server has turned no longer takes touches.
    EXPECT_FALSE(myCard(0)->isTouch());
    EXPECT_FALSE(table()->btnFire()->isHidden());
    // Once all three of my cards are turned, the fire and show-all buttons have nothing left to do
    // and hide.
    turned(kMe, {5, 17, 51});
    EXPECT_EQ(table()->indexBaiNan(), 3);
    EXPECT_TRUE(table()->btnFire()->isHidden());
    EXPECT_TRUE(table()->btnAutoSelected()->isHidden());
    // An answer for another seat turns only the cards it names. binh's other cards stay face down.
    turned(9, {12, 255, 255});
    const auto binh = StakeTableView::handOf(table()->playerWithId(9));
    EXPECT_EQ(binh[0]->accessibilityIdentifier(), "card12");
    EXPECT_EQ(binh[1]->accessibilityIdentifier(), "cardBack");
}

TEST_F(BaiCaoRoad, ADoubleTapOrShowAllAsksForAllThreeCards) {
    sitAtAFullTable();
    dealt();
    turned(kMe, {5, 255, 255});
    portal().clearMessages();
    // The tap on the second card is handled as a double tap. It asks for all three cards at once
    // and hides both buttons before any answer comes.
    myCard(1)->handleTapGesture();
    EXPECT_EQ(sent(21), (std::vector<ByteVector>{{kRoom, kBoard, 5, 17, 51}})) << "even the card already up";
    EXPECT_TRUE(table()->btnFire()->isHidden());
    EXPECT_TRUE(table()->btnAutoSelected()->isHidden());
}

TEST_F(BaiCaoRoad, TheEndOfAHandPutsThePeekBackAndRevealsEveryHand) {
    sitAtAFullTable();
    dealt();
    tap("id=btnFire");
    advance(0.4);
    // The end of a hand lists two players, me and player 8, each with three cards. Any open peek
    // closes.
    send(Bytes().byte(kRoom).byte(kBoard).byte(2).int32(kMe).raw({5, 17, 51}).int32(8).raw({9, 10, 11}).message(50));
    EXPECT_FALSE(table()->peek().isPeeking());
    EXPECT_EQ(myCard(2)->accessibilityIdentifier(), "card51");
    const auto an = StakeTableView::handOf(table()->playerWithId(8));
    EXPECT_EQ(an[2]->accessibilityIdentifier(), "card11");
    // Player 10 is not in the list, so his hand stays face down.
    EXPECT_EQ(StakeTableView::handOf(table()->playerWithId(10))[0]->accessibilityIdentifier(), "cardBack");
    EXPECT_EQ(table()->btnStart()->titleForState(platform::ui::ControlState::Normal), text("KAVO_continuee"));
    EXPECT_FALSE(table()->btnStart()->isHidden());
    EXPECT_TRUE(table()->btnFire()->isHidden());
    // Continue clears the table and gives the owner's start button back.
    tap("id=btnStart");
    EXPECT_EQ(cardsOn(*table()), 0u);
    EXPECT_EQ(table()->btnStart()->titleForState(platform::ui::ControlState::Normal), text("KAVO_start"));
}

TEST_F(BaiCaoRoad, TheOwnerStartsOnlyWhenEveryoneIsReadyAndTheStakeIsCovered) {
    // The last argument is the stake, 1000. It is the amount my money is checked against below.
    join(kBaiCao, {{kMe, "khach"}, {-1, ""}, {-1, ""}, {-1, ""}}, kMe, 1000);
    tap("id=btnStart");
    EXPECT_EQ(dialogText(), text("KAVO_cannotStart")) << "alone";
    tap("text=" + text("KAVO_OK"));
    // Command 12 seats two players, and command 16 below marks a player ready. Only an is ready at
    // first.
    send(Bytes().byte(1).int32(8).utf("an").int64(5000).int16(1).int32(1).message(12));
    send(Bytes().byte(2).int32(9).utf("binh").int64(5000).int16(1).int32(1).message(12));
    send(Bytes().int32(8).boolean(true).message(16));
    tap("id=btnStart");
    EXPECT_EQ(dialogText(), text("KAVO_cannotStart")) << "binh is not ready";
    tap("text=" + text("KAVO_OK"));
    send(Bytes().int32(9).boolean(true).message(16));
    // A balance of 999 is one short of the stake of 1000.
    UIController::myInfo()->setMoney(999);
    tap("id=btnStart");
    EXPECT_EQ(dialogText(), text("KAVO_koDuTienCuoc"));
    tap("text=" + text("KAVO_OK"));
    EXPECT_TRUE(sent(20).empty());
    // Exactly the stake is enough: the start goes out, carrying just the room and the board.
    UIController::myInfo()->setMoney(1000);
    tap("id=btnStart");
    EXPECT_EQ(sent(20), (std::vector<ByteVector>{{kRoom, kBoard}}));
}

// An accepted invitation keeps its code once the join is sent; a notice at the table
// later is a plain notice: Escape closes it and its OK sends nothing.
TEST_F(BaiCaoRoad, ANoticeAfterAnAcceptedInvitationRunsNothing) {
    ASSERT_TRUE(signInToGameGrid()) << log();
    // The invitation, command 74, comes from player 8. Its OK sends one join, command 8.
    send(Bytes().byte(kBaiCao).byte(kRoom).byte(kBoard).utf("").utf("an mời bạn").byte(1).int32(8).message(74));
    tap("text=" + text("KAVO_OK"));
    EXPECT_EQ(sentCount(8), 1u);
    seat({{kMe, "khach"}, {8, "an"}}, kMe, 1000);
    UIController::myInfo()->setMoney(999);
    tap("id=btnStart");
    ASSERT_EQ(dialogText(), text("KAVO_koDuTienCuoc"));
    // Escape closes the money notice without pressing its OK.
    platform::ui::Application::shared().dispatchKey(platform::ui::Key::Escape);
    EXPECT_EQ(dialogText(), "");
    tap("id=btnStart");
    // The second notice's OK only closes it: no join is sent again.
    tap("text=" + text("KAVO_OK"));
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(sentCount(8), 0u) << "no second join";
}

TEST_F(BaiCaoRoad, ARefusedReadyKeepsTheReadyButton) {
    // Player 8 owns this table, so my button offers ready, not start. The stake of 600000 is more
    // than the balance these tests check against.
    join(kBaiCao, {{8, "an"}, {kMe, "khach", false}, {-1, ""}, {-1, ""}}, 8, 600000);
    EXPECT_EQ(table()->btnStart()->titleForState(platform::ui::ControlState::Normal), text("KAVO_ready"));
    tap("id=btnStart");
    // Even a ready is refused when my money does not cover the stake, and nothing is sent.
    EXPECT_EQ(dialogText(), text("KAVO_koDuTienCuoc"));
    tap("text=" + text("KAVO_OK"));
    EXPECT_FALSE(table()->btnStart()->isHidden());
    EXPECT_TRUE(sent(16).empty());
    // My stake shows on my button; the owner's never does.
    send(Bytes().byte(kRoom).byte(kBoard).int32(kMe).int32(500).message(80));
    EXPECT_EQ(table()->btnCuoc()->titleForState(platform::ui::ControlState::Normal), "500 " + text("KAVO_zel"));
    // Command 24 names the owner, 8, so no stake label is filled in for that seat.
    send(Bytes().byte(kRoom).byte(kBoard).int32(700).int32(8).message(24));
    EXPECT_EQ(table()->lblCuoc(3)->text(), "");
}

TEST_F(BaiCaoRoad, EventsForAnotherTableOrAStrangerChangeNothingButReady) {
    sitAtAFullTable();
    dealt();
    // This turn is for board 9, not my board. Player 8's cards here stay face down, but ready is
    // turned off while that hand runs.
    send(Bytes().byte(kRoom).byte(9).int32(8).raw({1, 2, 3}).message(21));
    EXPECT_TRUE(table()->disableReady()) << "a hand runs somewhere in the room";
    EXPECT_EQ(StakeTableView::handOf(table()->playerWithId(8))[0]->accessibilityIdentifier(), "cardBack");
    // A chat bubble for id 77, who sits at no seat of this table, shows on no seat.
    send(Bytes().byte(kRoom).byte(kBoard).int32(77).int32(-500).utf("?").message(52));
    EXPECT_EQ(bubble(*table(), 4), "");
    // A seat index of 40 is outside the table's four places, so the player stays out of players().
    send(Bytes().byte(int8_t(40)).int32(55).utf("x").int64(1).int16(1).int32(1).message(12));
    EXPECT_EQ(table()->players().size(), 4u) << "a seat beyond the table is dropped";
    // A kick of me while the table is not in the stack only tells me.
    auto nav = KavoOnlineAppDelegate::getInstance().navigationController();
    nav->popViewController(false);
    advance(0.5);
    const size_t screens = nav->viewControllers().size();
    // A kick while the table is off the stack shows the notice but does not change the screens.
    send(Bytes().byte(kRoom).byte(kBoard).int32(kMe).message(11));
    EXPECT_EQ(dialogText(), text("KAVO_youAreKicked"));
    EXPECT_EQ(nav->viewControllers().size(), screens);
}

TEST_F(BaiCaoRoad, AGuestPlaysAHandAndReadiesForTheNext) {
    // This plays a whole hand as a non-owner with the start and the end-of-hand messages used
    // above, then readies for the next one.
    playAHandAsAGuest(
        kBaiCao, []() -> StakeTableView& { return *GameController::getBaiCaoView(); },
        Bytes().byte(kRoom).byte(kBoard).byte(20).raw({5, 17, 51}).message(20),
        Bytes().byte(kRoom).byte(kBoard).byte(2).int32(kMe).raw({5, 17, 51}).int32(8).raw({9, 10, 11}).message(50));
}

} // namespace
} // namespace kavo::test
