/*
 * Holds the screen's idiom and scale in atomics readable from any thread, with bounds fixed per
 * idiom; changing the idiom marks the display dirty.
 */
#include "platform/ui/Screen.h"

#include "platform/runtime/WatchedStates.h"
#include "platform/ui/Display.h"

#include <atomic>

namespace platform::ui {

namespace {
std::atomic<Idiom> currentIdiom{Idiom::Phone};
std::atomic<double> currentScale{1.0};
[[maybe_unused]] const bool kScreenWatched = WatchedStates::watch("the screen's idiom and scale", [] {
    return std::to_string(int(currentIdiom.load())) + " " + std::to_string(currentScale.load());
});
} // namespace

Idiom Screen::idiom() {
    return currentIdiom.load();
}

void Screen::setIdiom(Idiom idiom) {
    currentIdiom.store(idiom);
    Display::markDirty();
}

Rect Screen::bounds() {
    return idiom() == Idiom::Tablet ? Rect(0, 0, 1024, 768) : Rect(0, 0, 480, 320);
}

double Screen::scale() {
    return currentScale.load();
}

void Screen::setScale(double scale) {
    // Zero, negative and NaN scales fail the test and keep the previous value.
    if (scale > 0) currentScale.store(scale);
}

} // namespace platform::ui
