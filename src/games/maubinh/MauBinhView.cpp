/*
 * Runs the Mau Binh table screen. Server events that need animation become Action records in a
 * queue, and updateAction, driven by the table's tick, moves the head of that queue through idle,
 * run and done, or holds it while busy. Handlers change seats, hands, card places and buttons, and
 * they reach the server through MauBinhService. My hand is the only one built from real ids until
 * the result fills in the others. Delayed steps and completions capture generation_, which
 * setupPlayersWithRoom, stopUpdateAction and onLeftTable raise, so steps from an earlier table do
 * nothing.
 */
#include "games/maubinh/MauBinhView.h"

#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "games/maubinh/MauBinhMessageHandler.h"
#include "games/maubinh/MauBinhRules.h"
#include "games/maubinh/MauBinhService.h"
#include "platform/runtime/Log.h"
#include "portal/GlobalService.h"
#include "table/base/PlaySound.h"

namespace kavo {

namespace {

int32_t myId() {
    // The logged-in player's id, matched against each entry's IDDB to find my own entry.
    return UIController::myInfo()->IDDB();
}

std::string zel(int64_t amount) {
    // Stake text for buttons: the amount as Util::formatNumber renders it, followed by the Zel
    // suffix.
    return Util::formatNumber(amount) + " Zel";
}

} // namespace

MauBinhView::MauBinhView() : GameCardView(MauBinhMessageHandler::kGameType, "KAVO_MauBinh") {}

MauBinhView::~MauBinhView() {
    // Stops every timer still pending so that no scheduled step fires after the view is gone; null
    // entries are skipped.
    for (auto& step : steps_)
        if (step) step->invalidate();
}

void MauBinhView::viewDidLoad() {
    GameCardView::viewDidLoad();
    layoutMauBinh();
}

// ---------------------------------------------------------------- generations

void MauBinhView::after(double seconds, std::function<void()> step) {
    // Drops timers that have already fired or been stopped, so steps_ keeps only live ones instead
    // of growing by one entry per step.
    std::erase_if(steps_, [](const auto& timer) { return !timer->isValid(); });
    // The step runs only if the view still exists and its generation has not changed. For example,
    // a step scheduled at generation 4 that fires after stopUpdateAction raised the generation to
    // 5 is dropped.
    const uint64_t born = generation_;
    // A weak reference, so a pending timer never keeps the view alive.
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    steps_.push_back(platform::Timer::scheduled(seconds, false, [weak, born, step = std::move(step)] {
        auto self = std::dynamic_pointer_cast<MauBinhView>(weak.lock());
        if (self && self->generation_ == born) step();
    }));
}

// Applies the same guard as after, but to completion callbacks that receive a finished flag. The
// flag is ignored, and the step runs only under the generation that was current when the callback
// was made.
std::function<void(bool)> MauBinhView::guarded(std::function<void()> step) {
    const uint64_t born = generation_;
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    return [weak, born, step = std::move(step)](bool) {
        auto self = std::dynamic_pointer_cast<MauBinhView>(weak.lock());
        if (self && self->generation_ == born) step();
    };
}

void MauBinhView::stopUpdateAction() {
    // Raised before the base class stops the tick, so steps that are already scheduled are voided.
    ++generation_;
    GameTableView::stopUpdateAction();
}

void MauBinhView::onLeftTable() {
    // Leaving the table voids every pending step of this hand.
    ++generation_;
    GameCardView::onLeftTable();
}

void MauBinhView::progressLeaveBoard() {
    // The base leave runs first; the clear and the stop follow, leaving the screen empty and the
    // queue halted.
    GameCardView::progressLeaveBoard();
    clearView();
    stopUpdateAction();
}

bool MauBinhView::leaveAfterQuestion() {
    // Same order as progressLeaveBoard; the result is always true.
    GameCardView::leaveAfterQuestion();
    clearView();
    stopUpdateAction();
    return true;
}

// ---------------------------------------------------------------- queue

void MauBinhView::setupPlayersWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                       const std::vector<std::shared_ptr<Player>>& players) {
    // Base seating runs first so that players() holds the new list. Then the generation rises,
    // pending actions and the previous result are dropped, the queue returns to idle and the tick
    // restarts. The join itself is queued, so it becomes the only action waiting.
    GameCardView::setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
    ++generation_;
    actionList_.clear();
    myResult_.clear();
    actionStatus_ = kIdle;
    startUpdateAction(kTick);
    Action join;
    join.code = kJoinBoard;
    // a carries the owner id and b the stake; handleJoinBoard reads both back.
    join.a = ownerId;
    join.b = money;
    join.players = players;
    enqueue(std::move(join));
}

void MauBinhView::enqueue(Action action) {
    // Actions run in arrival order, and duplicates are kept.
    actionList_.push_back(std::move(action));
}

// Advances the queue one step per tick. Idle copies the head's code into nowAction_ and switches
// to run. Run hands the head to runAction, whose handler sets done or busy. Done pops the head and
// returns to idle. Each action therefore spans at least three ticks, 0.15 s at kTick, and
// updateAction never leaves busy on its own.
void MauBinhView::updateAction() {
    switch (actionStatus_) {
    case kIdle:
        if (actionList_.empty()) return;
        nowAction_ = actionList_.front().code;
        actionStatus_ = kRun;
        return;
    case kRun:
        // The list can become empty during run when setupPlayersWithRoom clears it between ticks;
        // the queue then falls back to idle.
        if (actionList_.empty()) {
            actionStatus_ = kIdle;
            return;
        }
        runAction(actionList_.front());
        return;
    case kBusy:
        return;
    default:
        // Reached for kDone. The emptiness check covers a list that was cleared after the handler
        // finished.
        if (!actionList_.empty()) actionList_.pop_front();
        actionStatus_ = kIdle;
        return;
    }
}

void MauBinhView::runAction(const Action& action) {
    // Every handler ends by setting the status, kBusy for the result and kDone for all others, so
    // a head never runs twice.
    switch (action.code) {
    case kJoinBoard:
        handleJoinBoard(action);
        break;
    case kReadyAction:
        setReadyState(action.b != 0, action.a);
        actionStatus_ = kDone;
        break;
    case kStartGame:
        handleStartGame(action);
        break;
    case kPlaying:
        handlePlaying(action);
        break;
    case kSortAction:
        handleSort(action);
        break;
    case kResultAction:
        handleResult(action);
        break;
    case kFinishAction:
        handleFinish(action);
        break;
    default:
        // An unknown code is logged and marked done, so it is popped rather than stalling the
        // queue.
        platform::log("Undeclair action " + std::to_string(action.code));
        actionStatus_ = kDone;
        break;
    }
}

void MauBinhView::onReadyWithId(int32_t userId, bool isReady) {
    Action action;
    action.code = kReadyAction;
    action.a = userId;
    action.b = isReady ? 1 : 0;
    enqueue(std::move(action));
}

void MauBinhView::onStartWithTime(int time, const std::vector<int8_t>& cardList, int mbType) {
    // The places and timers change at once, before the queued start reaches the head.
    for (const auto& place : cardPlaces_)
        place->setHidden(false);
    setInterval(time);
    setDieTime(time);
    Action action;
    action.code = kStartGame;
    action.cards = cardList;
    // a holds the special-hand type; handleStartGame treats 1 and above as special.
    action.a = mbType;
    enqueue(std::move(action));
}

void MauBinhView::onJoinBoardPlayingWithLimitTime(int8_t limit, int8_t rest) {
    Action action;
    action.code = kPlaying;
    // a is the time limit and b the time left; handlePlaying passes them to setInterval and
    // setDieTime.
    action.a = limit;
    action.b = rest;
    enqueue(std::move(action));
}

void MauBinhView::onSort(const std::vector<int8_t>& cardList) {
    Action action;
    action.code = kSortAction;
    action.cards = cardList;
    enqueue(std::move(action));
}

void MauBinhView::onResultWithUserID(int32_t userId, int32_t winMoney, int32_t winChi, int mbType,
                                     const std::vector<ResultPlayer>& resultList) {
    Action action;
    action.code = kResultAction;
    action.a = userId;
    action.b = winMoney;
    action.c = winChi;
    action.d = mbType;
    action.rows = resultList;
    enqueue(std::move(action));
}

void MauBinhView::onFinishWithUserID(int32_t userId) {
    Action action;
    action.code = kFinishAction;
    action.a = userId;
    enqueue(std::move(action));
}

// ---------------------------------------------------------------- handlers

std::shared_ptr<TienLenPlayer> MauBinhView::tienLenPlayer(size_t index) const {
    // Null when the index is past the end or when the entry is not a TienLenPlayer.
    return index < players().size() ? std::dynamic_pointer_cast<TienLenPlayer>(players()[index]) : nullptr;
}

std::shared_ptr<TienLenPlayer> MauBinhView::playerWithIdTL(int32_t userId) const {
    // Linear scan in which the first match wins; null means the id is not at the table.
    for (size_t i = 0; i < players().size(); ++i)
        if (auto player = tienLenPlayer(i); player && player->IDDB() == userId) return player;
    return nullptr;
}

void MauBinhView::handleJoinBoard(const Action& action) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_join_board());
    // Seat 0 is always mine, because resetSeat maps it to my index in players().
    mySeat_ = 0;
    betMoney_ = float(action.b);
    btnCuoc()->setTitle(zel(money()));
    setOwnerWithNewOwner(action.a);
    setIsMeNotExistPlayingBoard(true);
    setCurrentPlayer(-1);
    clearView();
    auto me = UIController::myInfo();
    for (size_t i = 0; i < players().size(); ++i) {
        auto player = tienLenPlayer(i);
        if (!player) continue;
        // The owner counts as ready without pressing anything.
        if (player->IDDB() == ownerId()) player->setIsReady(1);
        // My cached money follows the money on my table entry.
        if (player->IDDB() == me->IDDB()) me->setMoney(player->money());
    }
    resetSeat();
    // The three hand labels and the foul label start hidden, and the foul label gets its text set
    // again.
    for (int chi = 1; chi <= 3; ++chi)
        cufChi(chi)->setHidden(true);
    cufLung_->setHidden(true);
    cufLung_->setText(text("KAVO_maubinh_lung"));
    setTimerWithSeat(-1);
    actionStatus_ = kDone;
}

void MauBinhView::handleStartGame(const Action& action) {
    setIsMeNotExistPlayingBoard(false);
    isFinish_ = false;
    const int mbType = action.a;
    for (size_t i = 0; i < players().size(); ++i)
        if (auto player = tienLenPlayer(i)) player->setIsReady(0);
    resetSeat();
    // My real ids are loaded first, so resetAllCard shows this new hand, while every other player
    // gets cards of id -1.
    resetMyCardWithCardList(action.cards);
    resetAllCard();
    // A special hand is not arranged: the cards close once they are mine.
    if (mbType >= 1) {
        finishCard();
    } else {
        isAllowBinh_ = true;
    }
    actionStatus_ = kDone;
    // Placing mode, in which clickFire requires every card place to be filled.
    binhMode_ = 0;
    btnStart()->setHidden(true);
    seat(0).btnSeat->setHidden(true);
    for (const auto& button : {btnFire(), btnSkip(), btnAutoSelected()})
        button->setHidden(false);
    vBoardView_->setHidden(false);
    setIsStartGame(true);
    setIsGameEnd(false);
    setIsPlaying(true);
    // The turn timer runs on seat 0, which is my own.
    setTimerWithSeat(0);
    schedulePlayerTime();
}

void MauBinhView::handlePlaying(const Action& action) {
    setIsMeNotExistPlayingBoard(true);
    setIsGameEnd(false);
    btnStart()->setHidden(true);
    vBoardView_->setHidden(false);
    setInterval(action.a);
    setDieTime(action.b);
    resetAllCard();
    setTimerWithSeat(0);
    for (size_t i = 0; i < players().size(); ++i) {
        auto player = tienLenPlayer(i);
        // Blank entries are skipped, and a player without a seat is not drawn.
        if (!player || player->IDDB() == -1) continue;
        player->setIsReady(0);
        const int s = getSeatFromID(player->IDDB());
        if (s >= 0) setSeatInfoWithSeat(s, player);
    }
    for (const auto& place : cardPlaces_)
        place->setHidden(true);
    actionStatus_ = kDone;
}

void MauBinhView::handleSort(const Action& action) {
    // The server's sorted order replaces my hand, and rebuilding the hand also empties every card
    // place.
    resetMyCardWithCardList(action.cards);
    showSortScreen();
    actionStatus_ = kDone;
}

void MauBinhView::handleFinish(const Action& action) {
    if (!isFinish_ && action.a == myId() && playerWithIdTL(myId())) finishCard();
    actionStatus_ = kDone;
}

void MauBinhView::handleResult(const Action& action) {
    if (!isFinish_) finishCard();
    // Both counters restart with each result. countAch_ adds up winChiAce from every row, and
    // isXapHam_ turns on if any row has all three hand results negative, e.g. winChi1 -1, winChi2
    // -2, winChi3 -1.
    countAch_ = 0;
    isXapHam_ = false;
    if (auto me = playerWithIdTL(myId())) {
        me->setWinMoney(action.b);
        me->setWinChi(action.c);
        me->setMbType(action.d);
        for (const auto& row : action.rows) {
            if (auto player = playerWithIdTL(row.userId)) {
                player->setWinChi(row.winChi);
                player->setWinMoney(row.winMoney);
                player->setMbType(row.mbType);
            }
            if (row.winChi1 < 0 && row.winChi2 < 0 && row.winChi3 < 0) isXapHam_ = true;
            countAch_ += row.winChiAce;
            // The row's real cards replace that player's cards, each at the position of the card
            // it replaces.
            setCardList(row.cardList, row.userId);
            myResult_.push_back({row.userId, row.winMoney, row.winChi, row.mbType, row.winChiMB, row.winChi1,
                                 row.winChi2, row.winChi3, row.multiKo, row.winChiAce});
        }
    }
    xapHamDaAch();
    animationResult();
    // Busy holds the queue on this action, and updateAction will not pop it until the status is
    // set to done.
    actionStatus_ = kBusy;
    for (const auto& button : {btnFire(), btnSkip(), btnAutoSelected()})
        button->setHidden(true);
}

// ---------------------------------------------------------------- seats

void MauBinhView::resetSeat() {
    // Maps screen seats to indexes in players(). Seat 0 takes my index and each following seat
    // takes the next index, wrapping around: with 4 players and me at index 2, seats 0 to 3 show
    // indexes 2, 3, 0, 1. Only the first kSeats entries are cleared and searched.
    const size_t count = std::min(players().size(), size_t(kSeats));
    for (size_t i = 0; i < count; ++i) {
        unsetSeatInfoWithSeat(int(i));
        if (players()[i]->IDDB() == myId()) seats()[0] = int(i);
    }
    // Blank entries, with IDDB -1, are mapped but not drawn.
    if (auto me = playerAtSeat(0); me && me->IDDB() != -1) setSeatInfoWithSeat(0, me);
    for (int s = 1; s < kSeats; ++s) {
        // With no players at all, seat s maps to index s.
        const int next = count == 0 ? s : (seats()[size_t(s - 1)] + 1) % int(count);
        seats()[size_t(s)] = next;
        auto player = playerAtSeat(s);
        if (player && player->IDDB() != -1) setSeatInfoWithSeat(s, player);
    }
    setInvatingOnChair();
    for (int s = 0; s < kSeats; ++s)
        seat(s).btnPresent->setImage(Util::getImageWithName("tl_present.png"));
    // Adds gifts for each occupied entry among the first kSeats.
    for (size_t i = 0; i < count; ++i)
        if (players()[i]->IDDB() != -1) addGiftOnBoardWithPlayer(players()[i]);
}

void MauBinhView::setAtSeat(int seatIndex, const std::shared_ptr<TienLenPlayer>& player) {
    // seatIndex is an index into players(), not a screen seat. A null player or an index outside
    // the list is logged and ignored.
    if (!player || seatIndex < 0 || size_t(seatIndex) >= players().size()) {
        platform::log("MauBinhView: no place " + std::to_string(seatIndex) + " to sit at");
        return;
    }
    player->setIsFriend(Resources::getInstance().playerIsFriend(player->IDDB()) ? 1 : 0);
    // The previous occupant's card views leave the table before the entry is replaced.
    if (auto old = tienLenPlayer(size_t(seatIndex))) removeCardsOf(*old);
    player->resetCard();
    mutablePlayers()[size_t(seatIndex)] = player;
    // Remapping every seat draws the new player in place.
    resetSeat();
}

void MauBinhView::playerLeaveWithId(int32_t userId) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_leave_board());
    // An unknown id still plays the leave sound but changes nothing else.
    auto player = playerWithIdTL(userId);
    if (!player) return;
    removeCardsOf(*player);
    // The entry is blanked rather than removed, so every other player keeps its index; the checks
    // in this file treat IDDB -1 as an empty place.
    player->setIDDB(-1);
    player->setName("");
    player->setExp(0);
    player->setIsReady(0);
    player->setIsFriend(0);
}

void MauBinhView::onLeaveBoard(int32_t leaveId, int32_t newOwner) {
    if (auto player = playerWithIdTL(leaveId)) removeCardsOf(*player);
    playerLeaveWithId(leaveId);
    // The owner changes before the remap, so the redraw uses the new owner.
    setOwnerWithNewOwner(newOwner);
    resetSeat();
}

void MauBinhView::removeCardsOf(TienLenPlayer& player) {
    // A player with no card list is left alone. Otherwise each card view leaves its parent and the
    // list is emptied, while the list object itself stays with the player.
    if (!player.cards()) return;
    for (const auto& card : *player.cards())
        card->cardView().removeFromSuperview();
    player.cards()->clear();
}

void MauBinhView::setReadyState(bool ready, int32_t userId) {
    auto& resources = Resources::getInstance();
    // The sound plays even when the id is not at the table.
    PlaySound::playSoundWithSource(ready ? resources.com_ready() : resources.com_no_ready());
    auto player = playerWithIdTL(userId);
    if (player) {
        player->setIsReady(ready ? 1 : 0);
        const int s = getSeatFromID(userId);
        if (s >= 0) setSeatInfoWithSeat(s, player);
    }
    if (userId != myId()) return;
    isReady_ = ready;
    setKindOfStart(ready ? kNoReady : kReady);
}

void MauBinhView::setMoneyOnBoard(int32_t stake) {
    btnCuoc()->setTitle(zel(stake));
    // The ready and start checks read the table's stake: it follows the change.
    setMoney(stake);
    // A stake change clears the ready flag of every seated player except the owner.
    for (int s = 0; s < kSeats; ++s) {
        auto player = playerAtSeat(s);
        if (!player || player->IDDB() == -1 || player->IDDB() == ownerId()) continue;
        player->setIsReady(0);
        setSeatInfoWithSeat(s, player);
    }
    // The owner gets the start choice and everyone else gets the ready choice.
    setKindOfStart(myId() == ownerId() ? kStart : kReady);
}

void MauBinhView::doStartGame() {
    // Counts the other seated players. Starting needs at least one of them ready, none unready,
    // and my own money at or above the stake. With three others, two ready and one not, the
    // cannot-start notice shows. With all three ready but my money below the stake, the
    // not-enough-money notice shows.
    int ready = 0;
    int notReady = 0;
    for (const auto& player : players()) {
        if (player->IDDB() == -1 || player->IDDB() == myId()) continue;
        (player->isReady() ? ready : notReady)++;
    }
    if (ready >= 1 && notReady == 0) {
        if (UIController::myInfo()->money() >= money())
            GlobalService::getInstance().startGameWithRoomId(roomId(), boardId());
        else
            UIController::showNotice(text("KAVO_koDuTienCuoc"));
        return;
    }
    UIController::showNotice(text("KAVO_cannotStart"));
}

void MauBinhView::onStopGame() {
    isFinishManualBinh_ = true;
    isAllowBinh_ = true;
    setCurrentPlayer(-1);
    setIsPlaying(false);
    if (isMeNotExistPlayingBoard()) {
        setIsGameEnd(true);
        clearView();
    }
    setTimerWithSeat(-1);
    for (size_t i = 0; i < players().size(); ++i) {
        auto player = tienLenPlayer(i);
        // Everyone but the owner has to confirm again for the next hand.
        if (!player || player->IDDB() == -1 || player->IDDB() == ownerId()) continue;
        player->setIsReady(0);
        const int s = getSeatFromID(player->IDDB());
        if (s >= 0) setSeatInfoWithSeat(s, player);
    }
}

// ---------------------------------------------------------------- buttons

void MauBinhView::clickSkip() {
    // Works only while arranging is allowed. The button tag records which sort comes next. Tag 1
    // requests sort by type and resets the tag to 0; tag 0 requests sort by order and sets it to
    // 1. The title changes with each press.
    if (!isAllowBinh_) return;
    // Mode 1 marks an order made by the server, which clickFire sends without checking the places.
    binhMode_ = 1;
    auto& service = MauBinhService::getInstance();
    if (btnSkip()->tag() != 0) {
        btnSkip()->setTag(0);
        service.doSortByType(roomId(), boardId());
        btnSkip()->setTitle(text("KAVO_xepThuTu"));
    } else {
        btnSkip()->setTag(1);
        service.doSortByOrder(roomId(), boardId());
        btnSkip()->setTitle(text("KAVO_xepTheoNuoc"));
    }
    isFinish_ = false;
}

void MauBinhView::clickAutomaticSelectedCards() {
    // Asks the server to arrange my hand and switches to mode 1, so clickFire then sends without
    // checking the places.
    if (!isAllowBinh_) return;
    binhMode_ = 1;
    MauBinhService::getInstance().doAutoArrange(roomId(), boardId());
    isFinish_ = false;
}

void MauBinhView::clickFire() {
    // Requires arranging to be allowed and a hand of mine. Mode 0 requires every place to be
    // filled, mode 1 sends at once, and any other mode sends nothing. The ids are sent in hand
    // order.
    if (!isAllowBinh_ || !getMyCard()) return;
    if (binhMode_ == 0) {
        if (!checkFinishBinh()) return;
    } else if (binhMode_ != 1) {
        return;
    }
    MauBinhService::getInstance().doFinishTurn(roomId(), boardId(), myCardIds());
}

void MauBinhView::setLimitTime(int choice) {
    // Only sends the request; no local state changes here.
    MauBinhService::getInstance().doSetLimitTime(choice, roomId(), boardId());
}

// ---------------------------------------------------------------- cards

std::vector<const platform::ui::View*> MauBinhView::cardsInPlay() const {
    std::vector<const platform::ui::View*> cards;
    if (!isAllowBinh_ || !isPlaying()) return cards;
    if (auto* hand = getMyCard())
        for (const auto& card : *hand)
            if (card) cards.push_back(&card->cardView());
    return cards;
}

TienLenPlayer::Hand* MauBinhView::getMyCard() const {
    // The pointer refers into the list my player owns, and it stops being valid once that list is
    // replaced, as resetMyCardWithCardList does.
    auto me = playerWithIdTL(myId());
    return me && me->cards() ? me->cards().get() : nullptr;
}

std::vector<int> MauBinhView::myCardIds() const {
    std::vector<int> ids;
    if (auto* hand = getMyCard())
        for (const auto& card : *hand)
            ids.push_back(card->cardID());
    return ids;
}

std::string MauBinhView::getBinhTypeOfChi(int chi) const {
    // chi runs from 1 to 3, and the second argument of typeName is true only when the current
    // language is vi.
    const int type = MauBinhRules::getHandTypeOfCards(MauBinhRules::handOfChi(myCardIds(), chi));
    return MauBinhRules::typeName(type, Resources::getInstance().currentLanguage() == "vi");
}

bool MauBinhView::checkBinhLung() const {
    return MauBinhRules::checkBinhLung(myCardIds());
}

void MauBinhView::resetChiResult() {
    // Labels each of the three hands with its type and raises the labels above the cards. Then it
    // shows the foul label and colours my cards when the whole arrangement is foul.
    for (int chi = 1; chi <= 3; ++chi) {
        cufChi(chi)->setText(getBinhTypeOfChi(chi));
        cufChi(chi)->setHidden(false);
        view()->bringSubviewToFront(cufChi(chi).get());
    }
    const bool foul = checkBinhLung();
    cufLung_->setHidden(!foul);
    view()->bringSubviewToFront(cufLung_.get());
    drawColorMyCard(foul);
}

void MauBinhView::resetMyCardWithCardList(const std::vector<int8_t>& ids) {
    auto me = playerWithIdTL(myId());
    if (!me) return;
    if (me->cards()) removeCardsOf(*me);
    auto hand = std::make_shared<TienLenPlayer::Hand>();
    for (int8_t id : ids)
        hand->push_back(CardViewPhom::withCardID(id, false, me->IDDB()));
    me->setCards(hand);
    // New cards sit in no place.
    for (const auto& place : cardPlaces_)
        place->setTag(0);
}

void MauBinhView::resetAllCard() {
    for (size_t i = 0; i < players().size(); ++i) {
        auto player = tienLenPlayer(i);
        if (!player) continue;
        if (player->IDDB() == -1) {
            removeCardsOf(*player);
            continue;
        }
        if (player->IDDB() == myId()) {
            if (!isMeNotExistPlayingBoard()) showCardOfPlayer(player);
            continue;
        }
        removeCardsOf(*player);
        auto hand = std::make_shared<TienLenPlayer::Hand>();
        for (int c = 0; c < kCards; ++c)
            hand->push_back(CardViewPhom::withCardID(-1, false, player->IDDB()));
        player->setCards(hand);
        showCardOfPlayer(player);
    }
}

void MauBinhView::setCardList(const std::vector<int8_t>& ids, int32_t playerId) {
    // Skips unknown players. Each id replaces the card at the same position and takes that card's
    // centre, at 0.6 scale on the board layer; ids past the end of the current list are appended
    // at a zero-initialised point.
    auto player = playerWithIdTL(playerId);
    if (!player) return;
    if (!player->cards()) player->resetCard();
    auto& hand = *player->cards();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto card = CardViewPhom::withCardID(ids[i], false, playerId);
        card->setTransform(platform::ui::AffineTransform::scale(0.6, 0.6));
        platform::ui::Point centre{};
        if (i < hand.size()) {
            centre = hand[i]->cardView().center();
            hand[i]->cardView().removeFromSuperview();
            hand[i] = card;
        } else {
            hand.push_back(card);
        }
        card->setCenter(centre);
        vBoardView_->addSubview(card);
    }
}

bool MauBinhView::checkFinishBinh() const {
    // True only when every place has a non-zero tag, and also true when there are no places.
    for (const auto& place : cardPlaces_)
        if (place->tag() == 0) return false;
    return true;
}

bool MauBinhView::checkFinish2Chi() const {
    // Places 0 to 2 form the first hand, 3 to 7 the second and 8 to 12 the third, and a hand
    // counts when each of its places holds kPlaceTaken. With places 0 to 7 taken and place 9
    // empty, two hands are full and the result is true.
    int full = 0;
    for (auto [from, to] : {std::pair{0, 3}, std::pair{3, 8}, std::pair{8, 13}}) {
        bool all = true;
        for (int i = from; i < to && size_t(i) < cardPlaces_.size(); ++i)
            all = all && cardPlaces_[size_t(i)]->tag() == kPlaceTaken;
        full += all ? 1 : 0;
    }
    return full >= 2;
}

void MauBinhView::finishCard() {
    vBackGroundView_->setBackgroundColor(platform::ui::Color::clear());
    // The arrangement is closed: its empty slots leave the table with the arranging screen,
    // or they would lie over the seats' names through the result.
    vBackGroundView_->removeFromSuperview();
    for (int chi = 1; chi <= 3; ++chi) {
        cufChi(chi)->setHidden(true);
        cufChi(chi)->setText("");
    }
    cufLung_->setHidden(true);
    // Each of my cards shrinks into the place at the same index, up to the smaller of the two
    // counts.
    if (auto* hand = getMyCard()) {
        for (size_t i = 0; i < hand->size() && i < cardPlaces_.size(); ++i)
            if (auto card = myCardAt(i)) animationZoomOutCard(card, cardPlaces_[i]);
    }
    // From here the arranging buttons do nothing until a new hand allows arranging again.
    isAllowBinh_ = false;
    isFinish_ = true;
}

void MauBinhView::clearView() {
    // Counts every clear, as read through clearCount().
    ++clearCount_;
    isFinishManualBinh_ = false;
    // The start button returns to the start choice for the owner and the ready choice for everyone
    // else.
    setKindOfStart(myId() == ownerId() ? kStart : kReady);
    vBoardView_->setHidden(true);
    vBackGroundView_->setBackgroundColor(platform::ui::Color::clear());
    vResultView_->setBackgroundColor(platform::ui::Color::clear());
    // Each layer's child list is copied before removal, because removing a view changes the list
    // being walked; only card views are removed.
    for (const auto& layer : {view(), vBoardView_, vBackGroundView_, vResultView_})
        for (const auto& child : std::vector<platform::ui::ViewPtr>(layer->subviews()))
            if (dynamic_cast<CardViewPhom*>(child.get())) child->removeFromSuperview();
    for (size_t i = 0; i < players().size(); ++i)
        if (auto player = tienLenPlayer(i)) {
            removeCardsOf(*player);
            player->resetCard();
        }
    // Every place is emptied and given its blank image, so checkFinishBinh fails until cards are
    // placed again.
    for (const auto& place : cardPlaces_) {
        place->setTag(0);
        place->setImage(Util::getImageWithName("maubinh_trang.png"));
    }
    myResult_.clear();
    setIsPlaying(false);
}

} // namespace kavo
