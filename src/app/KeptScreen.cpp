/*
 * Registers a named state report for a kept screen: whether its view is loaded and attached to a
 * superview, plus whatever text the caller's `more` adds.
 */
#include "app/KeptScreen.h"

#include "platform/runtime/WatchedStates.h"

#include <utility>

namespace kavo {

bool watchKeptScreen(std::string name, platform::ui::ViewController* screen, std::function<std::string()> more) {
    return platform::WatchedStates::watch(std::move(name), [screen, more = std::move(more)] {
        // isViewLoaded is checked first, so view() is read only for a loaded view.
        std::string text = !screen->isViewLoaded()       ? "not laid out"
                           : screen->view()->superview() ? "laid out, shown"
                                                         : "laid out";
        if (more) text += "\n" + more();
        return text;
    });
}

} // namespace kavo
