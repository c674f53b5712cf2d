/*
 * Decodes Co Up replies on top of the Co Tuong handler, with Co Up's game type and command, and
 * passes eaten-piece lists to a replaceable logic handler. getInstance builds one shared handler
 * and registers it with watchGameHandler once, on the first call. The logic handler pointer is
 * atomic, so setGameLogicHandler can swap it while onOtherSub reads it.
 */
#include "games/coup/CoUpMessageHandler.h"

#include "games/coup/CoUpLogicHandler.h"
#include "portal/ReplyReader.h"

namespace kavo {

namespace {

constexpr int8_t kEatPieces = 33;

} // namespace

const std::shared_ptr<CoUpMessageHandler>& CoUpMessageHandler::getInstance() {
    static const std::shared_ptr<CoUpMessageHandler> instance = std::make_shared<CoUpMessageHandler>();
    // The static bool makes the watch registration run exactly once, when getInstance is first
    // called.
    [[maybe_unused]] static const bool watched = watchGameHandler("the CoUpMessageHandler's logic", instance.get());
    return instance;
}

CoUpMessageHandler::CoUpMessageHandler()
    : CoTuongMessageHandler(kGameType, "CoUpMessageHandler", kGameCommand, CoUpLogicHandler::getInstance()),
      coUpLogicHandler_(&CoUpLogicHandler::getInstance()) {}

void CoUpMessageHandler::setGameLogicHandler(CoUpLogicHandler* handler) {
    // A null handler falls back to the default singleton, so the atomic pointer that onOtherSub
    // loads is never null.
    if (!handler) handler = &CoUpLogicHandler::getInstance();
    CoTuongMessageHandler::setGameLogicHandler(handler);
    coUpLogicHandler_.store(handler);
}

void CoUpMessageHandler::onOtherSub(int8_t sub, ReplyReader& reader) {
    // Every sub other than 33 is ignored here.
    if (sub != kEatPieces) return;
    // Rows of type and count to the end of the body; a row cut after its type counts 0.
    std::vector<EatPiece> list;
    while (reader.hasMore()) {
        EatPiece row;
        row.pieceType = reader.byte();
        row.pieceNumber = reader.byte();
        list.push_back(row);
    }
    // The handler is loaded once per message, so a swap during decoding does not split one list
    // between two handlers.
    coUpLogicHandler_.load()->onGetEatPiece(std::move(list));
}

} // namespace kavo
