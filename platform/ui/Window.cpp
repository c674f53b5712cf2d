/*
 * Implements top-level windows: a window starts hidden, joins a process-wide list that owns it
 * when unhidden, and leaves the list when hidden. A raw key pointer names the key window; hiding
 * the key window hands key status to the last listed window, and destroying it clears the pointer.
 * A root view controller's view fills the window at the bottom, and the controller gets appear
 * calls whenever the window is shown. visibleWindows returns the list ordered by level.
 */
#include "platform/ui/Window.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/Display.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace platform::ui {

namespace {
// Shown windows in the order they were shown; the list keeps them alive.
std::vector<std::shared_ptr<Window>>& shownWindows() {
    // Never freed, so the list outlives static destruction at exit.
    static auto* windows = new std::vector<std::shared_ptr<Window>>();
    return *windows;
}
// Non-owning; cleared by the destructor, by hiding the key window and by resetAll.
Window* key = nullptr;
// The windows shown and whether one is the key window (main thread only).
[[maybe_unused]] const bool kWindowsWatched = WatchedStates::watch("the windows shown", [] {
    return std::to_string(shownWindows().size()) + (key ? " with a key window" : " without a key window");
});
} // namespace

Window::Window(Rect frame) : View(frame) {
    // Calls the base setter so Window::setHidden does not run and the new window stays out of the
    // list.
    View::setHidden(true);
}

Window::~Window() {
    if (key == this) key = nullptr;
}

std::shared_ptr<Window> Window::make() {
    return make(Screen::bounds());
}

std::shared_ptr<Window> Window::make(Rect frame) {
    return std::make_shared<Window>(frame);
}

void Window::setWindowLevel(double level) {
    if (level == level_) return;
    level_ = level;
    setNeedsDisplay();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    // Neither unhides nor lists the window: a hidden window can be key.
    key = this;
}

bool Window::isKeyWindow() const {
    return key == this;
}

void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    // Empty when the window is not owned by a shared_ptr; otherwise it outlives removal from the
    // list.
    std::shared_ptr<View> keep = weak_from_this().lock(); // the list may hold the last reference
    View::setHidden(hidden);
    if (hidden) {
        removeFromVisibleList();
        if (key == this) {
            auto& windows = shownWindows();
            // This window was just erased, so back() is the most recently shown remaining window,
            // whatever its level.
            key = windows.empty() ? nullptr : windows.back().get();
        }
    } else {
        addToVisibleList();
        if (rootViewController_) {
            rootViewController_->viewWillAppear(false);
            rootViewController_->viewDidAppear(false);
        }
    }
}

void Window::addToVisibleList() {
    // Fails for a window not owned by a shared_ptr; such a window is marked visible but never
    // listed.
    auto self = std::dynamic_pointer_cast<Window>(weak_from_this().lock());
    if (!self) {
        platform::log("Window: a window must be made with Window::make to be shown");
        return;
    }
    auto& windows = shownWindows();
    // Keeps the list free of duplicates.
    if (std::find(windows.begin(), windows.end(), self) == windows.end()) windows.push_back(self);
    Display::markDirty();
}

void Window::removeFromVisibleList() {
    auto& windows = shownWindows();
    std::erase_if(windows, [this](const std::shared_ptr<Window>& w) { return w.get() == this; });
    Display::markDirty();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // Otherwise the old root view is detached only if it was loaded and is still a subview here; a
    // view moved elsewhere stays put.
    if (controller == rootViewController_) return;
    if (rootViewController_ && rootViewController_->isViewLoaded() && rootViewController_->view()->superview() == this)
        rootViewController_->view()->removeFromSuperview();
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    const ViewPtr& rootView = rootViewController_->view();
    rootView->setFrame(bounds());
    rootView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Index 0 keeps it below any other subview, such as an overlay panel.
    insertSubview(rootView, 0);
    if (!isHidden()) {
        rootViewController_->viewWillAppear(false);
        rootViewController_->viewDidAppear(false);
    }
}

std::vector<std::shared_ptr<Window>> Window::visibleWindows() {
    std::vector<std::shared_ptr<Window>> windows = shownWindows();
    // Ascending by level; stable_sort keeps show order among windows of equal level.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return windows;
}

Window* Window::keyWindow() {
    return key;
}

void Window::resetAll() {
    // Moved out first so the list is empty before hiding; the base setter skips list updates and
    // appear calls, and the local vector keeps each window alive until the loop ends.
    std::vector<std::shared_ptr<Window>> windows = std::move(shownWindows());
    shownWindows().clear();
    key = nullptr;
    for (const auto& window : windows)
        window->View::setHidden(true);
}

} // namespace platform::ui
