#include "games/tetris/TetrisMessageHandler.h"

namespace kavo {

const std::shared_ptr<TetrisMessageHandler>& TetrisMessageHandler::getInstance() {
    // not watched: it holds only the game type and name it is made with
    static const std::shared_ptr<TetrisMessageHandler> instance = std::make_shared<TetrisMessageHandler>();
    return instance;
}

TetrisMessageHandler::TetrisMessageHandler() : GameMessageHandler(kGameType, "TetrisMessageHandler") {}

} // namespace kavo
