/*
 * Shows one shared sheet with three buttons that ask the current table for a maximum number of
 * players. Each button calls sendMax with how many seats to take off the table's own maximum, or
 * with the solo flag, which always asks for two. The button titles are read again each time the
 * sheet appears. Every choice slides the sheet out, whether or not a request was sent.
 */
#include "table/sheets/menuSoNguoi.h"

#include "app/KeptScreen.h"
#include "app/Text.h"
#include "table/base/ActionController.h"
#include "table/base/GameTableView.h"
#include "table/sheets/SheetPanel.h"

namespace kavo {

const std::shared_ptr<menuSoNguoi>& menuSoNguoi::getInstance() {
    static const std::shared_ptr<menuSoNguoi> instance = std::make_shared<menuSoNguoi>();
    [[maybe_unused]] static const bool watched = watchKeptScreen("the table's players' count sheet", instance.get());
    return instance;
}

menuSoNguoi::menuSoNguoi() : CustomUIActionSheetViewController("menuSoNguoi") {}

void menuSoNguoi::viewDidLoad() {
    auto panel = SheetPanel::build(*view(), {140, 70, 200, 170}, "");
    setActionSheetView(panel);
    languageTexts().text(SheetPanel::titleOf(*panel), "KAVO_setNumPlayers");
    btn4Nguoi_ = SheetPanel::addButton(*panel, {30, 36, 140, 34}, "btn4Nguoi", "", [this] { doSet4Players(); });
    btn3Nguoi_ = SheetPanel::addButton(*panel, {30, 78, 140, 34}, "btn3Nguoi", "", [this] { doSet3Players(); });
    btn2nguoi_ = SheetPanel::addButton(*panel, {30, 120, 140, 34}, "btn2nguoi", "", [this] { doSetSoloPlayers(); });
}

void menuSoNguoi::viewWillAppear(bool animated) {
    // Loading the view first makes the three buttons exist before their titles are set.
    view();
    CustomUIActionSheetViewController::viewWillAppear(animated);
    btn4Nguoi_->setTitle(text("KAVO_player_4"));
    btn3Nguoi_->setTitle(text("KAVO_player_3"));
    btn2nguoi_->setTitle(text("KAVO_solo"));
}

void menuSoNguoi::doSet4Players() {
    sendMax(0, false);
}

void menuSoNguoi::doSet3Players() {
    sendMax(1, false);
}

void menuSoNguoi::doSetSoloPlayers() {
    sendMax(0, true);
}

// With mostPlayers() at 4, doSet4Players asks for 4 - 0 = 4, doSet3Players asks for 4 - 1 = 3, and
// doSetSoloPlayers asks for 2 whatever the maximum is.
void menuSoNguoi::sendMax(int fewer, bool solo) {
    auto table = ActionController::currentTable();
    const int8_t most = table ? table->mostPlayers() : int8_t(0);
    // With no current table, or with a maximum of zero or less, no request is sent.
    if (most > 0) table->requestMaxPlayers(solo ? int8_t(2) : int8_t(most - fewer));
    slideOut();
}

} // namespace kavo
