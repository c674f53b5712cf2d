/*
 * Holds the registry of game message handlers and one table view per game type, and opens the
 * table of each game. kHandlers pairs each game type with its handler's singleton and is checked
 * at compile time against kGameRecords, entry by entry; startGame registers every handler with
 * GlobalLogicHandler. The views live in a mutex-guarded map inside one watched Slots instance,
 * with the room level beside it as an atomic, and the typed getters cast the stored view. Each
 * show operation builds a new view, stores it in its game's slot, pushes it, seats the players in
 * that game's own way, then calls BoardView::setnumOfTouchUp(0).
 */
#include "table/registry/GameController.h"

#include "app/KavoOnlineAppDelegate.h"
#include "app/TopScreen.h"
#include "app/UIController.h"
#include "games/baicao/BaiCaoMessageHandler.h"
#include "games/baicao/BaiCaoView.h"
#include "games/baucua/BauCuaMessageHandler.h"
#include "games/baucua/BauCuaView.h"
#include "games/caorua/CaoRuaMessageHandler.h"
#include "games/caorua/CaoRuaView.h"
#include "games/caro/CaroMessageHandler.h"
#include "games/caro/CaroView.h"
#include "games/cotuong/CoTuongMessageHandler.h"
#include "games/cotuong/CoTuongView.h"
#include "games/coup/CoUpMessageHandler.h"
#include "games/coup/CoUpView.h"
#include "games/covua/CoVuaMessageHandler.h"
#include "games/covua/CoVuaView.h"
#include "games/maubinh/MauBinhMessageHandler.h"
#include "games/maubinh/MauBinhView.h"
#include "games/phom/PhomNewMessageHandler.h"
#include "games/phom/PhomNewView.h"
#include "games/poker/PokerMessageHandler.h"
#include "games/poker/PokerView.h"
#include "games/tetris/TetrisMessageHandler.h"
#include "games/tetris/TetrisView.h"
#include "games/tienlen/TienLenMessageHandler.h"
#include "games/tienlen/TienLenView.h"
#include "games/tienlenmb/TienLenMBMessageHandler.h"
#include "games/tienlenmb/TienLenMBView.h"
#include "games/xizach/XiZachMessageHandler.h"
#include "games/xizach/XiZachView.h"
#include "lobby/BoardView.h"
#include "platform/runtime/WatchedStates.h"
#include "portal/GlobalLogicHandler.h"
#include "portal/GlobalService.h"
#include "table/registry/GameRecords.h"

#include <atomic>
#include <iterator>
#include <map>
#include <mutex>
#include <type_traits>

namespace kavo {

namespace {

// Adapts a handler's getInstance to the plain function pointer that each kHandlers entry stores.
template <class Handler> std::shared_ptr<IGameMessageHandler> handlerOf() {
    return Handler::getInstance();
}

// The map of tables is read and written only under the mutex; levelRoom is atomic, so level reads
// and writes take no lock.
struct Slots {
    std::mutex mutex;
    std::map<int8_t, std::shared_ptr<GameTableView>> tables;
    std::atomic<int> levelRoom{0};
};

// The tables kept, by game type (each as whether its view is shown), and the room's level.
std::string told(Slots& shared) {
    // Takes the same lock as the getters, so the text never sees the map half changed. A null slot
    // reads "none", a loaded view that has a window "shown", any other view "kept".
    std::lock_guard lock(shared.mutex);
    std::string text = "level " + std::to_string(shared.levelRoom.load());
    for (const auto& [type, table] : shared.tables)
        text += "\ntable " + std::to_string(type) +
                (!table                                             ? " none"
                 : table->isViewLoaded() && table->view()->window() ? " shown"
                                                                    : " kept");
    return text;
}

Slots& slots() {
    // A function-local static reference, so every call returns the same Slots, made on first use
    // under this label with told as its description.
    static Slots& shared = platform::watchedInstance<Slots>("the game controller's tables", told);
    return shared;
}

// Null when the slot is empty or holds a view of another class.
template <class View> std::shared_ptr<View> slotAs(int8_t gameType) {
    return std::dynamic_pointer_cast<View>(GameController::getTableView(gameType));
}

// Null when the app delegate holds no navigation controller.
platform::ui::NavigationController* navigation() {
    return KavoOnlineAppDelegate::getInstance().navigationController().get();
}

// What a show operation does once the new table is pushed.
enum class Seating {
    ResetThenSeat,  // the four-seat card tables and Cao Rua: resetView, then the five values
    ResetThenOwner, // Mau Binh: resetView, then owner, stake and players
    OwnerOnly,      // Bau Cua: owner, stake and players, no resetView
    SeatOnly,       // the board games: the five values
    Viewer,         // poker: the player enters as a viewer
};

// Makes a new table of the game and keeps it in the game's slot; room, board and stake
// are set before the push (its load already sees them), the players after it; then the
// board list's join guard re-opens.
template <class View>
void showNewTable(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money, const PlayerList& players,
                  Seating seating) {
    auto table = std::make_shared<View>();
    table->setRoomId(roomId);
    table->setBoardId(boardId);
    table->setMoney(money);
    // Stored before the push, replacing any table of the same game type that was kept; the old
    // view goes once nothing else holds it.
    GameController::setTableView(table);
    // With no navigation controller the table is kept but never pushed, and the seating below
    // still runs.
    if (auto* nav = navigation()) nav->pushViewController(table, true);
    switch (seating) {
    case Seating::ResetThenSeat:
        table->resetView();
        table->setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
        break;
    case Seating::ResetThenOwner:
        table->resetView();
        table->setupPlayersWithOwner(ownerId, money, players);
        break;
    case Seating::OwnerOnly:
        table->setupPlayersWithOwner(ownerId, money, players);
        break;
    case Seating::SeatOnly:
        table->setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
        break;
    case Seating::Viewer:
        // if constexpr keeps onShowViewerWithRoom out of every other view's build; any other view
        // given Viewer is not seated at all.
        if constexpr (std::is_same_v<View, PokerView>)
            table->onShowViewerWithRoom(roomId, boardId, ownerId, money, players);
        break;
    }
    // Runs in every case, after the seating.
    BoardView::setnumOfTouchUp(0);
}

// Cao Rua spells its setters with an underscore and takes the owner before the push.
void showCaoRuaTable(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money, const PlayerList& players) {
    auto table = std::make_shared<CaoRuaView>();
    table->set_roomID(roomId);
    table->set_boardID(boardId);
    table->set_money(money);
    table->set_ownerID(ownerId);
    GameController::setTableView(table);
    if (auto* nav = navigation()) nav->pushViewController(table, true);
    // Unlike showNewTable, the owner is set before the push as well, then the table is reset and
    // seated.
    table->resetView();
    table->setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
    BoardView::setnumOfTouchUp(0);
}

} // namespace

namespace {

// The order must match kGameRecords entry by entry; the static_assert below stops a build that
// breaks it. gameInfo and startGame walk this same order.
constexpr GameController::GameInfo kHandlers[] = {
    {TienLenMessageHandler::kGameType, &handlerOf<TienLenMessageHandler>},
    {PhomNewMessageHandler::kGameType, &handlerOf<PhomNewMessageHandler>},
    {CoTuongMessageHandler::kGameType, &handlerOf<CoTuongMessageHandler>},
    {CoVuaMessageHandler::kGameType, &handlerOf<CoVuaMessageHandler>},
    {CoUpMessageHandler::kGameType, &handlerOf<CoUpMessageHandler>},
    {BaiCaoMessageHandler::kGameType, &handlerOf<BaiCaoMessageHandler>},
    {XiZachMessageHandler::kGameType, &handlerOf<XiZachMessageHandler>},
    {CaroMessageHandler::kGameType, &handlerOf<CaroMessageHandler>},
    {TienLenMBMessageHandler::kGameType, &handlerOf<TienLenMBMessageHandler>},
    {TetrisMessageHandler::kGameType, &handlerOf<TetrisMessageHandler>},
    {PokerMessageHandler::kGameType, &handlerOf<PokerMessageHandler>},
    {BauCuaMessageHandler::kGameType, &handlerOf<BauCuaMessageHandler>},
    {MauBinhMessageHandler::kGameType, &handlerOf<MauBinhMessageHandler>},
    {CaoRuaMessageHandler::kGameType, &handlerOf<CaoRuaMessageHandler>},
};

// Each handler stands at its game's record.
constexpr bool handlersFollowTheRecords() {
    // A count mismatch fails before any game type is compared.
    if (std::size(kHandlers) != kGameRecords.size()) return false;
    for (size_t i = 0; i < kGameRecords.size(); ++i) {
        if (kHandlers[i].gameType != kGameRecords[i].gameType) return false;
    }
    return true;
}
// Checked during compilation, so a mismatch never reaches run time.
static_assert(handlersFollowTheRecords());

} // namespace

const std::vector<GameController::GameInfo>& GameController::games() {
    // Copied into a vector on the first call and returned by reference for the rest of the
    // program.
    static const std::vector<GameInfo> table(std::begin(kHandlers), std::end(kHandlers));
    return table;
}

// A linear search that returns the first matching entry, or null for an unknown game type.
const GameController::GameInfo* GameController::gameInfo(int8_t gameType) {
    for (const auto& game : games()) {
        if (game.gameType == gameType) return &game;
    }
    return nullptr;
}

void GameController::startGame() {
    auto& logic = GlobalLogicHandler::getInstance();
    // Every handler in kHandlers is registered, in table order.
    for (const auto& game : games())
        logic.addGameMessageHandler(game.handler());
}

void GameController::doPlayWithGameId(int gameId) {
    // The id is passed on as GlobalService's game type; no table is opened here.
    GlobalService::getInstance().setGameType(gameId);
}

void GameController::setLevelRoom(int level) {
    // No lock is needed here because levelRoom is atomic.
    slots().levelRoom.store(level);
}

int GameController::getLevelRoom() {
    return slots().levelRoom.load();
}

// The current game type comes from UIController, not from the slots.
int8_t GameController::gameType() {
    return UIController::gameType();
}

void GameController::setGameTitle(const std::string& title) {
    UIController::setGameTitle(title);
}

std::shared_ptr<GameTableView> GameController::getTableView(int8_t gameType) {
    // The returned shared_ptr keeps the view alive after the lock is released.
    std::lock_guard lock(slots().mutex);
    auto it = slots().tables.find(gameType);
    return it == slots().tables.end() ? nullptr : it->second;
}

void GameController::setTableView(std::shared_ptr<GameTableView> view) {
    // A null view is ignored; the key is the view's own gameType, not one passed in.
    if (!view) return;
    std::lock_guard lock(slots().mutex);
    slots().tables[view->gameType()] = std::move(view);
}

void GameController::reset() {
    std::map<int8_t, std::shared_ptr<GameTableView>> old;
    {
        std::lock_guard lock(slots().mutex);
        // The map is swapped out under the lock, and the views are released only when old is
        // destroyed at the end of the function, after the lock is dropped. The mutex is not
        // recursive, so a view destructor calling getTableView cannot deadlock on it.
        old.swap(slots().tables);
    }
    // The room level goes back to 0 along with the tables.
    slots().levelRoom.store(0);
}

// Each getter below returns null unless its game's slot holds a view of that class.
std::shared_ptr<TienLenView> GameController::getTienLenView() {
    return slotAs<TienLenView>(TienLenMessageHandler::kGameType);
}
std::shared_ptr<TienLenMBView> GameController::getTienLenMBView() {
    return slotAs<TienLenMBView>(TienLenMBMessageHandler::kGameType);
}
std::shared_ptr<PhomNewView> GameController::getPhomNewView() {
    return slotAs<PhomNewView>(PhomNewMessageHandler::kGameType);
}
std::shared_ptr<CoTuongView> GameController::getCoTuongView() {
    return slotAs<CoTuongView>(CoTuongMessageHandler::kGameType);
}
std::shared_ptr<CoVuaView> GameController::getCoVuaView() {
    return slotAs<CoVuaView>(CoVuaMessageHandler::kGameType);
}
std::shared_ptr<CoUpView> GameController::getCoUpView() {
    return slotAs<CoUpView>(CoUpMessageHandler::kGameType);
}
std::shared_ptr<BaiCaoView> GameController::getBaiCaoView() {
    return slotAs<BaiCaoView>(BaiCaoMessageHandler::kGameType);
}
std::shared_ptr<XiZachView> GameController::getXiZachView() {
    return slotAs<XiZachView>(XiZachMessageHandler::kGameType);
}
std::shared_ptr<CaroView> GameController::getCaroView() {
    return slotAs<CaroView>(CaroMessageHandler::kGameType);
}
std::shared_ptr<TetrisView> GameController::getTetrisView() {
    return slotAs<TetrisView>(TetrisMessageHandler::kGameType);
}
std::shared_ptr<PokerView> GameController::getPokerView() {
    return slotAs<PokerView>(PokerMessageHandler::kGameType);
}
std::shared_ptr<BauCuaView> GameController::getBauCuaView() {
    return slotAs<BauCuaView>(BauCuaMessageHandler::kGameType);
}
std::shared_ptr<MauBinhView> GameController::getMauBinhView() {
    return slotAs<MauBinhView>(MauBinhMessageHandler::kGameType);
}
std::shared_ptr<CaoRuaView> GameController::getCaoRuaView() {
    return slotAs<CaoRuaView>(CaoRuaMessageHandler::kGameType);
}

// ---------------------------------------------------------------- show operations

void GameController::showTienLenScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                               const PlayerList& listPlayers) {
    // Tien Len, like the other four-seat card tables, is reset before it is seated.
    showNewTable<TienLenView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenSeat);
}

void GameController::showTienLenMBScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                                 const PlayerList& listPlayers) {
    showNewTable<TienLenMBView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenSeat);
}

void GameController::showPhomNewScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                               const PlayerList& listPlayers) {
    showNewTable<PhomNewView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenSeat);
}

void GameController::showBaiCaoScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                              const PlayerList& listPlayers) {
    showNewTable<BaiCaoView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenSeat);
}

void GameController::showXiZachScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                              const PlayerList& listPlayers) {
    showNewTable<XiZachView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenSeat);
}

void GameController::showMauBinhScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                               const PlayerList& listPlayers) {
    // Mau Binh is reset, then gets owner, stake and players instead of the five values.
    showNewTable<MauBinhView>(roomId, boardId, ownerId, money, listPlayers, Seating::ResetThenOwner);
}

void GameController::showCaoRuaScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                              const PlayerList& listPlayers) {
    showCaoRuaTable(roomId, boardId, ownerId, money, listPlayers);
}

void GameController::showBauCuaScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                              const PlayerList& listPlayers) {
    // Bau Cua is not reset; it gets only owner, stake and players.
    showNewTable<BauCuaView>(roomId, boardId, ownerId, money, listPlayers, Seating::OwnerOnly);
}

void GameController::showCoVuaScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                             const PlayerList& listPlayers) {
    // The board games skip the reset and take the five values.
    showNewTable<CoVuaView>(roomId, boardId, ownerId, money, listPlayers, Seating::SeatOnly);
}

void GameController::showCaroScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                            const PlayerList& listPlayers) {
    showNewTable<CaroView>(roomId, boardId, ownerId, money, listPlayers, Seating::SeatOnly);
}

void GameController::showTetrisScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                              const PlayerList& listPlayers) {
    showNewTable<TetrisView>(roomId, boardId, ownerId, money, listPlayers, Seating::SeatOnly);
}

void GameController::showCoTuongScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                               const PlayerList& listPlayers) {
    // A join reply with the table already up changes nothing here (its logic re-seats).
    if (topScreenAs<CoTuongView>()) return;
    showNewTable<CoTuongView>(roomId, boardId, ownerId, money, listPlayers, Seating::SeatOnly);
}

void GameController::showCoUpScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                            const PlayerList& listPlayers) {
    // Same guard as Co Tuong: a Co Up table already on top is left as it is.
    if (topScreenAs<CoUpView>()) return;
    showNewTable<CoUpView>(roomId, boardId, ownerId, money, listPlayers, Seating::SeatOnly);
}

void GameController::showPokerScreenWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                             const PlayerList& listPlayers) {
    // Only the top screen is checked, so a poker view that is kept but not on top is replaced by a
    // new viewer table.
    if (topScreenAs<PokerView>()) {
        // Already at the table: only the seats change.
        if (auto poker = getPokerView()) poker->setupPlayersWithRoom(roomId, boardId, ownerId, money, listPlayers);
        return;
    }
    // The player enters poker as a viewer first.
    showNewTable<PokerView>(roomId, boardId, ownerId, money, listPlayers, Seating::Viewer);
}

} // namespace kavo
