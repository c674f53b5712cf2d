/*
 * Draws and runs the Xi Zach table on top of StakeTableView: a deck button for drawing, an arrow
 * that bobs while it is my turn, a two-card opening deal and hands that grow as cards are drawn.
 * The logic handler drives it through startWithInterval, getRemainTimeWithPlayerId,
 * moveWithPlayerId, showCardsWithPlayers and stopGame, and taps go out through XiZachService.
 * Animations record generation() when they start and compare it in their completions, so
 * newGeneration() at each start makes callbacks from an earlier game stop. Looking at my own
 * face-down cards goes through peek(), and indexBaiNan_ counts how many of them have been turned.
 */
#include "games/xizach/XiZachView.h"

#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "games/xizach/XiZachMessageHandler.h"
#include "games/xizach/XiZachService.h"
#include "platform/foundation/Text.h"
#include "table/base/PlaySound.h"
#include "table/base/TienLenPlayer.h"
#include "table/cards/BCCardView.h"
#include "table/deal/TurnedCard.h"
#include "table/registry/GameController.h"

#include <cmath>

namespace kavo {

namespace {

// Card byte for a card still face down; setCurrentCardsWithCardIDs leaves such a card as it is.
constexpr uint8_t kFaceDown = 255;

// The signed-in user's id, compared with player ids to find my seat and my turn.
int32_t myId() {
    return UIController::myInfo()->IDDB();
}

// The deck's picture by room level.
constexpr const char* kDeckPictures[] = {"bai_rut_binhdan.png", "bai_rut_daigia.png", "bai_rut_vip.png"};

// Where opening card `card` (0 or 1) comes to rest at a screen seat; w and h are the
// card's size on the table.
DealPlace placeOf(int seat, int card, double w, double h) {
    const double width = UIController::screenWidth();
    const double height = UIController::screenHeight();
    const bool pad = Util::isPad();
    // r is 0 or 1, so the second card sits one card width further along at seat 0, and a third of
    // a height or width along at the other seats.
    const double r = card;
    const bool first = card == 0;
    // Seat 0 is at the bottom, seat 1 at the right edge, seat 2 at the top, and any other seat at
    // the left edge.
    switch (seat) {
    case 0:
        // For example, on a phone the second card at seat 0 rests at x = width/2 − 30·iPadX + w
        // and y = height − h/2 − 10.
        return {{width / 2 - 30 * Util::iPadX() + r * w, height - h / 2 - (pad ? 60 : 10)}, 0, {}};
    case 1:
        // At the side and top seats the first card gets a different angle and a small offset so
        // the pair fans out instead of stacking; the second card has no offset.
        return {{width - (pad ? 160 : 90) - w / 2, height / 2 + (1 - r) * h / 3},
                first ? -M_PI / 1.7 : -M_PI / 2,
                first ? platform::ui::Point{4, -4} : platform::ui::Point{}};
    case 2:
        return {{width / 2 - r * w / 3, (pad ? 200 : 70) + h / 2},
                first ? M_PI / 1.2 : M_PI,
                first ? platform::ui::Point{-4, -6} : platform::ui::Point{}};
    default:
        return {{(pad ? 190 : 100) + w / 2, height / 2 - (1 - r) * h / 3},
                first ? M_PI / 2.3 : M_PI / 2,
                first ? platform::ui::Point{0, 4} : platform::ui::Point{}};
    }
}

} // namespace

XiZachView::XiZachView() : StakeTableView(XiZachMessageHandler::kGameType, "KAVO_xiZach") {}

void XiZachView::requestMaxPlayers(int8_t max) {
    XiZachService::getInstance().setMaxPlayerWithRoomId(roomId(), boardId(), max);
}

void XiZachView::viewDidLoad() {
    // Runs first because the positions below are taken from imgBoard().
    StakeTableView::viewDidLoad();
    waitToPlayNextSound_ = false;
    const auto board = imgBoard()->center();
    const auto deckSize = Util::changeSizeFromSize({35, 45});
    btnBaiTy_ = platform::ui::Button::make({0, 0, deckSize.width, deckSize.height});
    btnBaiTy_->setAccessibilityIdentifier("btnBaiTy");
    // A little below the felt's middle: above it the top seat's bubble has two lines' room
    // under the seat, and the left seat's beside its avatar.
    btnBaiTy_->setCenter({board.x, board.y + 15 * Util::iPadY()});
    const int level = GameController::getLevelRoom();
    // Levels 0 and 1 pick their own picture; any other level, negative ones included, takes the
    // third.
    btnBaiTy_->setBackgroundImage(Util::getImageWithName(kDeckPictures[level == 0 ? 0 : level == 1 ? 1 : 2]));
    btnBaiTy_->onTouchUpInside([this] { clickRutBai(); });
    view()->addSubview(btnBaiTy_);
    const auto arrowSize = Util::changeSizeFromSize({20, 30});
    imgNextMe_ = platform::ui::ImageView::make({0, 0, arrowSize.width, arrowSize.height});
    imgNextMe_->setAccessibilityIdentifier("imgNextMe");
    imgNextMe_->setImage(Util::getImageWithName("icon_next_me.png"));
    // The arrow starts 40 iPad units above the deck; animationWhenNextIsMe moves it between 40 and
    // 20 above.
    imgNextMe_->setCenter({board.x, btnBaiTy_->center().y - 40 * Util::iPad()});
    imgNextMe_->setHidden(true);
    view()->addSubview(imgNextMe_);
    btnFire()->onTouchUpInside([this] { clickFire(); });
}

void XiZachView::resetView() {
    StakeTableView::resetView();
    // Clears the sound throttle and the arrow flag so that both can start fresh after a reset.
    waitToPlayNextSound_ = false;
    arrowMoving_ = false;
}

void XiZachView::setupPlayersWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                      const std::vector<std::shared_ptr<Player>>& players) {
    StakeTableView::setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
    // A newly joined table counts as between games until startWithInterval, so turn notices and
    // deck taps are ignored until then.
    setIsGameEnd(true);
}

std::string XiZachView::myStakeText(int32_t money) const {
    return Util::formatNumber(money) + " Zel";
}

// ---------------------------------------------------------------- the game

void XiZachView::setNextPlayer(int32_t playerId) {
    // Stored first, because the arrow loop's completion reads the next player back to decide
    // whether to go on.
    nextPlayer_.store(playerId);
    const bool mine = playerId == myId();
    btnAutoSelected()->setHidden(!mine);
    imgNextMe_->setHidden(!mine);
    // Starts the arrow loop; it returns at once if a loop is already running.
    if (mine) animationWhenNextIsMe();
}

void XiZachView::startWithInterval(int8_t interval, int32_t whoMove, const std::vector<uint8_t>& myCards) {
    Util::callRung();
    // A new generation makes callbacks of the last game's animations see a changed value and stop.
    newGeneration();
    peek().dismiss();
    removeCardViews();
    setIsStartGame(true);
    setIsGameEnd(false);
    // No card turned yet, the deal not done, no score line kept and no turn notice pending.
    indexBaiNan_ = 0;
    daChiaBaiXong_ = false;
    diemso_.clear();
    turnSlot_ = -1;
    btnStart()->setHidden(true);
    setNextPlayer(whoMove);
    btnFire()->setHidden(false);
    const auto& list = players();
    for (size_t i = 0; i < list.size(); ++i) {
        auto player = cardPlayer(list[i]);
        if (!player) continue;
        player->setIsDaXet(false);
        player->setFinishPosition(-1);
        // A record with id -1 gets no cards.
        if (player->IDDB() == -1) continue;
        const bool mine = player->IDDB() == myId();
        auto hand = std::make_shared<TienLenPlayer::Hand>();
        for (int c = 0; c < kOpeningCards; ++c) {
            // Only my hand gets real ids; every other card is made with id -1. If fewer than two
            // of my cards arrived, the missing ones are -1 as well.
            const int8_t id = mine && size_t(c) < myCards.size() ? int8_t(myCards[size_t(c)]) : int8_t(-1);
            hand->push_back(BCCardView::withCardID(id, true, player->IDDB(), false));
        }
        player->setCards(hand);
        if (mine) {
            // Records which entry of players() is at seat 0 before assignSeatsFromMine lays out
            // the other seats.
            seats()[0] = int(i);
            setSeatInfoWithSeat(0, player);
        }
    }
    assignSeatsFromMine();
    for (int s = 1; s < kSeats; ++s)
        if (auto player = playerAtSeat(s); player && player->IDDB() != -1) setSeatInfoWithSeat(s, player);
    // Deals kOpeningCards passes over kSeats seats, 0.15 s apart, skipping a seat and pass for
    // which cardToDeal finds no card. One closing callback sets daChiaBaiXong_, which clickFire
    // needs before a peek can start; the other shows the fire button again.
    dealer().start(
        {kSeats, kOpeningCards, 0.15}, [this](int seat, int pass) { return cardToDeal(seat, pass) != nullptr; },
        [this](int seat, int pass) { dealCard(seat, pass); },
        [this] {
            bringOverlaysToFront();
            daChiaBaiXong_ = true;
        },
        [this] {
            bringOverlaysToFront();
            btnFire()->setHidden(false);
        });
    showOKImageWithMode(1);
    setInterval(interval);
    setDieTime(interval);
    // The turn clock starts at the seat of whoever moves first.
    setTimerWithSeat(getSeatFromID(whoMove));
    schedulePlayerTime();
    setHiddenButtonSeat(true);
}

// Seats 0-3 get their first card, then their second.
void XiZachView::dealCard(int seat, int pass) {
    auto card = cardToDeal(seat, pass);
    // Nothing when cardToDeal has no card for this seat and pass.
    if (!card) return;
    PlaySound::playSoundWithSource(Resources::getInstance().bai_chia_bai());
    const auto size = card->frame().size;
    // Every card flies from the screen's centre to its resting place from placeOf.
    const platform::ui::Point deck{UIController::screenWidth() / 2.0, UIController::screenHeight() / 2.0};
    DealStepper::flyCard(card, *view(), deck, placeOf(seat, pass, size.width, size.height));
    // Keeps the peek's overlay above the card just added.
    peek().keepOnTop(*view());
}

void XiZachView::getRemainTimeWithPlayerId(int32_t playerId, int seconds) {
    // A turn reported after the game ended changes nothing.
    if (isGameEnd()) return;
    setNextPlayer(playerId);
    const bool owner = playerId == ownerId();
    const std::string name = owner ? text("KAVO_owner") : getPlayerNameFromID(playerId);
    const std::string line = text("KAVO_nextPlayer") + " " + name + "!";
    const int ownerSeat = getSeatFromID(ownerId());
    // The previous turn's notice is withdrawn first so that notices from older turns don't pile
    // up.
    withdrawTurnNotice();
    // The notice goes to slot 4 when the owner is next, otherwise to the owner's seat, or to seat
    // 0 when the owner has no seat. For example, with the owner at seat 2 and another player next,
    // it goes to slot 2.
    turnSlot_ = owner ? 4 : ownerSeat < 0 ? 0 : ownerSeat;
    turnLine_ = line;
    showChatWithSeat(turnSlot_, line);
    setInterval(seconds);
    setDieTime(seconds);
    // The timer moves to the next player's own seat, not to the notice's slot.
    setTimerWithSeat(getSeatFromID(playerId));
    schedulePlayerTime();
    setHiddenButtonSeat(true);
}

void XiZachView::withdrawTurnNotice() {
    // −1 means no notice is pending.
    if (turnSlot_ < 0) return;
    // Still waiting behind another line, the notice of a turn that is over never shows.
    withdrawWaitingLine(turnSlot_, turnLine_);
    // Shown, it gives way to what waits behind it; a line that has taken its place stays.
    const auto& bubble = chat(turnSlot_);
    // The bubble's first subview is its label; the bubble moves on only if that label still shows
    // this exact line.
    const auto label = bubble->subviews().empty() ? nullptr : bubble->subviews().front();
    if (!bubble->isHidden() && label && label->text() == turnLine_) showChatAtSeat(turnSlot_);
    turnSlot_ = -1;
}

void XiZachView::animationWhenNextIsMe() {
    // The flag keeps a second call from starting a parallel loop.
    if (arrowMoving_) return;
    arrowMoving_ = true;
    // The completions hold only a weak reference, so a closed view ends the loop.
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    const uint64_t made = generation();
    const auto deck = btnBaiTy_->center();
    const double iPad = Util::iPad();
    auto arrow = imgNextMe_;
    // Moves the arrow to 40 units above the deck in 0.4 s, then back to 20 in another 0.4 s, and
    // repeats.
    platform::ui::View::animate(
        0.4,
        [arrow, deck, iPad] {
            arrow->setCenter({deck.x, deck.y - 40 * iPad});
        },
        [weak, made, arrow, deck, iPad](bool) {
            auto self = std::dynamic_pointer_cast<XiZachView>(weak.lock());
            if (!self) return;
            // A new game began during the first half: the flag is cleared and the loop ends there.
            if (self->generation() != made) {
                self->arrowMoving_ = false;
                return;
            }
            platform::ui::View::animate(
                0.4,
                [arrow, deck, iPad] {
                    arrow->setCenter({deck.x, deck.y - 20 * iPad});
                },
                [weak, made](bool) {
                    auto self = std::dynamic_pointer_cast<XiZachView>(weak.lock());
                    if (!self) return;
                    self->arrowMoving_ = false;
                    // Hides the arrow and stops when a new game began or the turn is no longer
                    // mine; otherwise the next round starts.
                    if (self->generation() != made || self->nextPlayer() != myId()) {
                        self->imgNextMe_->setHidden(true);
                        return;
                    }
                    self->animationWhenNextIsMe();
                });
        });
}

void XiZachView::rutBaiWithCardId(uint8_t cardId, int32_t playerId) {
    const int seat = getSeatFromID(playerId);
    auto record = cardPlayer(playerAtSeat(seat));
    // Nothing while I watch without cards (I came during a game) or for a player not seated.
    if (handOf(playerAtSeat(0)).empty() || seat < 0 || !record) return;
    // Read before the deal's steps have run (a slow client), the card would take its place from
    // an opening card still at the deck and stay there, over the deck: the deal ends first.
    if (dealer().isDealing()) dealer().finishNow();
    if (playerId == myId()) btnFire()->setHidden(false);
    PlaySound::playSoundWithSource(Resources::getInstance().bai_chia_bai());
    // The hand as it stood before the new card, used to shift the old cards and to place the new
    // one after the last.
    const auto earlier = handOf(record);
    auto card = BCCardView::withCardID(int8_t(cardId), true, playerId, false);
    // A player with no hand yet gets an empty one to hold the card.
    if (!record->cards()) record->setCards(std::make_shared<TienLenPlayer::Hand>());
    record->cards()->push_back(card);
    const int n = int(record->cards()->size());
    card->setCenter({UIController::screenWidth() / 2.0, UIController::screenHeight() / 2.0});
    view()->addSubview(card);
    // At side seats odd counts nudge the new card 2 points sideways; for example, the third card
    // (n = 3) moves 2 and the fourth not at all.
    const double odd = n % 2 == 1 ? 2 : 0;
    platform::ui::View::animate(0.3, [&] {
        // Each older card turns a further −π/(n+18); for example, when the third card arrives the
        // old ones turn by π/21.
        const double spread = -M_PI / (n + 18);
        for (const auto& old : earlier) {
            auto c = old->center();
            switch (seat) {
            case 0:
                // At seat 0 each old card's centre moves to its former left edge, half a width to
                // the left.
                old->setCenter({old->frame().origin.x, c.y});
                break;
            case 1:
            case 3:
                old->setTransform(old->transform().rotated(spread));
                old->setCenter({c.x, c.y + 10});
                break;
            default:
                old->setTransform(old->transform().rotated(spread));
                old->setCenter({c.x + 10, c.y});
                break;
            }
        }
        // With no earlier card, the new one stays at the screen's centre where it was added.
        if (earlier.empty()) return;
        const auto& last = earlier.back();
        const auto at = last->center();
        switch (seat) {
        case 0:
            // The new card goes 1.5 widths right of the shifted last card's left edge, one width
            // right of its centre.
            card->setCenter({last->frame().origin.x + 1.5 * last->frame().size.width, at.y});
            break;
        case 1:
            card->setTransform(card->transform().rotated(-M_PI / 2.3));
            card->setCenter({at.x - odd, at.y - 10});
            break;
        case 2:
            card->setTransform(card->transform().rotated(-M_PI / 1.2));
            card->setCenter({at.x - 10, at.y});
            break;
        default:
            card->setTransform(card->transform().rotated(M_PI / 1.7));
            card->setCenter({at.x + odd, at.y + 10});
            break;
        }
    });
    // Keeps the overlays above the card just added.
    bringOverlaysToFront();
}

void XiZachView::moveWithPlayerId(int32_t playerId, const std::vector<uint8_t>& cards) {
    const int seat = getSeatFromID(playerId);
    if (seat < 0) return;
    // For anyone but the owner the bytes are the faces to show.
    if (playerId != ownerId()) {
        setCurrentCardsWithCardIDs(cards, seat);
        return;
    }
    // For the owner the count decides: the same count turns cards over, more cards means the last
    // byte is a newly drawn card, and fewer does nothing. For example, holding 2 with 3 bytes
    // received, the third byte is drawn.
    const size_t held = handOf(playerAtSeat(seat)).size();
    if (held == cards.size())
        setCurrentCardsWithCardIDs(cards, seat);
    else if (held < cards.size())
        rutBaiWithCardId(cards.back(), playerId); // the owner drew it: it joins his fan
}

void XiZachView::setCurrentCardsWithCardIDs(const std::vector<uint8_t>& cards, int seat) {
    PlaySound::playSoundWithSource(Resources::getInstance().bai_lat_bai());
    const auto hand = handOf(playerAtSeat(seat));
    for (size_t i = 0; i < cards.size() && i < hand.size(); ++i) {
        // Face-down bytes and cards already checked stay as they are; bytes beyond the hand's size
        // are ignored.
        if (cards[i] == kFaceDown || hand[i]->isChecked()) continue;
        layTurnedFace(*hand[i], cards[i]);
    }
}

void XiZachView::ShowDiemSoWithWho(int32_t playerId, const std::string& line) {
    // After the game the line shows in that player's seat bubble, for seats 0 to 4 only.
    if (isGameEnd()) {
        const int seat = getSeatFromID(playerId);
        if (seat >= 0 && seat <= 4) showChatWithSeat(seat, line);
        return;
    }
    // During the game only my own score is kept. showMyCardWithCard shows it once two of my cards
    // are turned.
    if (playerId != myId()) return;
    btnFire()->setHidden(true);
    diemso_ = line;
}

void XiZachView::showCardsWithPlayers(const std::vector<XiZachHand>& hands) {
    // An open peek is put away first so that its card is turned the usual way.
    if (auto card = peek().backCard()) backPointbaiNan(card);
    for (const auto& hand : hands) {
        std::vector<uint8_t> bytes;
        for (int c = 0; c < hand.count && c < XiZachHand::kMaxCards; ++c)
            bytes.push_back(uint8_t(hand.cards[size_t(c)] & 0xff));
        moveWithPlayerId(hand.playerId, bytes);
    }
    // Every hand lies face up now, mine too: a card I never turned is turned for me.
    for (const auto& card : handOf(playerAtSeat(0)))
        if (card->isTouch()) showMyCardWithCard(card);
    btnStart()->setHidden(false);
}

void XiZachView::stopGame() {
    Util::callRung();
    stopTurnClock();
    // Stops any deal still running.
    dealer().cancel();
    imgNextMe_->setHidden(true);
    setCurrentPlayer(-1);
    setIsStartGame(false);
    setIsGameEnd(true);
    // Only the owner is ready at once for the next game; everyone else must press ready again.
    UIController::myInfo()->setIsReady(ownerId() == myId() ? 1 : 0);
    setTimerWithSeat(-1);
    setHiddenButtonSeat(false);
    btnFire()->setHidden(true);
    btnAutoSelected()->setHidden(true);
    peek().dismiss();
    setKindOfStart(kContinue);
}

void XiZachView::playingWithInterval(int interval, int count) {
    StakeTableView::playingWithInterval(interval, count);
    btnStart()->setHidden(true);
}

void XiZachView::showHandAmount(const std::shared_ptr<Player>& player, int64_t amount) {
    // Plays the money sound at most once per 1.5 s, so results arriving together make one sound.
    if (!waitToPlayNextSound_) {
        PlaySound::playSoundWithSource(Resources::getInstance().com_trung_tien());
        waitToPlayNextSound_ = true;
        // afterDelay passes the view back as a StakeTableView, which is cast back to clear the
        // flag 1.5 s later.
        afterDelay(1.5, [](StakeTableView& self) { static_cast<XiZachView&>(self).waitToPlayNextSound_ = false; });
    }
    StakeTableView::showHandAmount(player, amount);
}

// ---------------------------------------------------------------- actions

void XiZachView::clickRutBai() {
    // Draws only during a game and only on my turn.
    if (isGameEnd() || nextPlayer() != myId()) return;
    XiZachService::getInstance().moveWithRoomId(roomId(), boardId(), XiZachService::kDraw);
}

void XiZachView::clickAutomaticSelectedCards() {
    btnFire()->setHidden(true);
    XiZachService::getInstance().moveWithRoomId(roomId(), boardId(), XiZachService::kStand);
}

void XiZachView::checkHand(int32_t playerId) {
    // Only the owner, on his own turn, may check a hand.
    if (nextPlayer() != myId() || ownerId() != myId()) return;
    auto player = cardPlayer(playerWithId(playerId));
    // Each player is checked once per game: the flag is set before the request goes out, and
    // startWithInterval clears it.
    if (!player || player->isDaXet()) return;
    player->setIsDaXet(true);
    XiZachService::getInstance().xetBaiWithRoomId(roomId(), boardId(), playerId);
}

void XiZachView::xetBaiWithPlayer(int32_t playerId) {
    PeekTable::xetBaiWithPlayer(playerId);
    checkHand(playerId);
}

void XiZachView::clickViewPlayerInfo(platform::ui::Button& button) {
    const std::string title = button.titleForState(platform::ui::ControlState::Normal);
    // A button without a title does nothing.
    if (title.empty()) return;
    if (isGameEnd()) {
        GameCardView::clickViewPlayerInfo(button);
        return;
    }
    // On the owner's turn a seat's info button asks for that hand whoever presses it, and
    // as often: the once-only flag is the card tap's, a refusal the server's to give.
    const int32_t playerId = int32_t(platform::parseLeadingInteger(title));
    auto player = cardPlayer(playerWithId(playerId));
    if (!player || player->isDaXet() || nextPlayer() != ownerId()) return;
    XiZachService::getInstance().xetBaiWithRoomId(roomId(), boardId(), playerId);
}

void XiZachView::clickFire() {
    // Needs the deal finished and no peek already open.
    if (!daChiaBaiXong_ || peek().isPeeking()) return;
    // Only a card already on the table: one still to be dealt has no place to go back to.
    for (const auto& card : handOf(myRecord())) {
        if (!card->isTouch() || card->superview() != view().get()) continue;
        beginNanbai(card);
        return;
    }
}

void XiZachView::beginNanbai(const std::shared_ptr<BCCardView>& card) {
    // As at the other three-card tables the back comes off under the cover; the card counts
    // as turned once the cover is dragged off it (backPointbaiNan), so a peek put away
    // unlooked leaves it face down.
    peek().begin(card, *view(), [](const std::shared_ptr<BCCardView>& zoomed) {
        // Takes off the zoomed card's topmost subview, but only when it has at least two, so the
        // last one stays.
        if (zoomed->subviews().size() >= 2) zoomed->subviews().back()->removeFromSuperview();
    });
}

void XiZachView::backPointbaiNan(const std::shared_ptr<BCCardView>& card) {
    // Ends the peek, then turns the card through showMyCardWithCard so that indexBaiNan_ and the
    // score line update.
    PeekTable::backPointbaiNan(card);
    peek().end(card, [this, card] {
        bringOverlaysToFront();
        showMyCardWithCard(card);
    });
}

void XiZachView::cardPeekedAway(const std::shared_ptr<BCCardView>& card) {
    // Passes on the card's backCard(); a null card does nothing.
    if (card) backPointbaiNan(card->backCard());
}

void XiZachView::cardTapped(const std::shared_ptr<BCCardView>& card) {
    if (!card) return;
    // My own face-down cards turn over; any other card asks to check its player's hand.
    if (card->isTouch())
        showMyCardWithCard(card);
    else
        xetBaiWithPlayer(card->playerID());
}

void XiZachView::showMyCardWithCard(const std::shared_ptr<BCCardView>& card) {
    PeekTable::showMyCardWithCard(card);
    // A card of mine still face down (touchable) turns once; a peek already took its back off.
    if (!card || !card->isTouch()) return;
    // The cover fades over 0.4 s and is removed only if no new game has started in the meantime.
    if (card->subviews().size() >= 2) {
        auto cover = card->subviews().back();
        std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
        const uint64_t made = generation();
        platform::ui::View::animate(
            0.4, [cover] { cover->setAlpha(0); },
            [weak, made, cover](bool) {
                auto self = weak.lock();
                auto* table = dynamic_cast<XiZachView*>(self.get());
                if (table && table->generation() == made) cover->removeFromSuperview();
            });
    }
    // For example, after my second opening card turns, indexBaiNan_ is 2, so a score already kept
    // shows in my bubble. Fire hides once the turned count reaches the size of my hand.
    ++indexBaiNan_;
    card->setIsTouch(false);
    if (indexBaiNan_ >= 2 && !diemso_.empty()) showChatWithSeat(0, diemso_);
    if (btnFire()) btnFire()->setHidden(indexBaiNan_ >= int(handOf(playerAtSeat(0)).size()));
}

} // namespace kavo
