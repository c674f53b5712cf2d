/*
 * Application singleton that carries the launch, active and background state machine and calls its
 * delegate's hooks in a fixed order. It routes touches, keys, text and scroll-wheel input from the
 * screen to views, gesture recognizers, alerts and the first responder. Touch routing keeps the
 * hit view and its recognizers from Began until Ended or Cancelled. Key handling lets a visible
 * alert, then the Return or Escape action, answer before the focused responder. It also makes a
 * device token from the machine id, and reset returns its fields, the windows and several global
 * settings to their starting values between tests.
 */
#include "platform/ui/Application.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <fstream>

namespace platform::ui {

namespace {

std::function<bool(const std::string&)>& urlOpener() {
    // not watched: told with the application, in Application::shared
    static auto* opener = new std::function<bool(const std::string&)>();
    return *opener;
}

std::string readMachineId() {
    // Tries the two files in order. The first non-empty first line wins, with trailing spaces, CR
    // and LF trimmed; if neither gives one, the result is empty.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id)) {
            while (!id.empty() && (id.back() == ' ' || id.back() == '\r' || id.back() == '\n'))
                id.pop_back();
            if (!id.empty()) return id;
        }
    }
    return {};
}

uint64_t fnv1a(const std::string& text) {
    // Each byte is XORed in, then the hash is multiplied, with unsigned 64-bit wraparound.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Every controller reachable from a window's root: containers' children and presented ones.
void forEachController(const ViewControllerPtr& controller, const std::function<void(ViewController&)>& visit) {
    if (!controller) return;
    visit(*controller);
    // Only NavigationController children and each controller's modal controller are followed.
    if (auto* nav = dynamic_cast<NavigationController*>(controller.get()))
        for (const ViewControllerPtr& child : nav->viewControllers())
            forEachController(child, visit);
    forEachController(controller->modalViewController(), visit);
}

// Every text input under `view` that could take the keyboard, in tree order.
void collectTextInputs(View& view, std::vector<View*>& out) {
    // A hidden or nearly transparent view (alpha 0.01 or less) hides its whole subtree from Tab.
    if (view.isHidden() || view.alpha() <= 0.01) return;
    if (view.isTextInput() && view.canBecomeFirstResponder()) out.push_back(&view);
    for (const ViewPtr& child : view.subviews())
        collectTextInputs(*child, out);
}

} // namespace

Application& Application::shared() {
    // The watched hook below registers once, on the first call.
    static Application* app = new Application();
    // What a test may set on the application and leave: its delegate, its keys' actions, its
    // state, the badge and the indicators.
    [[maybe_unused]] static const bool watched = WatchedStates::watch("the application", [] {
        return std::string(app->delegate_ ? "delegate" : "no delegate") + (app->escapeAction_ ? ", escape" : "") +
               (app->returnAction_ ? ", return" : "") + ", state " + std::to_string(int(app->state_)) + ", badge " +
               std::to_string(app->badgeNumber_) + (app->idleTimerDisabled_ ? ", idle timer off" : "") +
               (app->networkActivityVisible_ ? ", network activity shown" : "") +
               (urlOpener() ? ", own address opener" : "");
    });
    return *app;
}

// ---- life cycle

void Application::launch() {
    // Order: state becomes Inactive, then didFinishLaunching, then didBecomeActive through
    // becomeActive.
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->didFinishLaunching(*this);
    becomeActive();
}

void Application::resignActive() {
    // These guards make a repeated call a no-op, so each delegate hook fires only on a real
    // change.
    if (state_ != ApplicationState::Active) return;
    if (delegate_) delegate_->willResignActive(*this);
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    // From Active this sends willResignActive first, then didEnterBackground.
    resignActive();
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    // The state is Inactive during willEnterForeground, then becomes Active with didBecomeActive.
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->willEnterForeground(*this);
    becomeActive();
}

void Application::terminate() {
    // No state guard: willTerminate runs even if the application was never launched, and the main
    // run loop stops.
    if (delegate_) delegate_->willTerminate(*this);
    state_ = ApplicationState::NotRunning;
    platform::RunLoop::main().stop();
}

void Application::simulateMemoryWarning() {
    if (delegate_) delegate_->didReceiveMemoryWarning(*this);
    // The delegate hears it first, then every reachable controller in each visible window.
    for (const auto& window : Window::visibleWindows())
        forEachController(window->rootViewController(), [](ViewController& c) { c.didReceiveMemoryWarning(); });
}

bool Application::handleOpenURL(const std::string& url) {
    // False when there is no delegate.
    return delegate_ && delegate_->openURL(*this, url);
}

// ---- push registration

std::vector<uint8_t> Application::deviceToken() {
    std::string id = readMachineId();
    if (id.empty()) return {};
    // 32 bytes, stable for the machine: four 64-bit hashes of the id with a counter.
    std::vector<uint8_t> token;
    for (int part = 0; part < 4; ++part) {
        // Part 0 hashes the id plus ":0", and so on. Each hash goes in lowest byte first, giving 4
        // × 8 = 32 bytes.
        uint64_t hash = fnv1a(id + ":" + std::to_string(part));
        for (int i = 0; i < 8; ++i)
            token.push_back(uint8_t(hash >> (8 * i)));
    }
    return token;
}

void Application::registerForRemoteNotifications() {
    std::vector<uint8_t> token = deviceToken();
    // The token is copied into the task, and the delegate is looked up when the task runs, not
    // now.
    platform::runOnMainThread([this, token] {
        if (!delegate_) return;
        if (token.empty())
            delegate_->didFailToRegisterForRemoteNotifications(*this, "no machine id to make a device token from");
        else
            delegate_->didRegisterForRemoteNotifications(*this, token);
    });
}

void Application::setUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

bool Application::openURL(const std::string& url) {
    // Without an opener set, the address is only logged.
    if (!urlOpener()) {
        platform::log("Application: no URL opener for " + url);
        return false;
    }
    return urlOpener()(url);
}

// ---- touches

View* Application::touchedView() const {
    return touchView_.get();
}

void Application::dispatchTouch(TouchPhase phase, Point screenPoint, int tapCount) {
    Touch touch;
    touch.phase = phase;
    touch.windowLocation = screenPoint;
    // Within a sequence this is the last point; on a fresh Began it equals the current point.
    touch.previousWindowLocation = touching_ ? lastPoint_ : screenPoint;
    touch.tapCount = tapCount;
    touch.timestamp = platform::Clock::time();

    if (phase == TouchPhase::Began) {
        // A Began while a sequence is open cancels the old sequence first.
        if (touching_) cancelSequence();
        View* hit = nullptr;
        auto windows = Window::visibleWindows();
        // Windows are searched from the last visible one down; a window whose frame holds the
        // point but whose hitTest finds nothing passes the search on.
        for (auto it = windows.rbegin(); it != windows.rend() && !hit; ++it) {
            Window& window = **it;
            if (!window.frame().contains(screenPoint)) continue;
            hit = window.hitTest(window.pointFromSuperview(screenPoint));
        }
        if (!hit) return;
        // Held strongly until the sequence ends, so the view outlives removal during the sequence.
        touchView_ = hit->weak_from_this().lock();
        if (!touchView_) return;
        touching_ = true;
        viewTouchesCancelled_ = false;
        recognizers_.clear();
        // Recognizers are gathered from the hit view up to the root, innermost first, and reset
        // before Began reaches them.
        for (View* v = hit; v; v = v->superview())
            for (const auto& recognizer : v->gestureRecognizers())
                if (recognizer->shouldReceive(hit)) recognizers_.push_back(recognizer);
        for (const auto& recognizer : recognizers_)
            recognizer->reset();
    }
    if (!touching_) return;
    lastPoint_ = screenPoint;

    // Local copies: handlers may start a new sequence or remove views.
    std::shared_ptr<View> view = touchView_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers = recognizers_;
    touch.view = view.get();
    for (const auto& recognizer : recognizers) {
        // Skips recognizers that were detached or disabled after being gathered.
        if (!recognizer->view() || !recognizer->isEnabled()) continue;
        switch (phase) {
        case TouchPhase::Began:
            recognizer->touchesBegan(touch);
            break;
        case TouchPhase::Moved:
            recognizer->touchesMoved(touch);
            break;
        case TouchPhase::Ended:
            recognizer->touchesEnded(touch);
            break;
        case TouchPhase::Cancelled:
            recognizer->touchesCancelled(touch);
            break;
        }
    }
    bool claimed = std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) {
        return r->view() && r->hasRecognized() && r->cancelsTouchesInView();
    });
    // Checked only after Began. Once the view has been cancelled it gets nothing more in this
    // sequence, while recognizers keep receiving touches.
    if (!viewTouchesCancelled_ && claimed && phase != TouchPhase::Began) {
        // A recognised gesture takes the sequence over: the view learns it was cancelled.
        viewTouchesCancelled_ = true;
        Touch cancelled = touch;
        cancelled.phase = TouchPhase::Cancelled;
        view->touchesCancelled({cancelled});
    } else if (!viewTouchesCancelled_) {
        switch (phase) {
        case TouchPhase::Began:
            view->touchesBegan({touch});
            break;
        case TouchPhase::Moved:
            view->touchesMoved({touch});
            break;
        case TouchPhase::Ended:
            view->touchesEnded({touch});
            break;
        case TouchPhase::Cancelled:
            view->touchesCancelled({touch});
            break;
        }
    }
    // Clears only if no handler started a new sequence during this dispatch.
    if ((phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) && touchView_ == view) {
        touching_ = false;
        touchView_.reset();
        recognizers_.clear();
    }
}

void Application::cancelSequence() {
    if (!touching_) return;
    // Clears unconditionally afterwards, also dropping a sequence a handler may have started
    // during the cancel.
    dispatchTouch(TouchPhase::Cancelled, lastPoint_);
    touching_ = false;
    touchView_.reset();
    recognizers_.clear();
}

// ---- keys

void Application::dispatchText(const std::string& text) {
    if (Responder* responder = Responder::firstResponder()) responder->insertText(text);
}

void Application::dispatchKey(Key key) {
    Responder* responder = Responder::firstResponder();
    switch (key) {
    case Key::Return:
        // A dialog on screen takes Return before whatever field lies under it, then a sheet
        // over the field.
        if (pressAlertButton(false)) break;
        // A Return action that returns true consumes the key before the first responder sees it.
        if (returnAction_ && returnAction_()) break;
        if (responder) responder->pressReturn();
        break;
    case Key::Backspace:
        if (responder) responder->deleteBackward();
        break;
    case Key::Escape: {
        // What Escape does is chosen first, with the screen as the player sees it (a form
        // that closes as its field lets the keyboard go must not make Escape close what
        // lies under it too); then the edit of the focused field ends with it, so what was
        // typed is answered (sent, kept) whatever Escape closed.
        const bool acted = pressAlertButton(true) || (escapeAction_ && escapeAction_());
        Responder* focused = Responder::firstResponder();
        // When Escape acted, a focused responder that is not a text input keeps focus.
        if (focused && (!acted || focused->isTextInput())) focused->resignFirstResponder();
        break;
    }
    case Key::Tab:
        focusNextTextInput();
        break;
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
        // Arrows are ignored while any alert is visible.
        if (responder && AlertView::visibleAlerts().empty()) responder->pressArrow(key);
        break;
    }
}

void Application::windowLostFocus() {
    cancelSequence();
    // Losing window focus cancels any touch sequence and ends text editing.
    endEditing();
}

void Application::endEditing() {
    Responder* responder = Responder::firstResponder();
    if (responder && responder->isTextInput()) responder->resignFirstResponder();
}

bool Application::dispatchScroll(Point screenPoint, Point delta) {
    auto windows = Window::visibleWindows();
    View* hit = nullptr;
    for (auto it = windows.rbegin(); it != windows.rend() && !hit; ++it) {
        Window& window = **it;
        if (!window.frame().contains(screenPoint)) continue;
        // Same window and hit rule as touch Began.
        hit = window.hitTest(window.pointFromSuperview(screenPoint));
    }
    for (View* v = hit; v; v = v->superview()) {
        // A picker wheel steps its rows like a list scrolls, and picks as a click would.
        if (auto* picker = dynamic_cast<PickerView*>(v)) {
            // The picker consumes the wheel only when scrollWheel returns true; otherwise the
            // search walks on upward.
            if (picker->scrollWheel(picker->convertPointFrom(screenPoint, nullptr), delta.y)) return true;
            continue;
        }
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const Point from = scroll->contentOffset();
        // With offset y 90, delta 20 and a clamped maximum of 100, the view moves to 100; already
        // at 100 it stays put, and an outer scroll view gets the wheel.
        const Point to = scroll->clampedOffset({from.x + delta.x, from.y + delta.y});
        if (to.x == from.x && to.y == from.y) continue; // at its end: an outer one may move
        scroll->setContentOffset(to);
        return true;
    }
    return false;
}

bool Application::pressAlertButton(bool cancel) {
    auto alerts = AlertView::visibleAlerts();
    if (alerts.empty()) return false;
    const auto& alert = alerts.back();
    // Escape uses the cancel index, or the delegate's choice when that index is negative; Return
    // uses the default index.
    int index = alert->cancelButtonIndex();
    if (cancel) {
        if (index < 0 && alert->delegate()) index = alert->delegate()->escapeButtonIndex(*alert);
    } else {
        index = alert->defaultButtonIndex();
    }
    // Pressed as a click presses it, so the alert's answer runs the one way.
    auto button = alert->buttonAtIndex(index);
    // An alert without a button for Escape waits for its own answer.
    if (!button) return true;
    // Returns true either way, so the key never reaches the field under the alert.
    button->sendActions(ControlEvent::TouchUpInside);
    return true;
}

void Application::focusNextTextInput() {
    Window* window = Window::keyWindow();
    if (!window) {
        auto windows = Window::visibleWindows();
        if (windows.empty()) return;
        window = windows.back().get();
    }
    const std::vector<View*> inputs = textInputsIn(*window);
    if (inputs.empty()) return;
    auto current = std::find(inputs.begin(), inputs.end(), dynamic_cast<View*>(Responder::firstResponder()));
    // With focus on the last of three inputs, (2 + 1) % 3 = 0 wraps to the first; no focus, or
    // focus outside the list, picks the first.
    size_t next = current == inputs.end() ? 0 : size_t(current - inputs.begin() + 1) % inputs.size();
    inputs[next]->becomeFirstResponder();
}

std::vector<View*> Application::textInputsIn(View& root) {
    std::vector<View*> inputs;
    collectTextInputs(root, inputs);
    return inputs;
}

// ---- tests

void Application::reset() {
    // Drops the touch sequence without sending Cancelled to anyone.
    touching_ = false;
    touchView_.reset();
    recognizers_.clear();
    viewTouchesCancelled_ = false;
    Responder::forgetFirstResponder();
    Window::resetAll();
    delegate_ = nullptr;
    escapeAction_ = nullptr;
    returnAction_ = nullptr;
    Keyboard::setModel(KeyboardModel::OnScreen);
    state_ = ApplicationState::NotRunning;
    badgeNumber_ = 0;
    idleTimerDisabled_ = false;
    networkActivityVisible_ = false;
    Screen::setIdiom(Idiom::Phone);
    View::setAnimationsEnabled(true);
}

} // namespace platform::ui
