/*
 * Supplies the one shared message handler for this Tien Len variant, built on first use and passed
 * once to watchGameHandler; it reuses TienLenMessageHandler's reading with this game's type and
 * logic handler, changing only how a forced finish's cards are read.
 */
#include "games/tienlenmb/TienLenMBMessageHandler.h"

#include "games/tienlenmb/TienLenMBLogicHandler.h"
#include "portal/ReplyReader.h"
#include "table/cards/CardView.h"

namespace kavo {

namespace {

constexpr int kForceFinishCards = 13;

} // namespace

const std::shared_ptr<TienLenMBMessageHandler>& TienLenMBMessageHandler::getInstance() {
    static const std::shared_ptr<TienLenMBMessageHandler> instance = std::make_shared<TienLenMBMessageHandler>();
    [[maybe_unused]] static const bool watched =
        watchGameHandler("the TienLenMBMessageHandler's logic", instance.get());
    return instance;
}

TienLenMBMessageHandler::TienLenMBMessageHandler()
    : TienLenMessageHandler(kGameType, "TienLenMBMessageHandler", TienLenMBLogicHandler::getInstance()) {}

void TienLenMBMessageHandler::readForceFinishCards(ReplyReader& reader, CardInfo& info) const {
    // Stops at 13 cards or when the reader runs dry, whichever comes first; for example, 9 bytes
    // left gives 9 cards.
    for (int i = 0; i < kForceFinishCards && reader.hasMore(); ++i)
        info.cards.push_back(uint8_t(reader.byte()));
}

} // namespace kavo
