#include "games/coup/CoUpService.h"

namespace kavo {

CoUpService& CoUpService::getInstance() {
    // not watched: it holds only the game command it is made with: it sends what it is asked
    static CoUpService instance;
    return instance;
}

} // namespace kavo
