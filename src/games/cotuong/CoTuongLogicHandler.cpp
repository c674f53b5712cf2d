/*
 * Turns Chinese chess table events into changes on the CoTuongView that GameController currently
 * holds. Each event is queued onto the main thread through twin, in arrival order, because table()
 * may only be read there. Events that carry a room and board apply only when the shown table
 * matches both (tableOf); the rest act on whatever table is current. A join either refills the
 * table already on top or shows a new one, then copies the player's own money and exp from the
 * join list. Match results update exp and fill the result rows before the player's report dialog
 * opens.
 */
#include "games/cotuong/CoTuongLogicHandler.h"

#include "app/KavoOnlineAppDelegate.h"
#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "games/cotuong/CoTuongMessageHandler.h"
#include "games/cotuong/CoTuongView.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadCheck.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "table/base/ChessPlayer.h"
#include "table/base/LeavingTable.h"
#include "table/base/PlaySound.h"
#include "table/registry/GameController.h"
#include "table/room/JoinPlaces.h"

#include <algorithm>

namespace kavo {

namespace {

// May return null when the app has no navigation controller; tableOnTop checks for that.
platform::ui::NavigationController* navigation() {
    return KavoOnlineAppDelegate::getInstance().navigationController().get();
}

// The signed-in player's database id, compared against ids in the events.
int32_t myId() {
    return UIController::myInfo()->IDDB();
}

// Runs the twin on the main thread, in arrival order.
void twin(std::function<void()> work) {
    platform::runOnMainThread(std::move(work));
}

} // namespace

CoTuongLogicHandler& CoTuongLogicHandler::getInstance() {
    // not watched: it holds nothing a test can change: it hands messages to the table in force
    static CoTuongLogicHandler instance;
    return instance;
}

std::shared_ptr<CoTuongView> CoTuongLogicHandler::table() const {
    // Every caller reaches this inside a twin job or a main-thread wait, which keeps the assertion
    // true.
    KAVO_ASSERT_MAIN_THREAD();
    return GameController::getCoTuongView();
}

// Counts only a CoTuongView built with this game's type, so a view made through the three-argument
// constructor with another type is not treated as this table.
bool CoTuongLogicHandler::isTable(const platform::ui::ViewControllerPtr& controller) const {
    auto view = std::dynamic_pointer_cast<CoTuongView>(controller);
    return view && view->gameType() == CoTuongMessageHandler::kGameType;
}

// Copies the chess records into the general PlayerList that GameController takes.
void CoTuongLogicHandler::showTable(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                    const ChessPlayerList& players) const {
    GameController::showCoTuongScreenWithRoom(roomId, boardId, ownerId, money,
                                              PlayerList(players.begin(), players.end()));
}

// Returns the table only when both ids match. An event for room 3 board 1 is dropped while room 3
// board 2 is shown.
std::shared_ptr<CoTuongView> CoTuongLogicHandler::tableOf(int8_t roomId, int8_t boardId) const {
    auto view = table();
    return view && view->roomID() == roomId && view->boardID() == boardId ? view : nullptr;
}

// True when the topmost screen is a chess table; a successful join uses this to decide between
// refilling and showing anew.
bool CoTuongLogicHandler::tableOnTop() const {
    auto* nav = navigation();
    return nav && isTable(nav->topViewController());
}

void CoTuongLogicHandler::onChatFromBoardWithRoomId(int8_t roomId, int8_t boardId, const std::string& line,
                                                    int32_t fromId) {
    twin([this, roomId, boardId, line, fromId] {
        // A chat line from a board that is not on screen is discarded.
        if (auto view = tableOf(roomId, boardId)) view->onChatFromWithId(fromId, "", line);
    });
}

// Runs joinTable at once rather than through twin, so a caller must already be on the main thread.
void CoTuongLogicHandler::applyJoin(bool refillInPlace, int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                    const ChessPlayerList& players) {
    getInstance().joinTable(refillInPlace, roomId, boardId, ownerId, money, players);
}

// Players arrive by value because markFriends changes the records before they reach the view.
void CoTuongLogicHandler::joinTable(bool refillInPlace, int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                    ChessPlayerList players) const {
    markFriends(players);
    auto view = table();
    // Refills in place only when asked to and a table exists. Otherwise a new screen is shown, and
    // the table is read again because showing it replaces the view.
    if (refillInPlace && view) {
        view->setPlayersWithRoomId(roomId, boardId, ownerId, money, players);
    } else {
        showTable(roomId, boardId, ownerId, money, players);
        view = table();
    }
    auto me = UIController::myInfo();
    for (const auto& player : players) {
        // The owner is counted as ready from the moment of the join.
        if (player->IDDB() == ownerId) player->setIsReady(1);
        // The player's own money and exp are taken from their record in the join list, keeping the
        // shared profile in step with the table.
        if (player->IDDB() == me->IDDB()) {
            me->setMoney(player->money());
            me->setExp(player->exp());
        }
    }
    // The table may still be null if showing it failed, so the chat reset is skipped then.
    if (view) view->switchToMe();
}

void CoTuongLogicHandler::onJoinGameSuccessWithRoomId(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                                      ChessPlayerList players) {
    // A seated join reuses the screen only when a chess table is already on top of navigation.
    twin([=, this] { joinTable(tableOnTop(), roomId, boardId, ownerId, money, players); });
}

void CoTuongLogicHandler::onJoinViewGameSuccessWithRoomId(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                                          ChessPlayerList players) {
    // Joining as a viewer always shows a fresh table screen.
    twin([=, this] { joinTable(false, roomId, boardId, ownerId, money, players); });
}

void CoTuongLogicHandler::onKickedWithRoomId(int8_t roomId, int8_t boardId, int32_t kickedId) {
    twin([this, roomId, boardId, kickedId] {
        // Kicks for another room or board are ignored.
        auto view = tableOf(roomId, boardId);
        if (!view) return;
        view->playerLeaveWithId(kickedId);
        // Another player's kick only empties their seat. The player's own kick also closes the
        // table and pops the screens that isTable accepts.
        if (kickedId != myId()) return;
        view->onLeftTable();
        leaveKickedTable([this](const platform::ui::ViewControllerPtr& screen) { return isTable(screen); });
    });
}

void CoTuongLogicHandler::matchResultAtTable(const std::vector<MatchResultInfo>& results) const {
    auto view = table();
    auto me = UIController::myInfo();
    // The rows are copied because names, avatars and exp percentages are written into them.
    std::vector<MatchResultInfo> rows = results;
    for (auto& row : rows) {
        // Own exp never drops below 0. For example, exp 30 with d_exp -50 becomes 0.
        if (row.ID() == me->IDDB()) me->setExp(std::max(0, me->exp() + row.d_exp()));
        // A result comes for the table the player sits at, which is kept from its join on.
        if (!view) continue;
        for (const auto& player : view->chessPlayers()) {
            if (player->IDDB() != row.ID()) continue;
            row.setName(player->name());
            row.setAvatar(int16_t(player->avatar()));
            const int32_t require = player->level().expRequire;
            // The integer percent of the level's requirement, truncated. d_exp 20 against a
            // requirement of 400 gives 5; a requirement of 0 gives 0 instead of dividing by zero.
            row.setD_exp_percent(require == 0 ? 0 : row.d_exp() * 100 / require);
            player->setExp(std::max(0, player->exp() + row.d_exp()));
        }
        // Each row's money change is also shown on the table, even for ids not found among its
        // players.
        view->addHandAmount(row.ID(), row.d_money());
    }
    // The dialog opens in a second pass so that the player's own row already carries the name,
    // avatar and percent filled above.
    for (const auto& row : rows)
        if (row.ID() == me->IDDB()) UIController::startReportDlg(row);
    // After a result, every seat starts unready for the next game.
    if (view) view->resetReady();
}

void CoTuongLogicHandler::onMatchResult(std::vector<MatchResultInfo> results) {
    twin([this, results = std::move(results)] { matchResultAtTable(results); });
}

void CoTuongLogicHandler::onMoveWithWhoMove(int32_t whoMove, int8_t xs, int8_t ys, int8_t xd, int8_t yd,
                                            int32_t nextMove, int32_t remainTime, int8_t newPieceType) {
    twin([=, this] {
        auto view = table();
        if (!view) return;
        // The mover's remaining game time is stored on their record first, so the move's quota
        // refresh shows the new figure.
        if (auto mover = view->getPlayerWithID(whoMove)) mover->setQuotaTime(remainTime);
        view->moveWithWhoMove(whoMove, xs, ys, xd, yd, nextMove, remainTime, newPieceType);
    });
}

void CoTuongLogicHandler::onOpponentWantDraw() {
    twin([] {
        // The answer is carried by kActionDrawOffer when the player presses the dialog's buttons.
        UIController::startCancelOkDlg(text("KAVO_oppWantDraw"), text("KAVO_no"), text("KAVO_OK"),
                                       {UIController::kActionDrawOffer});
    });
}

void CoTuongLogicHandler::onDenyDraw() {
    twin([this] {
        // Clearing the pending flag lets the player offer a draw again.
        if (auto view = table()) view->setIsDrawing(false);
        UIController::showNotice(text("KAVO_oppNotAgree"));
    });
}

void CoTuongLogicHandler::onDenyLose() {
    twin([this] {
        // Clearing the pending flag lets the player resign again.
        if (auto view = table()) view->setIsLosing(false);
        UIController::showNotice(text("KAVO_oppNotAgree"));
    });
}

void CoTuongLogicHandler::onWantLose() {
    twin([this] {
        // A resignation received here ends the game in the player's favour: the win sound plays
        // and the board closes with the win line.
        PlaySound::playSoundWin();
        if (auto view = table()) view->closeBoardWithInfo(text("KAVO_youWin"));
    });
}

void CoTuongLogicHandler::onOwnerSetMoneyWithRoomeId(int8_t roomId, int8_t boardId, int32_t money) {
    twin([this, roomId, boardId, money] {
        auto view = tableOf(roomId, boardId);
        if (!view) return;
        // Ready marks are cleared before the new stake is set, and setMoney clears them once more.
        view->resetReady();
        view->setMoney(money);
    });
}

void CoTuongLogicHandler::onSomeOneJoinBoardWithSeat(int seat, std::shared_ptr<ChessPlayer> player) {
    twin([this, seat, player] {
        // The join sound plays even when no table is shown.
        PlaySound::playSoundWithSource(Resources::getInstance().com_player_join_board());
        if (auto view = table()) view->setAtSeat(seat, player);
    });
}

void CoTuongLogicHandler::onSomeOneLeaveBoardWithIdLeave(int32_t leaveId, int32_t newOwner) {
    // Unlike twin, this blocks the caller until the leave has been applied on the main thread.
    platform::runOnMainThreadAndWait([this, leaveId, newOwner] {
        auto view = table();
        if (!view) return;
        // The new owner is set first so that they are marked ready before the seat is emptied.
        view->setOwnerWithNewOwner(newOwner);
        // During a game the board closes with the opponent-quit line; otherwise the start button
        // goes back to kind 0.
        if (view->isInBoard())
            view->closeBoardWithInfo(text("KAVO_opponentQuit"));
        else
            view->setKindOfStart(0);
        view->playerLeaveWithId(leaveId);
    });
}

void CoTuongLogicHandler::onSomeOneReadyWithId(int32_t whoId, bool isReady) {
    twin([this, whoId, isReady] {
        if (auto view = table()) view->setReadyWithId(whoId, isReady);
    });
}

void CoTuongLogicHandler::onStartGameWithRoomId(int8_t roomId, int8_t boardId, int32_t whoMoveFirst, int32_t interval,
                                                int32_t ownerQuotaTime, int32_t clientQuotaTime) {
    twin([=, this] {
        auto view = tableOf(roomId, boardId);
        if (!view) return;
        // The owner's record gets the owner quota and every other record the client quota, before
        // the start shows the quotas.
        for (const auto& player : view->chessPlayers())
            player->setQuotaTime(player->IDDB() == view->ownerID() ? ownerQuotaTime : clientQuotaTime);
        view->startWithMoveFirst(whoMoveFirst, interval);
    });
}

void CoTuongLogicHandler::onGetTableInfo(TableInfo info) {
    // The snapshot is moved into the job so its piece lists are not copied again.
    twin([this, info = std::move(info)] {
        if (auto view = table()) view->getTableInfo(info);
    });
}

void CoTuongLogicHandler::onRemoveButton(int8_t which) {
    twin([this, which] {
        if (auto view = table()) view->removeButton(which);
    });
}

void CoTuongLogicHandler::onUndo() {
    twin([] {
        UIController::startCancelOkDlg(text("KAVO_undo"), text("KAVO_no"), text("KAVO_OK"),
                                       {UIController::kActionUndoRequest});
    });
}

void CoTuongLogicHandler::onMakeUndoWithNextUserId(int32_t nextUserId, std::vector<PieceUndo> undos) {
    twin([this, nextUserId, undos = std::move(undos)] {
        if (auto view = table()) view->makeUndoWithNextUserId(nextUserId, undos);
    });
}

void CoTuongLogicHandler::onStopGame() {
    twin([this] {
        // The board closes without a closing chat line.
        if (auto view = table()) view->closeBoardWithInfo(std::nullopt);
    });
}

void CoTuongLogicHandler::onShowMessage(const std::string& line) {
    twin([this, line] {
        // Server text goes to the chat with sender id -1.
        if (auto view = table()) view->onChatFromWithId(-1, "", line);
    });
}

void CoTuongLogicHandler::onBuzzWithContent(const std::string& line) {
    twin([this, line] {
        if (auto view = table()) view->onBuzzWithContent(line);
    });
}

} // namespace kavo
