/*
 * Adds the stake-table layer on top of GameCardView: stake labels for screen seats 1 to 3, seat
 * mapping from my own place, ready and start checks, stake display, and the hand helpers the games
 * use. Delayed steps go through afterDelay, which tags each timer with the current generation.
 * newGeneration, run by resetView and onLeftTable, bumps the generation, invalidates pending
 * timers and cancels the dealer and the peek, so a step scheduled for an older hand does nothing.
 * resetSeat makes my place seat 0, fills seats 1 to 3 through assignSeatsFromMine, then draws or
 * clears each seat and adds the gifts.
 */
#include "table/base/StakeTableView.h"

#include "account/ProfileSubView.h"
#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Font.h"
#include "portal/GlobalService.h"
#include "table/base/PlaySound.h"
#include "table/base/TienLenPlayer.h"
#include "table/cards/BCCardView.h"
#include "table/sheets/InviteView.h"
#include "table/sheets/boardChat.h"

namespace kavo {

namespace {

// My own database id, the value every IDDB comparison below is made against.
int32_t myId() {
    return UIController::myInfo()->IDDB();
}

// The stake labels of seats 1, 2 and 3 on the phone.
constexpr double kStakeLabels[][4] = {{360, 95, 120, 20}, {95, 45, 120, 20}, {0, 95, 120, 20}};

} // namespace

StakeTableView::StakeTableView(int8_t gameType, std::string titleKey) : GameCardView(gameType, std::move(titleKey)) {}

StakeTableView::~StakeTableView() {
    // Invalidating each timer still held keeps a scheduled step from firing on a view being
    // destroyed; the callbacks also check their weak pointer.
    for (auto& timer : timers_)
        if (timer) timer->invalidate();
}

void StakeTableView::viewDidLoad() {
    GameCardView::viewDidLoad();
    // Seat 0 gets no label, because my own stake shows on btnCuoc (see setMoneyOnBoard). Row s-1
    // of kStakeLabels is seat s, so seat 2 uses {95, 45, 120, 20} before changeRectFromRect
    // converts it.
    for (int s = 1; s < kSeats; ++s) {
        auto label = platform::ui::Label::make(Util::changeRectFromRect(
            {kStakeLabels[s - 1][0], kStakeLabels[s - 1][1], kStakeLabels[s - 1][2], kStakeLabels[s - 1][3]}));
        label->setAccessibilityIdentifier("lblCuoc" + std::to_string(s));
        label->setBackgroundColor(platform::ui::Color::clear());
        label->setTextColor(platform::ui::Color::white());
        // The base size of 15 is multiplied by the Util::iPad() factor.
        label->setFont(platform::ui::Font::boldSystem(15 * Util::iPad()));
        label->setTextAlignment(platform::ui::TextAlignment::Center);
        // Labels start hidden; setSeatInfoWithSeat shows one only for a seated player who is not
        // the owner.
        label->setHidden(true);
        view()->addSubview(label);
        // Index 0 of lblCuoc_ stays null, which is why unsetSeatInfoWithSeat checks the label
        // before using it.
        lblCuoc_[size_t(s)] = label;
    }
    // No turn is ever skipped at these tables; peeking, turning and standing come with a
    // deal, so none of them stands beside Start before one.
    btnSkip()->setHidden(true);
    btnFire()->setHidden(true);
    btnAutoSelected()->setHidden(true);
    // Without a board image the peek spot is placed from the origin; otherwise it sits 20 points
    // below the board's centre.
    const auto board = imgBoard() ? imgBoard()->center() : platform::ui::Point{0, 0};
    // Escape puts a peek away unlooked: the card goes home face down, and nothing is turned,
    // sent or counted (Xi Zach's own end of a peek turns the card).
    peek_.load(myId(), {board.x, board.y + 20}, view()->frame(), [this](const std::shared_ptr<BCCardView>& card) {
        peek_.end(card, [this] { bringOverlaysToFront(); });
    });
}

std::shared_ptr<platform::Timer> StakeTableView::afterDelay(double seconds,
                                                            std::function<void(StakeTableView&)> action) {
    // Fired or invalidated timers are pruned first, so timers_ holds only steps that may still
    // run.
    std::erase_if(timers_, [](const auto& timer) { return !timer || !timer->isValid(); });
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // The callback keeps only a weak pointer and the generation at scheduling time. If the view is
    // gone, or newGeneration ran meanwhile (made under 3, fired under 4), the action is skipped.
    const uint64_t made = generation_;
    auto timer = platform::Timer::scheduled(seconds, false, [weak, made, action] {
        // weak_from_this yields the ViewController base, so the pointer is cast back to this class
        // before use.
        auto self = std::dynamic_pointer_cast<StakeTableView>(weak.lock());
        if (self && self->generation_ == made) action(*self);
    });
    timers_.push_back(timer);
    // The timer is returned so a caller can invalidate it early; it also stays in timers_ for
    // newGeneration and the destructor.
    return timer;
}

void StakeTableView::newGeneration() {
    // The bump alone turns every callback already scheduled into a no-op; the timers are then
    // invalidated and forgotten, and the deal and peek under way are cancelled.
    ++generation_;
    for (auto& timer : timers_)
        if (timer) timer->invalidate();
    timers_.clear();
    dealer_.cancel();
    peek_.cancel();
}

void StakeTableView::resetView() {
    // A reset drops pending steps, closes any open peek and stops the turn clock before the base
    // resets the table.
    newGeneration();
    peek_.dismiss();
    stopTurnClock();
    GameCardView::resetView();
}

void StakeTableView::onLeftTable() {
    // Leaving drops pending steps and the peek, but does not stop the turn clock here.
    newGeneration();
    peek_.dismiss();
    GameCardView::onLeftTable();
}

void StakeTableView::setupPlayersWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                          const std::vector<std::shared_ptr<Player>>& players) {
    // The join sound plays before the base seats the players.
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_join_board());
    GameCardView::setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
}

// ---------------------------------------------------------------- seats

void StakeTableView::assignSeatsFromMine() {
    const int count = int(players().size());
    // With no players the modulo below would divide by zero, so nothing is mapped.
    if (count == 0) return;
    auto& map = seats();
    // Each seat takes the place after the previous seat's, wrapping: with 4 places and me at place
    // 2, seats 1 to 3 get places 3, 0 and 1.
    for (int s = 1; s < kSeats; ++s)
        map[size_t(s)] = (map[size_t(s - 1)] + 1) % count;
}

void StakeTableView::resetSeat() {
    const auto& list = players();
    // Each place below kSeats has its seat cleared first. The place holding my id becomes seat 0;
    // if my id is absent, seat 0 keeps the place it had.
    for (size_t i = 0; i < list.size(); ++i) {
        if (int(i) < kSeats) unsetSeatInfoWithSeat(int(i));
        if (list[i]->IDDB() == myId()) {
            seats()[0] = int(i);
            setSeatInfoWithSeat(0, list[i]);
        }
    }
    assignSeatsFromMine();
    // Seats with no player, or with one who left (IDDB -1), are cleared.
    for (int s = 1; s < kSeats; ++s) {
        auto player = playerAtSeat(s);
        if (player && player->IDDB() != -1)
            setSeatInfoWithSeat(s, player);
        else
            unsetSeatInfoWithSeat(s);
    }
    setInvatingOnChair();
    // Every gift button is reset to the default image, then gifts are added only for the first
    // kSeats places that hold a player.
    for (int s = 0; s < kSeats; ++s)
        seat(s).btnPresent->setImage(Util::getImageWithName(Player::kDefaultGiftImage));
    for (size_t i = 0; i < list.size() && i < size_t(kSeats); ++i)
        if (list[i]->IDDB() != -1) addGiftOnBoardWithPlayer(list[i]);
}

void StakeTableView::setAtSeat(int place, const std::shared_ptr<Player>& player) {
    auto& list = mutablePlayers();
    // A null player or a place beyond the current list is only logged, so the list never grows
    // here.
    if (!player || place < 0 || size_t(place) >= list.size()) {
        platform::log("stake table: no place " + std::to_string(place) + " for a player, dropped");
        return;
    }
    // The friend flag is refreshed from Resources before the player is stored.
    player->setIsFriend(Resources::getInstance().playerIsFriend(player->IDDB()) ? 1 : 0);
    list[size_t(place)] = player;
}

void StakeTableView::playerLeaveWithId(int32_t playerId) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_leave_board());
    // The record stays in the list as an empty place marked by IDDB -1, which the seat, ready and
    // start checks skip. Only the first match is cleared.
    for (const auto& player : players()) {
        if (player->IDDB() != playerId) continue;
        player->setIDDB(-1);
        player->setName("");
        player->setExp(0);
        player->setIsReady(0);
        player->setIsFriend(0);
        break;
    }
    // Between hands the cards left on the table go too; during a hand they stay.
    if (isGameEnd()) removeCardViews();
}

void StakeTableView::setSeatInfoWithSeat(int s, const std::shared_ptr<Player>& player) {
    GameCardView::setSeatInfoWithSeat(s, player);
    // Seat 0 and seats out of range get only the base drawing; for seats 1 to 3 the label is
    // hidden for the owner and shown for anyone else.
    if (s >= 1 && s < kSeats && player) lblCuoc_[size_t(s)]->setHidden(player->IDDB() == ownerId());
}

void StakeTableView::unsetSeatInfoWithSeat(int s) {
    GameCardView::unsetSeatInfoWithSeat(s);
    // The null check covers index 0 and any call made before viewDidLoad has made the labels.
    if (s >= 1 && s < kSeats && lblCuoc_[size_t(s)]) lblCuoc_[size_t(s)]->setHidden(true);
}

// ---------------------------------------------------------------- ready, start

void StakeTableView::setReadyWithPlayerId(int32_t playerId, bool ready) {
    Util::callRung();
    auto& resources = Resources::getInstance();
    PlaySound::playSoundWithSource(ready ? resources.com_ready() : resources.com_no_ready());
    const bool mine = playerId == myId();
    // My ready flag is kept on myInfo as well as on my player record.
    if (mine) UIController::myInfo()->setIsReady(ready ? 1 : 0);
    for (const auto& player : players())
        if (player->IDDB() == playerId) player->setIsReady(ready ? 1 : 0);
    if (mine) setKindOfStart(ready ? kNoReady : kReady);
}

void StakeTableView::doStartGame() {
    int ready = 0;
    int notReady = 0;
    for (const auto& player : players()) {
        // Counts the other seated players, leaving out empty places and me.
        if (player->IDDB() == -1 || player->IDDB() == myId()) continue;
        (player->isReady() ? ready : notReady) += 1;
    }
    // Start needs at least one other player and all of them ready; two ready and one not gives the
    // cannot-start notice.
    if (ready >= 1 && notReady == 0) {
        // The table's stake must not exceed my money; money() is widened to 64 bits before the
        // comparison.
        if (int64_t(money()) <= UIController::myInfo()->money())
            GlobalService::getInstance().startGameWithRoomId(roomId(), boardId());
        else
            UIController::showNotice(text("KAVO_koDuTienCuoc"));
        return;
    }
    UIController::showNotice(text("KAVO_cannotStart"));
}

void StakeTableView::doReady() {
    GameCardView::doReady();
    // After the base's ready step, the cards of the last hand are removed.
    removeCardViews();
}

void StakeTableView::resetCard(bool clearCards) {
    showOKImageWithMode(2);
    // The owner sees Start and everyone else Ready. My record's cards are set to null whether or
    // not the card views are removed.
    setKindOfStart(ownerId() == myId() ? kStart : kReady);
    if (clearCards) removeCardViews();
    if (auto mine = cardPlayer(myRecord())) mine->setCards(nullptr);
}

void StakeTableView::resetReady() {
    for (const auto& player : players())
        player->setIsReady(0);
    // During a hand only the flags are cleared; the start button comes back only once the hand has
    // ended.
    if (!isGameEnd()) return;
    // The start button comes back a moment later, on the main loop: nothing waits.
    afterDelay(0.1, [](StakeTableView& self) { self.setKindOfStart(self.ownerId() == myId() ? kStart : kReady); });
}

// ---------------------------------------------------------------- stakes and money

std::string StakeTableView::myStakeText(int32_t money) const {
    return Util::formatNumber(money) + " " + text("KAVO_zel");
}

void StakeTableView::setMoneyOnBoard(int32_t money, int32_t playerId) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_dat_tien());
    // Seat 0 takes its title from the virtual myStakeText so a game can word my button its own
    // way; the other seats always use this fixed text.
    const std::string amount = Util::formatNumber(money) + " " + text("KAVO_zel");
    for (int s = 0; s < kSeats; ++s) {
        auto player = playerAtSeat(s);
        // Only the seat holding that id is updated, and never the owner's, whose stake is not
        // shown.
        if (!player || player->IDDB() != playerId || player->IDDB() == ownerId()) continue;
        if (s == 0)
            btnCuoc()->setTitle(myStakeText(money));
        else
            lblCuoc_[size_t(s)]->setText(amount);
        setSeatInfoWithSeat(s, player);
    }
}

void StakeTableView::showHandAmount(const std::shared_ptr<Player>& player, int64_t /*amount*/) {
    const int s = getSeatFromID(player->IDDB());
    // getSeatFromID is negative for a player who is not seated, and such a player is not drawn.
    if (s >= 0) setSeatInfoWithSeat(s, player);
}

void StakeTableView::playingWithInterval(int, int) {
    // The interval and count go unused here. Every ready flag is cleared and each seated player
    // redrawn while the hand runs.
    setIsGameEnd(false);
    showChatWithSeat(4, text("KAVO_playingBoard"));
    btnFire()->setHidden(true);
    for (const auto& player : players()) {
        player->setIsReady(0);
        const int s = getSeatFromID(player->IDDB());
        if (player->IDDB() != -1 && s >= 0) setSeatInfoWithSeat(s, player);
    }
}

// ---------------------------------------------------------------- hands

std::shared_ptr<TienLenPlayer> StakeTableView::cardPlayer(const std::shared_ptr<Player>& player) {
    // Null when the player's record is not a TienLenPlayer.
    return std::dynamic_pointer_cast<TienLenPlayer>(player);
}

std::vector<std::shared_ptr<BCCardView>> StakeTableView::handOf(const std::shared_ptr<Player>& player) {
    std::vector<std::shared_ptr<BCCardView>> hand;
    auto record = cardPlayer(player);
    // Empty for a record without cards; cards that are not BCCardViews are skipped, so indices
    // count BCCardViews only.
    if (!record || !record->cards()) return hand;
    for (const auto& card : *record->cards())
        if (auto bc = std::dynamic_pointer_cast<BCCardView>(card)) hand.push_back(bc);
    return hand;
}

std::shared_ptr<BCCardView> StakeTableView::cardToDeal(int seat, int index) const {
    auto player = playerAtSeat(seat);
    // An empty place, a negative index or an index past the hand all give nullptr.
    if (!player || player->IDDB() == -1 || index < 0) return nullptr;
    const auto hand = handOf(player);
    return size_t(index) < hand.size() ? hand[size_t(index)] : nullptr;
}

void StakeTableView::removeCardViews() {
    // Iterates a copy of the subviews because each removal changes the list; the peek cover is
    // kept, so a peek under way survives.
    for (const auto& child : std::vector<platform::ui::ViewPtr>(view()->subviews()))
        if (dynamic_cast<BCCardView*>(child.get()) && child != peek_.cover()) child->removeFromSuperview();
}

void StakeTableView::bringOverlaysToFront() {
    auto& root = *view();
    // The play buttons stay above the cards of my hand, which reach down to them.
    if (viewActions() && viewActions()->superview() == &root) root.bringSubviewToFront(viewActions().get());
    // Chat slots 0 to 4 are lifted, each only while it is a direct child of the root view.
    for (int slot = 0; slot < 5; ++slot)
        if (chat(slot) && chat(slot)->superview() == &root) root.bringSubviewToFront(chat(slot).get());
    auto front = [&root](const platform::ui::ViewPtr& part) {
        if (part && part->superview() == &root) root.bringSubviewToFront(part.get());
    };
    // The sheets and panels over the table stay above all this (TableRootView).
    front(viewPlayerMenu());
}

std::vector<const platform::ui::View*> StakeTableView::cardsInPlay() const {
    std::vector<const platform::ui::View*> cards;
    // Between hands no card is protected. During one, my seat-0 hand counts, and the peek cover
    // while it is on screen.
    if (isGameEnd()) return cards;
    for (const auto& card : handOf(playerAtSeat(0)))
        if (card) cards.push_back(card.get());
    if (const auto& cover = peek_.cover(); cover && cover->superview()) cards.push_back(cover.get());
    return cards;
}

} // namespace kavo
