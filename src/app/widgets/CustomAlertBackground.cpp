/*
 * Runs one translucent status-bar-level window over the screen that holds alert views stacked in
 * the order they were added. sharedInstance makes it once with the screen's bounds.
 * addToMainWindow shows it, makes it key, and places an optional picture just under each new
 * alert. removeView takes an alert off together with the picture directly below it, and hides the
 * window once nothing is left. The key window it displaced is remembered as a weak pointer and is
 * made key again only if it still exists and is visible.
 */
#include "app/widgets/CustomAlertBackground.h"

#include "platform/runtime/WatchedStates.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <mutex>

namespace kavo {

using namespace platform::ui;

// Starts inert: it takes no touches until addToMainWindow shows it, and its 40% white at half
// alpha is drawn over whatever lies below.
CustomAlertBackground::CustomAlertBackground(Rect frame) : Window(frame) {
    setWindowLevel(WindowLevel::StatusBar);
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::white(0.4, 0.5));
    setOpaque(false);
}

// The watch lambda only reads `instance`, so registering it before call_once lets it report "not
// made" until the first call creates the window.
std::shared_ptr<CustomAlertBackground> CustomAlertBackground::sharedInstance() {
    static std::once_flag once; // not watched: the background's making, once for the process
    static std::shared_ptr<CustomAlertBackground> instance; // lives for the process
    // Made at the first alert, which shows it: compared from the next test on.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the alerts' background", [] {
        return std::string(!instance               ? "not made"
                           : instance->superview() ? "shown"
                                                   : "kept") +
               (instance && instance->vignetteBackground() ? ", vignette" : "");
    });
    std::call_once(once, [] { instance = std::make_shared<CustomAlertBackground>(Screen::bounds()); });
    return instance;
}

// Redraws so that draw picks up the new vignette setting.
void CustomAlertBackground::setVignetteBackground(bool on) {
    vignetteBackground_ = on;
    setNeedsDisplay();
}

void CustomAlertBackground::addToMainWindow(const ViewPtr& view) {
    if (!view) return;
    // Only the first alert while hidden captures the key window and fades in from alpha 0; alerts
    // added on top of it keep the state that is already set.
    if (isHidden()) {
        Window* key = Window::keyWindow();
        previousKeyWindow_ = key ? std::static_pointer_cast<Window>(key->self()) : nullptr;
        setFrame(Screen::bounds()); // the screen's idiom may have changed since the last alert
        setAlpha(0);
        setHidden(false);
        setUserInteractionEnabled(true);
        makeKeyWindow();
    }
    // Only the newest alert takes touches.
    if (!subviews().empty()) subviews().back()->setUserInteractionEnabled(false);
    // The pending picture is used once: it sits under this alert and is cleared, so the next alert
    // gets no picture unless one is set again.
    if (backgroundImage_) {
        auto picture = ImageView::make(bounds());
        picture->setImage(backgroundImage_);
        picture->setContentMode(ContentMode::ScaleToFill);
        addSubview(picture);
        backgroundImage_ = nullptr;
    }
    addSubview(view);
}

void CustomAlertBackground::removeView(const ViewPtr& view) {
    // Views held by another superview are ignored, so removing the same alert twice does nothing.
    if (!view || view->superview() != this) return;
    view->removeFromSuperview();
    // The picture that came with the alert goes with it.
    if (!subviews().empty() && std::dynamic_pointer_cast<ImageView>(subviews().back()))
        subviews().back()->removeFromSuperview();
    // With alerts still stacked, the new top alert takes touches again and the window stays up.
    if (!subviews().empty()) {
        subviews().back()->setUserInteractionEnabled(true);
        return;
    }
    setHidden(true);
    // The previous key window gets the keyboard back only if it is still alive and visible; the
    // weak pointer is dropped either way.
    if (auto previous = previousKeyWindow_.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
    previousKeyWindow_.reset();
}

void CustomAlertBackground::reduceAlphaIfEmpty() {
    const auto& views = subviews();
    // "Only one" means a single alert, or two views whose front one is a picture, as
    // addToMainWindow leaves them for a first alert that came with a picture.
    bool onlyOne = views.size() == 1 || (views.size() == 2 && std::dynamic_pointer_cast<ImageView>(views.front()));
    if (!onlyOne) return;
    setAlpha(0);
    setUserInteractionEnabled(false);
}

void CustomAlertBackground::reset() {
    removeAllSubviews();
    backgroundImage_ = nullptr;
    vignetteBackground_ = false;
    previousKeyWindow_.reset();
    setHidden(true);
}

void CustomAlertBackground::draw(GraphicsContext& context) {
    Window::draw(context);
    // A pending picture or a vignette that is off leaves only the plain background.
    if (backgroundImage_ || !vignetteBackground_) return;
    Rect area = bounds();
    // The gradient reaches the shorter side's length from the centre: on 320×480 it centres at
    // (160, 240) with radius 320, so the corners stay near the full 75% black.
    double radius = std::min(area.width(), area.height());
    context.drawRadialGradient({area.width() / 2, area.height() / 2}, radius, Color::clear(),
                               Color::black().withAlpha(0.75));
}

} // namespace kavo
