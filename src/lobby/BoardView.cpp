/*
 * Runs the lobby's board list for the current game. It draws a strip of game icons on the left, a
 * stake slider and search field over a sortable table of boards, and a top bar whose buttons open
 * the go-to-board and create-board sheets or ask the server for any board. reloadBoardList redraws
 * from boardList_ and maxBetValue_; this file only reads and reorders the list. Spinners go up
 * before each request and are bounded so an unanswered one still ends. The join timer and a
 * program-wide tap count keep to one join at a time. setUIScreen must run before anything touches
 * the views, and viewDidLoad makes sure of that.
 */
#include "lobby/BoardView.h"

#include "app/MessageBadge.h"
#include "app/Resources.h"
#include "app/TopScreen.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "lobby/CreateNewBoard.h"
#include "lobby/IntoBoard.h"
#include "lobby/LobbyGames.h"
#include "lobby/LobbyLayout.h"
#include "lobby/PasswordIntoBoard.h"
#include "lobby/TableEntry.h"
#include "lobby/UICustomSlider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "portal/GlobalService.h"

#include <algorithm>
#include <atomic>

namespace kavo {

namespace ui = platform::ui;

namespace {

// Program-wide, read through type() and setType(). doJoinBoard passes it to isBoardFull as the
// seat type when judging whether a tapped board is full.
std::atomic<int> gType{0};
// Counts board taps: doJoinBoard refuses once it reaches 2. The join timer, endRequestWaits and
// viewWillAppear put it back to zero.
std::atomic<int> gNumOfTouchUp{0};
// Kept only for its initializer, which registers both atomics under one name. The lambda prints
// them as two numbers separated by a space, e.g. "3 1".
[[maybe_unused]] const bool kBoardChoiceWatched =
    platform::WatchedStates::watch("the board list's game and touches", [] {
        return std::to_string(gType.load()) + " " + std::to_string(gNumOfTouchUp.load());
    });

// Shared by dequeueReusableCell and BoardCell's constructor, so cellForRow gets back the cells it
// made itself.
constexpr const char* kCellIdentifier = "cellBoardList";
// What the list asks for: every stake, forty boards.
constexpr int64_t kAllStakes = -1;
constexpr int kBoardNumber = 40;
// How long a join, a play-now and a search may keep their spinners.
constexpr double kJoinTimeout = 2.0;
constexpr double kPlayNowTimeout = 5.0;

// The cell tags the list's cells carry.
constexpr int kTagLock = -1;
constexpr int kTagStake = -2;
constexpr int kTagLimit = -3;
constexpr int kTagState = -4;
constexpr int kTagPlayers = -5;

using lobby::image;
using lobby::scaled;
using lobby::text;

// A board row. The views carry the list's cell tags; the cell also keeps them by name so
// that a reused cell is filled from its new row in full, the password line included.
class BoardCell : public ui::TableViewCell {
public:
    // oddBackground picks one of the two background pictures once, at construction. tableWidth
    // sizes the bottom line, which is laid out from the table's width instead of a fixed rect.
    BoardCell(bool oddBackground, double tableWidth)
        : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, kCellIdentifier) {
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        const bool pad = Util::isPad();
        const ui::ViewPtr& content = contentView();

        // Fixed rects per device rather than scaled(), matching the row heights of 100 and 41 that
        // the table uses.
        background = ui::ImageView::make(pad ? ui::Rect(0, 0, 745, 100) : ui::Rect(0, 0, 350, 41));
        background->setContentMode(ui::ContentMode::ScaleToFill);
        background->setImage(image(oddBackground ? "tap_profile_cell1.png" : "tap_profile_cell2.png"));
        content->addSubview(background);

        lock = ui::ImageView::make(scaled({0, 5, 44, 30}));
        lock->setTag(kTagLock);
        lock->setContentMode(ui::ContentMode::ScaleAspectFit);
        content->addSubview(lock);

        stake = makeLabel({44, 5, 98, 30}, kTagStake, ui::Color::yellow(), ui::TextAlignment::Right);
        limit = makeLabel({144, 5, 50, 30}, kTagLimit, ui::Color::white(), ui::TextAlignment::Center);

        state = ui::ImageView::make(scaled({194, 5, 76, 30}));
        state->setTag(kTagState);
        state->setContentMode(ui::ContentMode::ScaleAspectFit);
        content->addSubview(state);

        players = makeLabel({270, 5, 80, 30}, kTagPlayers, ui::Color::white(), ui::TextAlignment::Center);

        const ui::Rect lineRect = scaled({0, 39, 0, 2});
        // Only y and height come from the scaled rect. x is 0 and the width spans the whole table,
        // so the line runs edge to edge on either device.
        line = ui::ImageView::make(ui::Rect(0, lineRect.y(), tableWidth, lineRect.height()));
        line->setTag(kTagLock);
        content->addSubview(line);
    }

    // Sets every view each time and clears the lock and line images with nullptr for an open
    // board. A cell reused from a password row therefore shows nothing stale.
    void fill(const Board& board) {
        lock->setImage(board.isPass() ? image("lock.png") : nullptr);
        stake->setText(Util::formatNumber(board.money()) + " zel");
        limit->setText(BoardView::limitText(board.maxBetMoney()));
        state->setImage(image(board.isPlaying() ? "online_icon.png" : "offline_Icon.png"));
        players->setText(std::to_string(board.nPlayer()) + "/" + std::to_string(board.maxPlayer()));
        line->setImage(board.isPass() ? image("line3.png") : nullptr);
    }

    // Public so fill and cellForRow can reach them; each is created once in the constructor and
    // never replaced.
    std::shared_ptr<ui::ImageView> background, lock, state, line;
    std::shared_ptr<ui::Label> stake, limit, players;

private:
    // Takes a phone-sized rect and scales it, then adds the label to the content view before
    // returning it, so callers only keep the pointer.
    std::shared_ptr<ui::Label> makeLabel(ui::Rect phoneRect, int tag, ui::Color color, ui::TextAlignment alignment) {
        auto label = ui::Label::make(scaled(phoneRect));
        label->setTag(tag);
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(color);
        label->setTextAlignment(alignment);
        label->setFont(ui::Font::system(lobby::fontSize(14)));
        contentView()->addSubview(label);
        return label;
    }
};

} // namespace

BoardView::BoardView() : KavoViewController("BoardView") {}

// Cancels a pending join timer and detaches this controller from the table and the bet field, so
// neither keeps it as data source or delegate.
BoardView::~BoardView() {
    if (joinTimer_) joinTimer_->invalidate();
    if (tblBoardList_) {
        tblBoardList_->setDataSource(nullptr);
        tblBoardList_->setDelegate(nullptr);
    }
    if (tfBetMoney_) tfBetMoney_->setDelegate(nullptr);
}

// ---------------------------------------------------------------- program-wide state

int BoardView::type() {
    return gType.load();
}

void BoardView::setType(int type) {
    gType.store(type);
}

int BoardView::numOfTouchUp() {
    return gNumOfTouchUp.load();
}

void BoardView::setnumOfTouchUp(int count) {
    gNumOfTouchUp.store(count);
}

// Maps a strip position to a game type through kLobbyGames; any index outside that table gives 0.
int BoardView::getGameIdWithButtonIndex(int index) {
    if (index < 0 || index >= int(kLobbyGames.size())) return 0;
    return kLobbyGames[size_t(index)].gameType;
}

int BoardView::getMaxPlayerNumber() {
    return getMaxPlayerNumber(UIController::gameType());
}

// Two seats when the game has no record.
int BoardView::getMaxPlayerNumber(int gameType) {
    const GameRecord* game = gameRecord(gameType);
    return game ? game->seats : 2;
}

// Integer division truncates: 2,500,000 gives "2M", 999,999 gives "999K", and anything under 1,000
// gives "0K".
std::string BoardView::limitText(int32_t maxBetMoney) {
    if (maxBetMoney > 999999) return std::to_string(maxBetMoney / 1000000) + "M";
    return std::to_string(maxBetMoney / 1000) + "K";
}

// Seat type 0 is full at 2 players, 1 at 4 (more than 3) and 2 at 5 (more than 4). Any other seat
// type is never full here.
bool BoardView::isBoardFull(const Board& board, int seatType) {
    switch (seatType) {
    case 0:
        return board.nPlayer() >= 2;
    case 1:
        return board.nPlayer() > 3;
    case 2:
        return board.nPlayer() > 4;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- life cycle

void BoardView::viewDidLoad() {
    KavoViewController::viewDidLoad();
    // Builds every view first; the code below and every later method assume tblBoardList_,
    // viewList_ and the slider exist.
    setUIScreen();
    // With a list already on hand the table shows it at once. Otherwise a spinner waits, bounded
    // so an answer that never comes cannot leave it up.
    if (listArrived_) {
        reloadBoardList();
        return;
    }
    showLoadingScreen(tblBoardList_);
    Util::boundLoadingOnView(tblBoardList_);
}

void BoardView::viewWillAppear(bool animated) {
    KavoViewController::viewWillAppear(animated);
    // Attached again on each appearance, along with a fresh tap count, so a tap left from an
    // earlier visit cannot block joins.
    tblBoardList_->setDataSource(this);
    tblBoardList_->setDelegate(this);
    setnumOfTouchUp(0);
}

void BoardView::viewDidAppear(bool animated) {
    KavoViewController::viewDidAppear(animated);
    // The slider goes back to zero and the list is asked for at every stake, so each visit starts
    // unfiltered.
    resetBetMoney();
    requestBoardList(kAllStakes);
}

void BoardView::setUIScreen() {
    using lobby::addButton;
    using lobby::addLabel;
    const ui::ViewPtr& root = view();
    root->setAccessibilityIdentifier("BoardView");
    root->setBackgroundColor(ui::Color::clear());

    // The top bar: the back button sits at its left end; the three lobby buttons and the
    // mailbox button to its right, each with its name inside.
    viewTopBar_ = ui::View::make(scaled({0, 0, 480, 46}));
    viewTopBar_->setAccessibilityIdentifier("viewTopBar");
    root->addSubview(viewTopBar_);
    // Stores the new button through the reference, so the caller's member holds it, and returns
    // the name label for the caller to keep or drop.
    auto topButton = [this](std::shared_ptr<ui::Button>& button, const char* id, double x, const char* labelId,
                            const char* textKey) {
        button = addButton(viewTopBar_, {x, 7, 84, 32}, id);
        // Inside the picture's bevel, so a long name shrinks before it touches the edge.
        return addLabel(button, {5, 0, 74, 32}, labelId, text(textKey));
    };
    // Room at the right of the mailbox button for its unread badge.
    lblGotoBoard_ = topButton(btnGotoBoard_, "btnGotoBoard", 112, "lblGotoBoard", "KAVO_GotoBoard");
    // Each button starts 88 points after the last and is 84 wide, so neighbours keep a 4-point
    // gap: 112, 200, 288, 376.
    lblCreateBoard_ = topButton(btnCreateBoard_, "btnCreateBoard", 200, "lblCreateBoard", "KAVO_CreateBoard");
    lblPlayNow_ = topButton(btnPlayNow_, "btnPlayNow", 288, "lblPlayNow", "KAVO_PlayNow");
    // The chat label is not kept; only its button is stored.
    topButton(btnChat_, "btnChat", 376, "lblChat", "KAVO_chat");
    btnGotoBoard_->onTouchUpInside([this] { clickIntoBoard(); });
    btnCreateBoard_->onTouchUpInside([this] { createNewBoard(); });
    btnPlayNow_->onTouchUpInside([this] { doFindAutoBoard(); });
    btnChat_->onTouchUpInside([this] { showMessageView(); });
    addSettingAndLottoButtons(viewTopBar_, {46, 7, 32, 32}, {80, 7, 30, 32});
    // The mailbox badge rides on the mailbox button's corner.
    if (imgViewCounterMessage() && lblCounterMessage()) {
        // The badge views belong to the root, so the chat button's frame is converted from top-bar
        // coordinates first. Bringing both to the front keeps the strip and list panel, added
        // later, from covering them.
        placeMessageBadge(*imgViewCounterMessage(), *lblCounterMessage(),
                          viewTopBar_->convertRect(btnChat_->frame(), root.get()));
        root->bringSubviewToFront(imgViewCounterMessage().get());
        root->bringSubviewToFront(lblCounterMessage().get());
    }

    // The game strip on the left.
    scrollViewGame_ = ui::ScrollView::make(scaled({0, 46, 106, 274}));
    scrollViewGame_->setAccessibilityIdentifier("scrollViewGame");
    scrollViewGame_->setShowsHorizontalScrollIndicator(false);
    root->addSubview(scrollViewGame_);

    // The list panel: stake slider and search over the column headings and the boards.
    viewList_ = ui::View::make(scaled({108, 46, 370, 274}));
    viewList_->setAccessibilityIdentifier("viewList");
    root->addSubview(viewList_);

    lblBetMoney_ = addLabel(viewList_, {10, 2, 80, 22}, "lblBetMoney", text("KAVO_BetMoney"), 12, true,
                            ui::Color::white(), ui::TextAlignment::Left);
    tfBetMoney_ = lobby::addField(viewList_, {92, 2, 120, 22}, "tfBetMoney");
    tfBetMoney_->setKeyboardType(ui::KeyboardType::NumberPad);
    tfBetMoney_->setDelegate(this);
    btnSearch_ = addButton(viewList_, {250, 0, 100, 25}, "searchBoard");
    lblSearchBoard_ = addLabel(btnSearch_, {0, 0, 100, 25}, "lblSearchBoard", text("KAVO_SearchBoard"));
    btnSearch_->onTouchUpInside([this] { searchBoard(); });

    // Tied to tfBetMoney_ right after creation. searchBoard reads the field, not the slider.
    sldBetMoney_ = UICustomSlider::initWithFrame(scaled({10, 24, 354, 28}), image("Nut_keo_tien_cuoc.png"),
                                                 Util::isPad() ? 38.0f : 17.0f, Util::changeSizeFromSize({50, 24}),
                                                 nullptr, 0, 9, 1);
    sldBetMoney_->setAccessibilityIdentifier("sldBetMoney");
    sldBetMoney_->setValueTextField(tfBetMoney_);
    viewList_->addSubview(sldBetMoney_);

    // Column headings; the stake and players headings sort the list.
    const ui::Color yellow = ui::Color::rgba(255, 220, 60);
    lblLock_ = addLabel(viewList_, {0, 54, 44, 20}, "lblLock", text("KAVO_Lock"), 11, true, yellow);
    btnSortByBoardMoney_ = addButton(viewList_, {44, 54, 98, 20}, "btnSortByBoardMoney");
    lblBoardMoney_ =
        addLabel(btnSortByBoardMoney_, {0, 0, 98, 20}, "lblBoardMoney", text("KAVO_BoardMoney"), 11, true, yellow);
    lblLimitMoney_ = addLabel(viewList_, {144, 54, 50, 20}, "lblLimitMoney", text("KAVO_LimitMoney"), 11, true, yellow);
    // "Giới hạn tiền" is wider than its column: smaller, on two lines, never cut.
    lblLimitMoney_->setAdjustsFontSizeToFitWidth(true);
    lblLimitMoney_->setMinimumFontSize(lobby::fontSize(8));
    lblLimitMoney_->setWrapsWhenShrunk(true);
    lblStatus_ = addLabel(viewList_, {194, 54, 76, 20}, "lblStatus", text("KAVO_Status"), 11, true, yellow);
    btnSortByPlayerNumber_ = addButton(viewList_, {270, 54, 80, 20}, "btnSortByPlayerNumber");
    lblPlayerNumber_ = addLabel(btnSortByPlayerNumber_, {0, 0, 80, 20}, "lblPlayerNumber", text("KAVO_PlayerNumber"),
                                11, true, yellow);
    for (const auto& sort : {btnSortByBoardMoney_, btnSortByPlayerNumber_})
        sort->setTag(1); // the first press sorts ascending
    btnSortByBoardMoney_->onTouchUpInside([this] { sortByBoardMoney(); });
    btnSortByPlayerNumber_->onTouchUpInside([this] { sortByPlayerNumber(); });

    tblBoardList_ = ui::TableView::make(scaled({0, 76, 350, 198}));
    tblBoardList_->setAccessibilityIdentifier("tblBoardList");
    tblBoardList_->setBackgroundColor(ui::Color::clear());
    tblBoardList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Kept equal to the values heightForRow returns.
    tblBoardList_->setRowHeight(Util::isPad() ? 100 : 41);
    tblBoardList_->setDataSource(this);
    tblBoardList_->setDelegate(this);
    viewList_->addSubview(tblBoardList_);

    // The three sheets are built once per load and shown later by adding their views over this
    // one.
    intoBoard_ = std::make_shared<IntoBoard>();
    passIntoBoard_ = std::make_shared<PasswordIntoBoard>();
    createNewBoard_ = std::make_shared<CreateNewBoard>();

    // Runs last, once scrollViewGame_ exists.
    setUIScreenForGameList();
}

// ---------------------------------------------------------------- game strip

void BoardView::setUIScreenForGameList() {
    // Also used to rebuild the strip. The old buttons, labels and remaining name plates are
    // removed before the arrays are cleared, so no stale icon or tag lookup survives.
    for (const auto& button : buttonArray_)
        button->removeFromSuperview();
    for (const auto& label : buttonLabelArray_)
        label->removeFromSuperview();
    scrollViewGame_->removeAllSubviews();
    buttonArray_.clear();
    buttonLabelArray_.clear();

    // The current game first, then the others in the grid's order.
    const int current = UIController::gameType();
    // Position 0 always goes to the current game, even one with no kLobbyGames entry. The loop
    // skips that type so it is not drawn twice.
    int position = 0;
    loadGameIcon(current, position++, true);
    for (size_t index = 0; index < kLobbyGames.size(); ++index) {
        const int gameType = getGameIdWithButtonIndex(int(index));
        if (gameType != current) loadGameIcon(gameType, position++, false);
    }
    // For example, fourteen games on a phone give a content height of 15 + 88 × 14 = 1247 points.
    const double pitch = Util::isPad() ? 176 : 88;
    const double top = Util::isPad() ? 30 : 15;
    // Fourteen pitches, whatever game is current.
    scrollViewGame_->setContentSize({scrollViewGame_->bounds().width(), top + pitch * double(kLobbyGames.size())});
}

// Builds one icon button, its name plate and its name label at the slot given by position. A game
// type with no lobby entry still gets a button, but with no picture and an empty name.
void BoardView::loadGameIcon(int gameType, int position, bool current) {
    const LobbyGame* game = lobbyGameOfType(gameType);
    const bool pad = Util::isPad();
    // Slots step by 176 on a pad and 88 on a phone: position 2 on a phone sits at 15 + 176 = 191.
    const double top = pad ? 30 + 176 * position : 15 + 88 * position;

    auto button = ui::Button::make(pad ? ui::Rect(46, top, 138, 126) : ui::Rect(20, top, 69, 63));
    // The tag is the game type: selectGame reads it and getGameButton searches by it.
    button->setTag(gameType);
    button->setAccessibilityIdentifier("selectGame" + std::to_string(gameType));
    button->setTitleColor(ui::Color::white());
    // The icon fills the button on either device.
    if (game) button->setBackgroundImage(image(current ? game->highlightIcon : game->icon));
    // Weak, so the handler stored on the button does not keep its own button alive.
    std::weak_ptr<ui::Button> weakButton = button;
    button->onTouchUpInside([this, weakButton] {
        if (auto pressed = weakButton.lock()) selectGame(*pressed);
    });
    scrollViewGame_->addSubview(button);
    buttonArray_.push_back(button);

    // The name plate spans the strip, so "Tiến Lên Miền Nam" reads whole.
    auto plate = ui::ImageView::make(pad ? ui::Rect(10, top + 126, 206, 28) : ui::Rect(4, top + 63, 98, 14));
    plate->setImage(image("tengame.png"));
    scrollViewGame_->addSubview(plate);

    auto label = ui::Label::make(pad ? ui::Rect(12, top + 128, 202, 24) : ui::Rect(5, top + 64, 96, 12));
    // Tagged like its button so getGameButtonLabel finds it.
    label->setTag(gameType);
    label->setOpaque(false);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(game ? text(game->titleKey) : std::string());
    // A long English name takes a smaller font.
    const bool small = game && game->longEnglishName && Resources::getInstance().currentLanguage() != "vi";
    label->setFont(ui::Font::boldSystem(small ? (pad ? 12 : 6) : (pad ? 16 : 8)));
    label->setTextColor(current ? ui::Color::orange() : ui::Color::white());
    label->setAdjustsFontSizeToFitWidth(true);
    // Shrinking to fit stops at 10 points on a pad and 5 on a phone.
    label->setMinimumFontSize(pad ? 10 : 5);
    scrollViewGame_->addSubview(label);
    buttonLabelArray_.push_back(label);
}

std::shared_ptr<ui::Button> BoardView::getGameButton(int gameType) const {
    // Linear search that returns the first button tagged with the type, or null when the strip has
    // none.
    for (const auto& button : buttonArray_) {
        if (button->tag() == gameType) return button;
    }
    return nullptr;
}

std::shared_ptr<ui::Label> BoardView::getGameButtonLabel(int gameType) const {
    for (const auto& label : buttonLabelArray_) {
        if (label->tag() == gameType) return label;
    }
    return nullptr;
}

// Changes the icon and the label colour together. A type missing from the strip or from the lobby
// table leaves the matching part as it was.
void BoardView::markGameButton(int gameType, bool selected) {
    if (auto gameButton = getGameButton(gameType)) {
        if (const LobbyGame* game = lobbyGameOfType(gameType))
            gameButton->setBackgroundImage(image(selected ? game->highlightIcon : game->icon));
    }
    if (auto label = getGameButtonLabel(gameType))
        label->setTextColor(selected ? ui::Color::orange() : ui::Color::white());
}

// Highlights the chosen game before the server has agreed, then asks GlobalService to switch.
void BoardView::selectGame(ui::Button& button) {
    const int current = UIController::gameType();
    const int wanted = button.tag();
    markGameButton(current, false);
    markGameButton(wanted, true);

    showLoadingScreen(tblBoardList_);
    // A server that never answers leaves the player on the game they had, marked as such.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Util::boundLoadingOnView(tblBoardList_, Util::kLoadingBound, [weak, current, wanted] {
        auto self = std::static_pointer_cast<BoardView>(weak.lock());
        // If the game type still equals the one read before the request when the bound runs out,
        // the switch never happened and the highlight goes back.
        if (!self || UIController::gameType() != current) return;
        self->markGameButton(wanted, false);
        self->markGameButton(current, true);
    });
    // A newly chosen game starts with its slider at zero.
    resetBetMoney();
    // The answer sets the game and, with this screen on top, asks for its boards.
    GlobalService::getInstance().setGameType(button.tag());
}

// ---------------------------------------------------------------- the list

void BoardView::resetBetMoney() {
    sldBetMoney_->setValue(0);
}

void BoardView::requestBoardList(int64_t money) {
    GlobalService::getInstance().requestPickRoomBoardListWithMoney(money, kBoardNumber);
}

// Does nothing before the view exists, since the table and slider are created with it. Otherwise
// it redraws the rows, caps the slider at maxBetValue_ and drops the table spinner.
void BoardView::reloadBoardList() {
    if (!isViewLoaded()) return;
    tblBoardList_->reloadData();
    sldBetMoney_->setMaxValueWithMoney(maxBetValue_);
    hideLoadingScreen(tblBoardList_);
}

void BoardView::searchBoard() {
    showLoadingScreen(tblBoardList_);
    Util::boundLoadingOnView(tblBoardList_);
    // Whatever intValueOfText makes of the typed text becomes the stake. The keyboard closes only
    // after the request is sent.
    const int32_t money = intValueOfText(tfBetMoney_->text());
    platform::log("searchBoard money " + std::to_string(money));
    requestBoardList(int64_t(money));
    tfBetMoney_->resignFirstResponder();
}

void BoardView::sortByBoardMoney() {
    sortBy(*btnSortByBoardMoney_, true);
}

void BoardView::sortByPlayerNumber() {
    sortBy(*btnSortByPlayerNumber_, false);
}

void BoardView::sortBy(ui::Button& button, bool byMoney) {
    // An empty list returns before the button's direction flips.
    if (boardList_.empty()) return;
    // Tag 1 sorts ascending; any other tag sorts descending.
    const bool ascending = button.tag() == 1;
    auto key = [byMoney](const std::shared_ptr<Board>& board) -> int64_t {
        // A null entry sorts as key 0.
        if (!board) return 0;
        return byMoney ? int64_t(board->money()) : int64_t(board->nPlayer());
    };
    // Sorted on a copy and moved back. stable_sort keeps boards with equal keys in their previous
    // order.
    std::vector<std::shared_ptr<Board>> sorted = boardList_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return ascending ? key(a) < key(b) : key(a) > key(b); });
    boardList_ = std::move(sorted);
    reloadBoardList();
    // Flips 1 to 0 and 0 to 1, so repeated presses go ascending, descending, ascending.
    button.setTag(1 - button.tag());
}

// ---------------------------------------------------------------- joining

void BoardView::doJoinBoard(const std::shared_ptr<Board>& board) {
    // Checks run in order: tap count, a table already showing, whether the game can open a table,
    // full board, money, then password. Every exit after the first puts the tap count back to
    // zero.
    if (!board || numOfTouchUp() >= 2) return;

    // A table is already up (a late tap): nothing to join from here.
    auto top = topScreenAs<KavoViewController>();
    if (top && top->isTableScreen()) {
        setnumOfTouchUp(0);
        return;
    }

    if (!TableEntry::opens(UIController::gameType())) {
        setnumOfTouchUp(0);
        return;
    }

    // Only the two Chinese chess games turn a full board away here; the server answers
    // for the others.
    const GameRecord* game = gameRecord(UIController::gameType());
    if (isBoardFull(*board, type()) && game && game->turnsFullBoardAway) {
        UIController::startOKDlg(text("KAVO_cannotJoinBoard"));
        setnumOfTouchUp(0);
        return;
    }

    // The stake is compared as a 64-bit value with the player's money. A stake above it offers a
    // top-up instead of a join.
    if (int64_t(board->money()) > UIController::myInfo()->money()) {
        // OK opens the top-up screen.
        UIController::startCancelOkDlg(text("KAVO_wantChargeMoney"), text("KAVO_cancel"), text("KAVO_loading"),
                                       {UIController::kActionTopUp});
        setnumOfTouchUp(0);
        return;
    }

    // A password board goes to the password sheet, and this method sends no join request for it.
    if (board->isPass()) {
        passIntoBoard_->setBoard(board);
        view()->addSubview(passIntoBoard_->view());
        passIntoBoard_->viewWillAppear(false);
        setnumOfTouchUp(0);
        return;
    }

    showLoadingScreen(viewList_);
    // Set before the screen's own timer: at the same moment the bound sees the spinner
    // still up and tells the player, then the timer tidies up.
    Util::boundLoadingOnView(viewList_, kJoinTimeout);
    GlobalService::getInstance().joinBoardWithroomId(board->roomId(), board->boardId(), "");
    // Only one join timer runs: any earlier one is cancelled before the new one is kept.
    if (joinTimer_) joinTimer_->invalidate();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Fires once after kJoinTimeout; the weak pointer lets a destroyed screen skip it.
    joinTimer_ = platform::Timer::scheduled(kJoinTimeout, false, [weak] {
        if (auto self = std::static_pointer_cast<BoardView>(weak.lock())) self->autoHideLoadingOnView();
    });
}

void BoardView::viewWillDisappear(bool animated) {
    // Ends every wait first, then the table spinner, then closes an open create sheet, all before
    // the base class runs.
    endRequestWaits();
    if (isViewLoaded()) Util::hideLoadingOnView(tblBoardList_);
    // The table a create opens is the create's answer: the panel goes with it.
    if (createNewBoard_ && createNewBoard_->isViewLoaded() && createNewBoard_->view()->superview())
        createNewBoard_->doCloseThisView();
    KavoViewController::viewWillDisappear(animated);
}

// The join timer is cancelled and dropped even before the view exists. Spinners and the tap count
// are reset only once the view is loaded, since those views are built with it.
void BoardView::endRequestWaits() {
    if (joinTimer_) joinTimer_->invalidate();
    joinTimer_.reset();
    if (!isViewLoaded()) return;
    Util::hideLoadingOnView(viewList_);
    Util::hideLoadingOnView(view());
    // A refused create leaves its panel up with what the player typed, only its wait ends.
    if (createNewBoard_ && createNewBoard_->isViewLoaded()) Util::hideLoadingOnView(createNewBoard_->view());
    setnumOfTouchUp(0);
}

void BoardView::autoHideLoadingOnView() {
    // The timer has fired, so only its reference is dropped.
    joinTimer_.reset();
    hideLoadingScreen(viewList_);
    setnumOfTouchUp(0);
}

// Unlike a board join, play-now has no timer of its own: the whole view's spinner comes down after
// kPlayNowTimeout, whatever the answer.
void BoardView::doFindAutoBoard() {
    if (!TableEntry::opens(UIController::gameType())) return;
    showLoadingScreen(view());
    GlobalService::getInstance().joinAnyBoard();
    Util::hideLoadingOnViewAfterDelay(view(), kPlayNowTimeout);
}

// Shows the go-to-board sheet over this view; nothing opens for a game whose table cannot open.
void BoardView::clickIntoBoard() {
    if (!TableEntry::opens(UIController::gameType())) return;
    view()->addSubview(intoBoard_->view());
    intoBoard_->viewWillAppear(false);
}

// The sheet appears before its limits are set. The maximum is the current game's seat count, or 2
// for a game with no record.
void BoardView::createNewBoard() {
    if (!TableEntry::opens(UIController::gameType())) return;
    view()->addSubview(createNewBoard_->view());
    createNewBoard_->viewWillAppear(false);
    createNewBoard_->setMinPlayerNumber(2);
    createNewBoard_->setMaxPlayerNumber(getMaxPlayerNumber());
}

// ---------------------------------------------------------------- table

int BoardView::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    // One row per board, null entries included.
    return int(boardList_.size());
}

double BoardView::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
    return Util::isPad() ? 100 : 41;
}

// A dequeued cell that is not a BoardCell is dropped and a new one made. Each new cell takes the
// next background in turn, so backgrounds alternate by creation order, not by row.
std::shared_ptr<ui::TableViewCell> BoardView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BoardCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<BoardCell>(isOddAdded_, table.bounds().width());
        isOddAdded_ = !isOddAdded_;
    }
    // A row outside the list or holding null returns the cell unfilled.
    if (indexPath.row >= 0 && size_t(indexPath.row) < boardList_.size() && boardList_[size_t(indexPath.row)])
        cell->fill(*boardList_[size_t(indexPath.row)]);
    return cell;
}

void BoardView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath);
    if (indexPath.row < 0 || size_t(indexPath.row) >= boardList_.size()) return;
    // A copy: the join may replace the list (a sheet, a dialog) while it runs.
    const std::shared_ptr<Board> board = boardList_[size_t(indexPath.row)];
    doJoinBoard(board);
    // Set after doJoinBoard returns, so it stays 1 until the join timer, endRequestWaits or the
    // next appearance resets it.
    setnumOfTouchUp(1);
}

// Return closes the keyboard; a search still needs the search button.
bool BoardView::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

} // namespace kavo
