// A Tien Len table on screen with four players seated, me (id 7) at the bottom: what the
// table benchmarks measure at.
#pragma once

#include "app/UIController.h"
#include "games/tienlen/TienLenView.h"
#include "platform/ui/Window.h"
#include "table/base/TienLenPlayer.h"

#include <memory>
#include <string>

namespace bench {

inline std::shared_ptr<kavo::TienLenPlayer> player(int32_t id, const std::string& name) {
    auto record = std::make_shared<kavo::TienLenPlayer>();
    record->setIDDB(id);
    record->setName(name);
    record->setMoney(250000);
    return record;
}

// The table, shown in `window`; `myName` is the player's.
inline std::shared_ptr<kavo::TienLenView> seatedTable(std::shared_ptr<platform::ui::Window>& window,
                                                      const std::string& myName) {
    auto me = player(7, myName);
    kavo::UIController::setMyInfo(me);
    kavo::UIController::setGameType(3);
    auto table = std::make_shared<kavo::TienLenView>();
    window = platform::ui::Window::make();
    window->setRootViewController(table);
    window->makeKeyAndVisible();
    table->resetView();
    table->setupPlayersWithRoom(1, 4, 7, 500, {me, player(8, "an"), player(9, "binh"), player(10, "cuong")});
    return table;
}

} // namespace bench
