#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>

namespace kavo {

// A screen or form the client keeps for its whole run lays itself out once, for the device it
// is first shown on, and keeps what was typed into it: registered with platform::WatchedStates
// where it is made, as whether its view is made, whether it is shown, and what `more` says of
// its own fields. `screen` lives for the process. True, so that a static can hold the call.
bool watchKeptScreen(std::string name, platform::ui::ViewController* screen,
                     std::function<std::string()> more = nullptr);

} // namespace kavo
