#include "games/caro/CaroMessageHandler.h"

namespace kavo {

const std::shared_ptr<CaroMessageHandler>& CaroMessageHandler::getInstance() {
    // not watched: it holds only the game type and name it is made with
    static const std::shared_ptr<CaroMessageHandler> instance = std::make_shared<CaroMessageHandler>();
    return instance;
}

CaroMessageHandler::CaroMessageHandler() : GameMessageHandler(kGameType, "CaroMessageHandler") {}

} // namespace kavo
