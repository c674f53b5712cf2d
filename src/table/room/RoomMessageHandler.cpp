#include "table/room/RoomMessageHandler.h"

#include "platform/runtime/RunLoop.h"
#include "table/base/GameTableView.h"
#include "table/registry/GameController.h"

namespace kavo {

void keepBubblesOffCardsAfter(int8_t gameType) {
    // Posted behind the message's twins, so it looks at what they laid.
    platform::runOnMainThread([gameType] {
        if (auto table = GameController::getTableView(gameType)) table->keepBubblesOffCards();
    });
}

} // namespace kavo
