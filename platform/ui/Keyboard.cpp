/*
 * Tracks whether the keyboard is up and announces each change through the default notification
 * center. Responders report focus moves to firstResponderChanged, which acts only when the state
 * really flips: it marks the display dirty and posts a will/did pair whose user info carries the
 * keyboard frame and the animation duration.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/Display.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace {

bool visible = false;
KeyboardModel currentModel = KeyboardModel::OnScreen;
// Main thread only, as the checks between tests are.
[[maybe_unused]] const bool kKeyboardWatched = WatchedStates::watch("the keyboard", [] {
    return std::string(visible ? "up" : "down") + (currentModel == KeyboardModel::OnScreen ? ", on screen" : ", none");
});
constexpr double animationDuration = 0.25;

// Built fresh at each post, after visible has changed, and frameFromUserInfo reads the same keys
// back.
platform::Value userInfo() {
    Rect r = Keyboard::frame();
    platform::Value frame = platform::Value::emptyDictionary();
    frame.set("x", r.x());
    frame.set("y", r.y());
    frame.set("width", r.width());
    frame.set("height", r.height());
    platform::Value info = platform::Value::emptyDictionary();
    info.set("frame", frame);
    info.set("animationDuration", animationDuration);
    return info;
}

void post(const char* name) {
    platform::NotificationCenter::defaultCenter().post(name, userInfo());
}

} // namespace

KeyboardModel Keyboard::model() {
    return currentModel;
}

void Keyboard::setModel(KeyboardModel model) {
    currentModel = model;
    // A keyboard that cannot exist is not up.
    if (model == KeyboardModel::None && visible) firstResponderChanged(false);
}

double Keyboard::height() {
    if (!exists()) return 0;
    return Screen::idiom() == Idiom::Tablet ? 352 : 162;
}

Rect Keyboard::frame() {
    Rect screen = Screen::bounds();
    // The keyboard sits along the bottom edge; for example, on a phone with 480x320 bounds the
    // frame is {0, 158, 480, 162}.
    return {0, screen.height() - height(), screen.width(), height()};
}

bool Keyboard::isVisible() {
    return visible;
}

Rect Keyboard::frameFromUserInfo(const platform::Value& info) {
    const platform::Value& f = info["frame"];
    return {f["x"].doubleValue(), f["y"].doubleValue(), f["width"].doubleValue(), f["height"].doubleValue()};
}

void Keyboard::firstResponderChanged(bool textInputIsFirst) {
    // Showing is refused when exists() is false, but hiding always goes through, so setModel(None)
    // can take it down.
    if (!exists() && textInputIsFirst) return;
    // No flip, no posts: a handover between two text inputs keeps it up silently.
    if (textInputIsFirst == visible) return;
    visible = textInputIsFirst;
    Display::markDirty();
    if (visible) {
        post(WillShowNotification);
        post(DidShowNotification);
    } else {
        post(WillHideNotification);
        post(DidHideNotification);
    }
}

// Clears the flag without markDirty or notifications, as the Responder destructor and
// forgetFirstResponder need.
void Keyboard::reset() {
    visible = false;
}

} // namespace platform::ui
