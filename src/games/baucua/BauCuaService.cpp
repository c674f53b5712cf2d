#include "games/baucua/BauCuaService.h"

namespace kavo {

BauCuaService& BauCuaService::getInstance() {
    static BauCuaService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

} // namespace kavo
