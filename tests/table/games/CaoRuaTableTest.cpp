// The Cao Rua table as the server's bytes and a person's taps drive it: seats, marks,
// readiness, stakes, the end of a hand, the seat menu, bubbles and money texts.
#include "account/ProfileSubView.h"
#include "app/UIController.h"
#include "app/widgets/CustomLabel.h"
#include "games/caorua/CaoRuaMessageHandler.h"
#include "games/caorua/CaoRuaView.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/Vibration.h"
#include "table/base/TienLenPlayer.h"
#include "table/cards/BCCardView.h"
#include "table/registry/GameController.h"
#include "table/sheets/InviteView.h"
#include "table/sheets/boardChat.h"
#include "tests/table/TableTestSupport.h"

#include <algorithm>

namespace kavo::test {
namespace {

constexpr int32_t kMe = 7;
using platform::ui::ControlState;

// Builds a player record with score 0; players start with 5000 and not ready unless a test says
// otherwise.
std::shared_ptr<TienLenPlayer> player(int32_t id, const std::string& name, int64_t money = 5000, bool ready = false) {
    return playerRecord<TienLenPlayer>(id, name, money, 0, ready);
}

// An id of -1 marks an empty place: join() writes only the id for it, and the view shows an
// invitation there.
std::shared_ptr<TienLenPlayer> empty() {
    return player(-1, "", 0);
}

class CaoRuaTable : public TableTest {
protected:
    // Each test starts with me as player 7 holding 1000, registered as the app's own player and
    // with the game type set before any message arrives.
    void SetUp() override {
        TableTest::SetUp();
        me = player(kMe, "me", 1000);
        UIController::setMyInfo(me);
        UIController::setGameType(17);
    }
    // The server's bytes through the real handler, then their main-thread step.
    void receive(int16_t command, const Bytes& body) {
        // The command number is attached to the body here, so the handler sees the same framing a
        // server message would have.
        Message message = body.message(command);
        CaoRuaMessageHandler::getInstance()->onMessage(message);
        // The handler's view work lands on the main thread, so assertions made right after
        // receive() only see it once that step has run.
        runMainThread();
    }
    // A table at room 2, board 5 opened by a join with these six places.
    std::shared_ptr<CaoRuaView> join(const std::vector<std::shared_ptr<TienLenPlayer>>& places, int32_t owner = kMe,
                                     int32_t stake = 100) {
        // The body starts with one byte for the room, one for the board, the owner's id and the
        // stake. Each place then follows: an occupied place adds its name, money, two fixed fields
        // and its ready flag.
        Bytes body = Bytes().byte(2).byte(5).int32(owner).int32(stake);
        for (const auto& p : places) {
            body.int32(p->IDDB());
            if (p->IDDB() != -1) body.utf(p->name()).int64(p->money()).int16(1).int32(300).boolean(p->isReady());
        }
        receive(8, body);
        // Clears whatever the join sent, so each test's send checks see only what happens after
        // the table opens.
        client.clear();
        return GameController::getCaoRuaView();
    }
    std::shared_ptr<CaoRuaView> table() {
        // Me at place 0, ready players 8 and 9 at places 1 and 3, and me as the owner. With me at
        // place 0, seat s shows place s.
        return join({me, player(8, "an", 5000, true), empty(), player(9, "binh", 5000, true), empty(), empty()});
    }
    std::string title(const std::shared_ptr<platform::ui::Button>& button) {
        return button->titleForState(ControlState::Normal);
    }
    // A missing image compares as "", so a check against a file name fails rather than
    // dereferencing null.
    static std::string imageName(const platform::ui::ImagePtr& image) { return image ? image->name() : ""; }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    // The table's views in stacking order, by name (the menu's own layer aside: opening
    // brings it to the front; so is the screen base's mail counter, which moves itself).
    static std::vector<std::string> stacking(CaoRuaView& view) {
        // The result is compared between calls, so its order is the subviews' order, with the menu
        // layer and the mail counter left out.
        std::vector<std::string> names;
        for (const auto& subview : view.view()->subviews())
            if (subview != view.viewPlayerMenu() &&
                subview->accessibilityIdentifier().find("CounterMessage") == std::string::npos)
                names.push_back(subview->accessibilityIdentifier());
        return names;
    }
    std::shared_ptr<TienLenPlayer> me;
};

// ---------------------------------------------------------------- seats and marks

TEST_F(CaoRuaTable, SixPlacesWithMeAtFourPutMeAtTheBottom) {
    // With me at place 4 each seat s shows place (s + 4) % 6: seat 1 shows place 5 (cuong), seat 2
    // shows place 0 (an), seat 4 shows place 2 (binh), and seats 3 and 5 show the empty places 1
    // and 3. Player 8 owns the table.
    auto view = join({player(8, "an"), empty(), player(9, "binh"), empty(), me, player(10, "cuong")}, 8);
    EXPECT_EQ(view->seats(), (std::array<int, 6>{4, 5, 0, 1, 2, 3}));
    EXPECT_EQ(title(view->seat(0).btnUsername), "me");
    EXPECT_EQ(title(view->seat(1).btnUsername), "cuong");
    EXPECT_EQ(title(view->seat(2).btnUsername), "an");
    EXPECT_EQ(title(view->seat(4).btnUsername), "binh");
    for (int s : {3, 5}) {
        EXPECT_EQ(title(view->seat(s).btnSeat), text("KAVO_invite")) << "seat " << s;
        EXPECT_EQ(imageName(view->seat(s).btnSeat->imageForState(ControlState::Normal)), "button_moichoi.png");
        EXPECT_TRUE(view->seat(s).btnUsername->isHidden());
    }
    EXPECT_EQ(title(view->seat(2).btnSeat), "");
    // The owner's mark, and with the owner seated only the owner's mark stays.
    EXPECT_EQ(imageName(view->seat(2).ok->image()), "icon_chuban.png");
    EXPECT_FALSE(view->seat(2).ok->isHidden());
    // The owner is seated here, so my not-ready seat carries no mark image at all.
    EXPECT_EQ(view->seat(0).ok->image(), nullptr) << "I am not ready";
    EXPECT_FALSE(view->btnDatCuoc()->isEnabled()) << "only the owner sets the stake";
    EXPECT_EQ(title(view->btnStart()), text("KAVO_ready"));
    EXPECT_FALSE(view->btnStart()->isHidden());
}

TEST_F(CaoRuaTable, SitDownReadyAndLeaveRedrawTheSeats) {
    auto view = table();
    receive(12, Bytes().byte(4).int32(11).utf("dung").int64(700).int16(2).int32(40));
    EXPECT_EQ(title(view->seat(4).btnUsername), "dung");
    EXPECT_EQ(title(view->seat(4).btnMoney), "700");
    // Places run from 0 to 5, so place 6 has no seat and the player never becomes findable.
    receive(12, Bytes().byte(6).int32(12).utf("far").int64(700).int16(2).int32(40));
    EXPECT_EQ(view->getSeatFromID(12), -1) << "place 6 of six, which the table lacks, is dropped";
    // Setting player 11's ready flag to true turns the mark at that seat into the ok icon.
    receive(16, Bytes().int32(11).boolean(true));
    EXPECT_EQ(imageName(view->seat(4).ok->image()), "icon_ok.png");
    // After player 11 leaves, the seat goes back to an invitation and the id no longer maps to a
    // seat.
    receive(14, Bytes().int32(11).int32(kMe));
    EXPECT_EQ(title(view->seat(4).btnSeat), text("KAVO_invite"));
    EXPECT_EQ(view->getSeatFromID(11), -1);
}

// ---------------------------------------------------------------- ready, start, leave

TEST_F(CaoRuaTable, ReadyComparesMyMoneyWithTheStakeUnlessIAmReadyAlready) {
    // Player 8 owns this table and the stake is 1000, so my press of the button is a ready, not a
    // start.
    auto view = join({me, player(8, "an", 5000, true), empty(), empty(), empty(), empty()}, 8, 1000);
    // 999 is one under the 1000 stake: the refusal comes from the client, and nothing is sent.
    me->setMoney(999);
    view->clickStartGame();
    EXPECT_EQ(dialogText(), text("KAVO_koDuTienCuoc"));
    press("OK");
    EXPECT_TRUE(client.sent().empty());
    EXPECT_FALSE(view->btnStart()->isHidden()) << "a refused ready keeps the button";
    // Equal money is enough. The ready goes out with room 2, board 5 and true, and the button
    // hides.
    me->setMoney(1000);
    view->clickStartGame();
    EXPECT_TRUE(client.sentOnce(16, Bytes().byte(2).byte(5).boolean(true).data()));
    EXPECT_TRUE(view->btnStart()->isHidden());
    client.clear();
    me->setMoney(10);
    // Once my record is ready, doReady sends again even though 10 is far below the stake.
    view->myRecord()->setIsReady(1);
    EXPECT_TRUE(view->doReady()) << "already ready: sent without the money check";
    EXPECT_TRUE(client.sentOnce(16, Bytes().byte(2).byte(5).boolean(true).data()));
    client.clear();
    // The disable flag wins over everything else: a dialog appears, the result is false and
    // nothing is sent.
    view->set_disableReady(true);
    EXPECT_FALSE(view->doReady());
    EXPECT_EQ(dialogText(), text("KAVO_boardPlayingNoReady"));
    press("OK");
    EXPECT_TRUE(client.sent().empty());
}

TEST_F(CaoRuaTable, TheOwnerStartsOnlyWithEveryOtherPlayerReadyAndTheStakeInHand) {
    // An owner with nobody else seated cannot start.
    auto alone = join({me, empty(), empty(), empty(), empty(), empty()});
    alone->clickStartGame();
    EXPECT_EQ(dialogText(), text("KAVO_cannotStart"));
    press("OK");
    // Player 9 is seated but not ready, which blocks the start just as an empty table does.
    auto mixed = join({me, player(8, "an", 5000, true), player(9, "binh"), empty(), empty(), empty()});
    mixed->clickStartGame();
    EXPECT_EQ(dialogText(), text("KAVO_cannotStart"));
    press("OK");
    // A stake of 1001 against my 1000 is refused for money, and the three refusals together send
    // nothing.
    auto poor = join({me, player(8, "an", 5000, true), empty(), empty(), empty(), empty()}, kMe, 1001);
    poor->clickStartGame();
    EXPECT_EQ(dialogText(), text("KAVO_koDuTienCuoc"));
    press("OK");
    EXPECT_TRUE(client.sent().empty());
    // With every other player ready and a stake equal to my money, the start goes out carrying
    // only the room and board.
    auto even = join({me, player(8, "an", 5000, true), empty(), empty(), empty(), empty()}, kMe, 1000);
    even->clickStartGame();
    EXPECT_TRUE(client.sentOnce(20, Bytes().byte(2).byte(5).data()));
}

TEST_F(CaoRuaTable, LeavingWithoutCardsGoesAtOnceAndWithCardsAsksFirst) {
    // No hand has been dealt, so leaving sends at once and takes the table off the top of the
    // stack.
    auto view = join({me, player(8, "an", 5000, true), empty(), empty(), empty(), empty()}, 8);
    ASSERT_EQ(top(), view);
    view->doLeaveBoard();
    EXPECT_TRUE(client.sentOnce(15, Bytes().byte(2).byte(5).data()));
    EXPECT_NE(top(), view);
    client.clear();
    auto again = join({me, player(8, "an", 5000, true), empty(), empty(), empty(), empty()}, 8);
    // This start message for room 2, board 5 deals cards. From then on a leave only asks for
    // confirmation, sends nothing and keeps the table on top.
    receive(20, Bytes().byte(2).byte(5).byte(10).int32(100).raw({1, 2, 3}));
    again->doLeaveBoard();
    EXPECT_EQ(dialogText(), text("KAVO_doYouWantExit"));
    EXPECT_TRUE(client.sent().empty());
    EXPECT_EQ(top(), again);
}

// ---------------------------------------------------------------- stakes and the hand's events

TEST_F(CaoRuaTable, ATableStakeClearsTheReadyFlagsAndBothBoardStakesOnlyShowTheAmount) {
    auto view = table();
    // A new table stake replaces money() and clears every player's ready flag. The title groups
    // thousands, so 2500 shows as "2,500".
    receive(19, Bytes().byte(2).byte(5).int32(2500));
    EXPECT_EQ(view->money(), 2500);
    for (const auto& p : view->players())
        EXPECT_EQ(p->isReady(), 0) << p->name();
    EXPECT_EQ(title(view->btnDatCuoc()), "2,500 " + text("KAVO_zel"));
    // The owner's button returns only after a delay, so it is checked 0.1 s later.
    advance(0.1);
    EXPECT_EQ(title(view->btnStart()), text("KAVO_start")) << "the owner's button comes back after 0.1 s";
    // A board stake changes only the button's title. The table stake stays at 2500, as checked
    // below.
    receive(24, Bytes().byte(2).byte(5).int32(500).int32(8));
    EXPECT_EQ(title(view->btnDatCuoc()), "500 " + text("KAVO_zel"));
    receive(80, Bytes().byte(2).byte(5).int32(8).int32(700));
    EXPECT_EQ(title(view->btnDatCuoc()), "700 " + text("KAVO_zel"));
    EXPECT_EQ(view->money(), 2500) << "the board stake leaves the table stake";
    // A board stake addressed to board 6 is ignored because this table is board 5.
    receive(24, Bytes().byte(2).byte(6).int32(900).int32(8));
    EXPECT_EQ(title(view->btnDatCuoc()), "700 " + text("KAVO_zel")) << "another board's";
}

TEST_F(CaoRuaTable, AStartDealsEveryHandAndTheEndRevealsThemAndOffersContinue) {
    auto view = table();
    // A start for board 6 leaves the ready flags and the dealer image alone.
    receive(20, Bytes().byte(2).byte(6).byte(10).int32(100).raw({1, 2, 3}));
    EXPECT_EQ(view->playerWithId(8)->isReady(), 1) << "a start for another table leaves the flags";
    EXPECT_TRUE(view->imgViewDealerCards()->isHidden());
    // With level room 1, the dealer image shown at the start is the yellow one.
    GameController::setLevelRoom(1);
    receive(20, Bytes().byte(2).byte(5).byte(10).int32(100).raw({1, 2, 3}));
    EXPECT_EQ(view->playerWithId(8)->isReady(), 0);
    EXPECT_FALSE(view->imgViewDealerCards()->isHidden());
    EXPECT_EQ(view->imgViewDealerCards()->accessibilityLabel(), "img_CaoRua_DealerCardYellow.png");
    EXPECT_TRUE(view->btnStart()->isHidden());
    // The deal is animated: right after the start only my last card view exists. After 1.25 s all
    // nine are out, three players with three cards each.
    EXPECT_EQ(view->view()->subviewsOfType<BCCardView>().size(), 1u) << "the deal starts with my last card";
    advance(1.25);
    EXPECT_EQ(view->view()->subviewsOfType<BCCardView>().size(), 9u) << "three hands of three";
    // This turn message names room 9, board 9, yet it still sets the disable flag.
    receive(21, Bytes().byte(9).byte(9).int32(8).raw({5, 0xff, 0xff}));
    EXPECT_TRUE(view->disableReady()) << "a turn anywhere disables ready";
    // Player 8's first card shows face 5. A byte of 255 keeps a card face down.
    receive(21, Bytes().byte(2).byte(5).int32(8).raw({5, 0xff, 0xff}));
    auto hand = std::dynamic_pointer_cast<TienLenPlayer>(view->playerWithId(8));
    ASSERT_TRUE(hand && hand->cards());
    EXPECT_EQ(hand->cards()->at(0)->cardView().accessibilityIdentifier(), "card5");
    EXPECT_EQ(hand->cards()->at(1)->cardView().accessibilityIdentifier(), "cardBack");
    // An end message with a count of 0 reveals nobody. It still clears the disable flag, ends the
    // game, hides the dealer image and turns the button into continue.
    receive(50, Bytes().byte(2).byte(5).byte(0));
    EXPECT_FALSE(view->disableReady());
    EXPECT_TRUE(view->isGameEnd());
    EXPECT_TRUE(view->imgViewDealerCards()->isHidden());
    EXPECT_EQ(title(view->btnStart()), text("KAVO_continuee"));
    EXPECT_FALSE(view->btnStart()->isHidden());
    // Pressing continue removes every card view and turns the button back into start for the
    // owner.
    view->clickStartGame();
    EXPECT_EQ(title(view->btnStart()), text("KAVO_start"));
    EXPECT_TRUE(view->view()->subviewsOfType<BCCardView>().empty());
}

TEST_F(CaoRuaTable, TheRevealShowsEveryReportedCardFaceUp) {
    auto view = table();
    receive(20, Bytes().byte(2).byte(5).byte(10).int32(100).raw({1, 2, 3}));
    Bytes reveal;
    // After the room and board, a count of 3 is followed by three entries: a player id and then
    // that player's three card bytes.
    reveal.byte(2).byte(5).byte(3).int32(kMe).raw({1, 2, 3}).int32(8).raw({10, 11, 0xff}).int32(9).raw({20, 21, 22});
    receive(50, reveal);
    auto an = std::dynamic_pointer_cast<TienLenPlayer>(view->playerWithId(8));
    std::vector<std::string> faces;
    for (const auto& card : *an->cards())
        faces.push_back(card->cardView().accessibilityIdentifier());
    EXPECT_EQ(faces, (std::vector<std::string>{"card10", "card11", "cardBack"})) << "255 leaves a card face down";
    // After the reveal there is nothing left to peek at, so the peek button is hidden.
    EXPECT_TRUE(view->btnNanBai()->isHidden());
}

TEST_F(CaoRuaTable, BonusesScoreTextsAndBuzzesReachTheirSeats) {
    auto view = table();
    // A bonus of -200 takes my 1000 down to 800. It updates my seat's money title, shows the text
    // in my bubble and starts one flying "-200".
    receive(52, Bytes().byte(2).byte(5).int32(kMe).int32(-200).utf("thua 200"));
    EXPECT_EQ(me->money(), 800);
    EXPECT_EQ(title(view->seat(0).btnMoney), "800");
    EXPECT_EQ(view->chat(0)->subviews().front()->text(), "thua 200");
    ASSERT_EQ(view->flyTexts().size(), 1u);
    EXPECT_EQ(view->flyTexts().front()->text(), "-200");
    // Id 44 holds no seat, so no new fly text is made. The count still holds the earlier "-200",
    // either in flight or waiting.
    receive(52, Bytes().byte(2).byte(5).int32(44).int32(100).utf("x"));
    EXPECT_EQ(view->flyTexts().size() + view->waitingFlyTexts(), 1u) << "a bonus for nobody at the table";
    // A text sent to player 8 lands in bubble 1, which is player 8's seat.
    receive(91, Bytes().int32(8).utf("9 nut"));
    EXPECT_EQ(view->chat(1)->subviews().front()->text(), "9 nut");
    platform::Vibration::clearRecord();
    // A buzz vibrates once and shows sender and text joined by ": " in the centre bubble 6.
    receive(103, Bytes().utf("A").utf("B"));
    EXPECT_EQ(platform::Vibration::count(), 1);
    // A buzz is the table's line, not the player's at seat 5: the centre shows it.
    EXPECT_TRUE(view->chat(5)->isHidden());
    EXPECT_EQ(view->chat(6)->subviews().front()->text(), "A: B");
    // This message leaves the game running. Three seconds later the centre bubble holds the
    // playing-board text.
    receive(62, Bytes().byte(2).byte(5).int32(100).int32(8).raw({0xff, 0xff, 0xff}));
    EXPECT_FALSE(view->isGameEnd());
    advance(3);
    EXPECT_EQ(view->chat(6)->subviews().front()->text(), text("KAVO_playingBoard"));
}

TEST_F(CaoRuaTable, AKickOfMePopsTheTableAndTellsWhy) {
    auto view = table();
    // Kicking another player only clears that player's seat. Kicking me pops the table and shows
    // why.
    receive(11, Bytes().byte(2).byte(5).int32(8));
    EXPECT_EQ(view->getSeatFromID(8), -1);
    EXPECT_EQ(top(), view);
    receive(11, Bytes().byte(2).byte(5).int32(kMe));
    EXPECT_NE(top(), view);
    EXPECT_EQ(dialogText(), text("KAVO_youAreKicked"));
}

// ---------------------------------------------------------------- the turn bar

TEST_F(CaoRuaTable, TheTurnBarStepsAHundredthPerTickThroughThreeColours) {
    auto view = table();
    // A limit byte of 10 starts the bar full. Each 0.1 s tick takes off 0.01, so 100 ticks empty
    // it and the timer has stopped by 10.2 s.
    receive(20, Bytes().byte(2).byte(5).byte(10).int32(100).raw({1, 2, 3}));
    EXPECT_FALSE(view->progressTimer()->isHidden());
    EXPECT_FLOAT_EQ(view->limitProgress(), 1.0f);
    advance(0.1);
    EXPECT_NEAR(view->limitProgress(), 0.99f, 1e-4);
    // At 4.0 s the progress is near 0.60 and the bar is green. At 4.2 s (near 0.58) it is orange,
    // at 7.2 s (near 0.28) it is red.
    advance(3.9);
    EXPECT_EQ(view->progressTimer()->tintColor(), platform::ui::Color::rgba(27, 175, 57));
    advance(0.2);
    EXPECT_EQ(view->progressTimer()->tintColor(), platform::ui::Color::orange());
    advance(3.0);
    EXPECT_EQ(view->progressTimer()->tintColor(), platform::ui::Color::red());
    advance(3.0);
    EXPECT_FALSE(view->limitTimerRunning());
    // A limit of 0 neither shows the bar nor starts the timer.
    receive(20, Bytes().byte(2).byte(5).byte(0).int32(100).raw({1, 2, 3}));
    EXPECT_TRUE(view->progressTimer()->isHidden()) << "a limit of 0 shows no bar";
    EXPECT_FALSE(view->limitTimerRunning());
}

// ---------------------------------------------------------------- the seat menu

TEST_F(CaoRuaTable, ASeatMenuLiftsTheSeatAndFadesFiveButtonsIn) {
    // Player 8 owns the table, so my kick button in player 8's menu is disabled.
    auto view = join({me, player(8, "an"), empty(), empty(), empty(), empty()}, 8);
    const auto before = stacking(*view);
    // Opening the menu moves the seat's avatar into the menu layer and takes the seat button out
    // of the view tree. It also records player 8 as the player being acted on.
    drive("tap id=btnSeat1");
    EXPECT_FALSE(view->viewPlayerMenu()->isHidden());
    EXPECT_EQ(view->CurrentControlPlayer()->IDDB(), 8);
    EXPECT_TRUE(view->seat(1).avatar->isDescendantOf(view->viewPlayerMenu().get()));
    EXPECT_EQ(view->seat(1).btnSeat->superview(), nullptr) << "the seat button hides while the menu is open";
    const auto& s = view->seat(1);
    // The buttons fade in one after another: info is at full alpha at once, while kick is still at
    // 0 at 0.25 s and buzz reaches 1 by 0.45 s.
    EXPECT_EQ(s.btnInfo->alpha(), 1.0);
    EXPECT_EQ(s.btnBuzz->alpha(), 0.0);
    advance(0.25);
    EXPECT_EQ(s.btnKick->alpha(), 0.0);
    advance(0.2);
    EXPECT_EQ(s.btnBuzz->alpha(), 1.0);
    EXPECT_FALSE(s.btnKick->isEnabled()) << "I do not own the table";
    drive("tap id=btnKickPlayer1");
    EXPECT_FALSE(view->viewPlayerMenu()->isHidden()) << "a disabled kick leaves the menu open";
    EXPECT_TRUE(client.sent().empty());
    // Hiding the menu has to put every lifted view back at its old stacking index. It must also
    // keep the seat and present tags equal to the seat number, which the tap handlers rely on.
    drive("tap id=clickHideActionPlayer");
    EXPECT_TRUE(view->viewPlayerMenu()->isHidden());
    EXPECT_EQ(stacking(*view), before) << "every lifted view is back at its place";
    for (int seat = 0; seat < CaoRuaView::kSeats; ++seat) {
        EXPECT_EQ(view->seat(seat).btnSeat->tag(), seat);
        EXPECT_EQ(view->seat(seat).btnPresent->tag(), seat);
    }
}

TEST_F(CaoRuaTable, MySeatOpensMyProfileAndAnEmptySeatTheInvitations) {
    auto view = table();
    // My own seat opens my profile, not the player menu.
    drive("tap id=btnSeatME");
    EXPECT_TRUE(view->viewPlayerMenu()->isHidden());
    EXPECT_TRUE(view->profileSubView() && view->profileSubView()->view()->superview());
}

TEST_F(CaoRuaTable, AnEmptySeatAsksForTheWaitingListAndOpensTheInvitations) {
    auto view = table();
    // An empty seat sends only the waiting-list request, 78, and adds the invitation sheet
    // straight onto the table view.
    drive("tap id=btnSeat2");
    EXPECT_EQ(client.commands(), std::vector<int16_t>{78}) << "the waiting list";
    EXPECT_EQ(view->inviteView()->view()->superview(), view->view().get());
    EXPECT_TRUE(view->viewPlayerMenu()->isHidden());
}

TEST_F(CaoRuaTable, TheOwnersKickAndBuzzGoToTheChosenPlayer) {
    auto view = table();
    // The 0.5 s wait lets the kick button finish fading in. As owner, the kick goes out with room,
    // board and player 8's id, and the menu closes.
    drive("tap id=btnSeat1\nadvance 0.5\ntap id=btnKickPlayer1");
    EXPECT_TRUE(client.sentOnce(11, Bytes().byte(2).byte(5).int32(8).data()));
    EXPECT_TRUE(view->viewPlayerMenu()->isHidden());
    client.clear();
    // Seat 3 is place 3, player 9. The buzz carries only that player's id.
    drive("tap id=btnSeat3\nadvance 0.5\ntap id=btnBuzzPlayer3");
    EXPECT_TRUE(client.sentOnce(103, Bytes().int32(9).data()));
}

// ---------------------------------------------------------------- bubbles and texts

TEST_F(CaoRuaTable, TextsArrivingWhileABubbleShowsFollowTogetherThreeSecondsLater) {
    auto view = table();
    // The first text shows at once in player 8's bubble 1.
    receive(9, Bytes().byte(2).byte(5).int32(8).utf("chao"));
    EXPECT_FALSE(view->chat(1)->isHidden());
    EXPECT_EQ(view->chat(1)->subviews().front()->text(), "chao");
    // Texts that arrive while a bubble is showing are queued. Three seconds later they appear
    // together, joined by ", ", and the bubble hides three seconds after that.
    receive(9, Bytes().byte(2).byte(5).int32(8).utf("ban"));
    receive(9, Bytes().byte(2).byte(5).int32(8).utf("oi"));
    EXPECT_EQ(view->chat(1)->subviews().front()->text(), "chao");
    advance(3.0);
    EXPECT_EQ(view->chat(1)->subviews().front()->text(), "ban, oi");
    advance(3.0);
    EXPECT_TRUE(view->chat(1)->isHidden());
    // The history keeps all three texts, queued or not.
    EXPECT_EQ(view->chatView()->historyChat().size(), 3u);
    // A sender with no seat adds nothing to the history either.
    receive(9, Bytes().byte(2).byte(5).int32(44).utf("who"));
    EXPECT_EQ(view->chatView()->historyChat().size(), 3u) << "a player without a seat shows nothing";
}

TEST_F(CaoRuaTable, BubblesSizeAndPlaceThemselvesByTheirTable) {
    auto view = table();
    view->showChatWithSeat(2, "hello there");
    // The table is 480 wide. Bubble 2 is right aligned with at least 55 left over and stays clear
    // of that seat's present icon.
    EXPECT_LE(view->chat(2)->frame().maxX(), 425) << "right aligned: 480 - 55 at the most";
    EXPECT_FALSE(view->chat(2)->frame().intersects(view->seat(2).btnPresent->frame())) << "clear of the heart";
    EXPECT_EQ(view->chat(2)->frame().height(), 40);
    view->showChatWithSeat(3, "ab:)x:)");
    auto bubbleLabel = std::dynamic_pointer_cast<CustomLabel>(view->chat(3)->subviews().front());
    ASSERT_TRUE(bubbleLabel);
    // The label copies the bundle's emoticons when made, and an earlier test in this
    // process may have loaded them: measure the plain text with no emoticons at all.
    bubbleLabel->setEmoticons({});
    view->hideChat(3);
    // The bubble is hidden and shown again after each emoticon change so that its width is
    // measured afresh.
    view->showChatWithSeat(3, "ab:)x:)");
    const double plain = view->chat(3)->frame().width();
    bubbleLabel->setEmoticons({{":)", "1.png"}});
    view->hideChat(3);
    view->showChatWithSeat(3, "ab:)x:)");
    // Each ":)" replaced by an image adds 8 to the width compared with its two characters, so two
    // of them add 16.
    EXPECT_EQ(view->chat(3)->frame().width(), plain + 16) << "two emoticons widen the bubble by 16";
    view->showChatWithSeat(4, "notice");
    // Bubble 4 is still visible at 3 s and hidden at 4 s, unlike the three seconds other bubbles
    // use.
    advance(3.0);
    EXPECT_FALSE(view->chat(4)->isHidden());
    advance(1.0);
    EXPECT_TRUE(view->chat(4)->isHidden()) << "bubble 4 stays 4 s";
    // The centre bubble 6 sits at (240, 140).
    view->showChatWithSeat(6, "centre");
    EXPECT_EQ(view->chat(6)->center(), (platform::ui::Point{240, 140}));
    // Bubble 7 does not exist: the call is ignored and the texts list keeps its seven entries.
    view->showChatWithSeat(7, "nowhere");
    EXPECT_EQ(view->chatPlayers().size(), 7u);
    // My bubble keeps its place unless a line would run out of the window.
    const double mine = view->chat(0)->frame().x();
    // A long line moves my bubble left only as far as it takes to end within 480. Hiding it puts
    // it back at its usual x.
    view->showChatWithSeat(0, "a line long enough to reach past the edge");
    EXPECT_LE(view->chat(0)->frame().maxX(), 480.0);
    view->hideChat(0);
    EXPECT_EQ(view->chat(0)->frame().x(), mine);
}

TEST_F(CaoRuaTable, MyChatIsTrimmedAndSentAndABlankOneIsNot) {
    auto view = table();
    // A text of only spaces sends nothing. Other texts are trimmed before they are sent and shown.
    view->onChatFromMeWithText("   ");
    EXPECT_TRUE(client.sent().empty());
    view->onChatFromMeWithText("  xin chao  ");
    EXPECT_TRUE(client.sentOnce(9, Bytes().byte(2).byte(5).utf("xin chao").data()));
    EXPECT_EQ(view->chat(0)->subviews().front()->text(), "xin chao");
}

TEST_F(CaoRuaTable, MoneyTextsFlyBetweenTheBoardAndTheSeatOneAtATime) {
    auto view = table();
    // 0 counts as a gain and flies to player 8's avatar. The -300 waits until it has landed.
    view->showFlyTextWirhFromId(8, 0);
    view->showFlyTextWirhFromId(8, -300);
    ASSERT_EQ(view->flyTexts().size(), 1u);
    EXPECT_EQ(view->waitingFlyTexts(), 1u) << "the loss waits for the gain to land";
    EXPECT_EQ(view->flyTexts()[0]->text(), "0");
    EXPECT_EQ(view->flyTexts()[0]->center(), view->seat(1).avatar->center()) << "a gain ends at the seat";
    // After 1 s the loss starts at the seat and ends at the board's centre. One second later no
    // fly text is left.
    advance(1.0);
    ASSERT_EQ(view->flyTexts().size(), 1u);
    EXPECT_EQ(view->flyTexts()[0]->text(), "-300");
    EXPECT_EQ(view->flyTexts()[0]->presentationCenter(), view->seat(1).avatar->center()) << "from the seat";
    EXPECT_EQ(view->flyTexts()[0]->center(), view->imgBoard()->center()) << "a loss ends at the board";
    advance(1.0);
    EXPECT_TRUE(view->flyTexts().empty());
}

TEST_F(CaoRuaTable, AGiftFliesToTheReceiversPresentIcon) {
    auto view = table();
    // The gift view flies toward the receiver, me, so it ends at my seat's present icon. It is
    // removed after 1 s.
    view->onShowGift(3, 8, kMe);
    platform::ui::ViewPtr flying;
    for (const auto& subview : view->view()->subviews())
        if (subview->accessibilityIdentifier() == "flyingGift") flying = subview;
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->center(), view->seat(0).btnPresent->center());
    advance(1.0);
    EXPECT_EQ(flying->superview(), nullptr);
}

// A present icon names who gave the gift it shows; a seat without a gift names nobody.
TEST_F(CaoRuaTable, APresentIconNamesItsGiverAndASeatWithoutAGiftNamesNobody) {
    auto view = table();
    receiveGift(8, 4105, kMe);
    drive("tap id=btnPresentME");
    EXPECT_EQ(dialogText(), "an " + text("KAVO_whoGift"));
    press("OK");
    // Player 8 received no gift, so tapping that present icon opens no dialog.
    drive("tap id=btnPresentPlayer" + std::to_string(view->getSeatFromID(8)));
    EXPECT_EQ(dialogText(), "") << "an got no gift";
}

TEST_F(CaoRuaTable, AResetTableTakesNoLateStep) {
    auto view = table();
    view->showChatWithSeat(1, "hi");
    view->showFlyTextWirhFromId(8, 5);
    // A reset hides the bubbles, drops fly texts and the queued one, and clears the seven texts to
    // empty strings. Timers started before the reset must not show anything again, which the 5 s
    // advance checks.
    view->resetView();
    EXPECT_TRUE(view->chat(1)->isHidden());
    EXPECT_TRUE(view->flyTexts().empty());
    EXPECT_EQ(view->chatPlayers(), std::vector<std::string>(7));
    advance(5.0);
    EXPECT_TRUE(view->chat(1)->isHidden());
}

TEST_F(CaoRuaTable, AResetDuringTheDealOrAPeekDealsNothingMore) {
    auto view = table();
    receive(20, Bytes().byte(2).byte(5).byte(10).int32(100).raw({1, 2, 3}));
    // By 0.3 s my last card has been dealt, so peeking is possible while the rest of the deal is
    // still running.
    advance(0.3);
    view->clickNanBai();
    EXPECT_TRUE(view->peek().isPeeking()) << "my last card is on the table already";
    // A reset stops both the peek and the deal. No card view comes back in the 3 s that follow.
    view->resetView();
    EXPECT_FALSE(view->peek().isPeeking());
    EXPECT_FALSE(view->dealer().isDealing());
    advance(3.0);
    EXPECT_TRUE(view->view()->subviewsOfType<BCCardView>().empty());
}

TEST_F(CaoRuaTable, ShowingAllWithNoCardsAsksForNone) {
    auto view = table();
    // With no cards held, the reveal request carries just the room and board.
    view->showAllCards();
    EXPECT_TRUE(client.sentOnce(21, Bytes().byte(2).byte(5).data()));
    client.clear();
    // An id of -1 means no card, so doFireWithCardId sends nothing.
    view->doFireWithCardId(-1);
    EXPECT_TRUE(client.sent().empty()) << "no card left to ask for";
}

} // namespace
} // namespace kavo::test
