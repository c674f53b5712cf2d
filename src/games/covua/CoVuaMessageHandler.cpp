#include "games/covua/CoVuaMessageHandler.h"

namespace kavo {

const std::shared_ptr<CoVuaMessageHandler>& CoVuaMessageHandler::getInstance() {
    // not watched: it holds only the game type and name it is made with
    static const std::shared_ptr<CoVuaMessageHandler> instance = std::make_shared<CoVuaMessageHandler>();
    return instance;
}

CoVuaMessageHandler::CoVuaMessageHandler() : GameMessageHandler(kGameType, "CoVuaMessageHandler") {}

} // namespace kavo
