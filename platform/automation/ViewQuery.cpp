/*
 * Finds and describes views on screen for automation. Selector::parse turns text such as
 * "text=Row#2" into a kind, a value and a 1-based match number. findAll and find walk every shown
 * window's view tree in order and keep the views that pass isVisible and match. A view is visible
 * when neither it nor an ancestor is hidden or fully transparent, its window is among the shown
 * windows, and some of its rectangle is left after clipping. Other queries hit-test a screen point
 * from the front window down, follow the root controller to the top screen, and gather visible
 * texts; none of them lays out, so layoutWindows does that separately.
 */
#include "platform/automation/ViewQuery.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::automation {

namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void collectVisible(ui::View& view, std::vector<ui::View*>& out) {
    // A hidden or transparent view hides its whole subtree, so its children are not walked. A view
    // that is clipped away still has its children walked, since they may lie outside it.
    if (view.isHidden() || view.alpha() <= 0) return; // nothing below can be seen either
    if (ViewQuery::isVisible(view)) out.push_back(&view);
    for (const ui::ViewPtr& child : view.subviews())
        collectVisible(*child, out);
}

bool isInside(const ui::View* view, const ui::View* within) {
    // The walk starts at the view itself, so a view counts as inside itself; a null view gives
    // false.
    for (; view; view = view->superview())
        if (view == within) return true;
    return false;
}

bool isShownWindow(const ui::Window* window) {
    if (!window) return false;
    for (const auto& shown : ui::Window::visibleWindows())
        if (shown.get() == window) return true;
    return false;
}

} // namespace

std::optional<Selector> Selector::parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Selector> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The first '=' splits the text, so the value may hold '=': "text=a=b" gives kind text and
    // value "a=b".
    auto equals = text.find('=');
    if (equals == std::string::npos) return fail("a selector is id=, text=, contains=, class= or image=: " + text);
    std::string kind = text.substr(0, equals);
    Selector selector;
    if (kind == "id")
        selector.kind = Kind::Id;
    else if (kind == "text")
        selector.kind = Kind::Text;
    else if (kind == "contains")
        selector.kind = Kind::Contains;
    else if (kind == "class")
        selector.kind = Kind::Class;
    else if (kind == "image")
        selector.kind = Kind::Image;
    else
        return fail("unknown selector kind \"" + kind + "\"");
    selector.value = text.substr(equals + 1);
    // Only a trailing "#digits" after at least one character is a match number. "text=Row#2" gives
    // "Row" and index 2, while "text=#5" and "text=Item#x" keep their whole value and leave the
    // index untouched.
    auto hash = selector.value.rfind('#');
    if (hash != std::string::npos && hash > 0 && allDigits(selector.value.substr(hash + 1))) {
        std::string number = selector.value.substr(hash + 1);
        // More than six digits are refused before stoi, so the number cannot overflow an int; "#0"
        // is refused.
        if (number.size() > 6 || std::stoi(number) < 1) return fail("the match number must be 1 or more: " + text);
        selector.index = std::stoi(number);
        selector.value.erase(hash);
    }
    // This is checked after the number is stripped, so "id=" is refused.
    if (selector.value.empty()) return fail("empty selector value: " + text);
    return selector;
}

std::string Selector::describe() const {
    // The names are indexed by Kind's value, so their order must follow the enum.
    static const char* const names[] = {"id", "text", "contains", "class", "image"};
    std::string text = std::string(names[static_cast<int>(kind)]) + "=" + value;
    // A match number of 1 is left out, so the text parses back to the same selector.
    if (index != 1) text += "#" + std::to_string(index);
    return text;
}

void ViewQuery::layoutWindows() {
    for (const auto& window : ui::Window::visibleWindows())
        window->layoutIfNeeded();
}

std::vector<ui::View*> ViewQuery::visibleViews() {
    std::vector<ui::View*> views;
    for (const auto& window : ui::Window::visibleWindows())
        collectVisible(*window, views);
    return views;
}

bool ViewQuery::matches(const ui::View& view, const Selector& selector) {
    switch (selector.kind) {
    case Selector::Kind::Id:
        return view.accessibilityIdentifier() == selector.value;
    case Selector::Kind::Text:
        return view.text() == selector.value;
    case Selector::Kind::Contains:
        return view.text().find(selector.value) != std::string::npos;
    case Selector::Kind::Class:
        return view.className() == selector.value;
    case Selector::Kind::Image: {
        const auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
        // An image view without an image never matches.
        return imageView && imageView->image() && imageView->image()->name() == selector.value;
    }
    }
    return false;
}

std::vector<ui::View*> ViewQuery::findAll(const Selector& selector) {
    std::vector<ui::View*> found;
    for (ui::View* view : visibleViews())
        if (matches(*view, selector)) found.push_back(view);
    return found;
}

ui::View* ViewQuery::find(const Selector& selector) {
    auto found = findAll(selector);
    // The index is 1-based: index 2 with three matches returns found[1]. An index past the matches
    // gives null, not the last match.
    if (selector.index < 1 || static_cast<size_t>(selector.index) > found.size()) return nullptr;
    return found[static_cast<size_t>(selector.index) - 1];
}

ui::Rect ViewQuery::visibleRect(const ui::View& view) {
    // Converting to a null view gives screen coordinates, which are then clipped to the screen.
    ui::Rect rect = view.convertRect(view.bounds(), nullptr);
    rect = rect.intersection(ui::Screen::bounds());
    // The walk stops as soon as nothing is left.
    for (const ui::View* above = view.superview(); above && !rect.isEmpty(); above = above->superview()) {
        // A window always bounds what it shows; other views only when they clip.
        if (above->superview() == nullptr || above->clipsToBounds() || above->layer().masksToBounds())
            rect = rect.intersection(above->convertRect(above->bounds(), nullptr));
    }
    // Every empty result comes back as a default Rect.
    return rect.isEmpty() ? ui::Rect() : rect;
}

bool ViewQuery::isVisible(const ui::View& view) {
    // Ancestors are checked again because callers may pass any view, not only one collectVisible
    // reached.
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0) return false;
    // A view in a window that is not among the shown windows is not visible.
    if (!isShownWindow(view.window())) return false;
    return !visibleRect(view).isEmpty();
}

ui::View* ViewQuery::hitView(ui::Point screenPoint) {
    auto windows = ui::Window::visibleWindows();
    // Later shown windows are taken as in front, and the first hit wins.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        ui::Window& window = **it;
        // Windows whose frame misses the point are skipped; the point is converted from screen to
        // window coordinates for hitTest.
        if (!window.frame().contains(screenPoint)) continue;
        if (ui::View* hit = window.hitTest(window.convertPointFrom(screenPoint, nullptr))) return hit;
    }
    return nullptr;
}

ui::ViewController* ViewQuery::topScreen() {
    ui::Window* window = ui::Window::keyWindow();
    // With no key window or no root controller there, the last shown window that has a root
    // controller is used.
    if (!window || !window->rootViewController()) {
        window = nullptr;
        for (const auto& shown : ui::Window::visibleWindows())
            if (shown->rootViewController()) window = shown.get();
    }
    if (!window) return nullptr;
    ui::ViewController* screen = window->rootViewController().get();
    // A presented controller covers its presenter; a navigation controller shows its top.
    for (int depth = 0; screen && depth < 64; ++depth) {
        // A presented controller is followed before a navigation controller's top. The walk stops
        // after 64 steps.
        if (screen->modalViewController()) {
            screen = screen->modalViewController().get();
        } else if (auto* nav = dynamic_cast<ui::NavigationController*>(screen); nav && nav->topViewController()) {
            screen = nav->topViewController().get();
        } else {
            break;
        }
    }
    return screen;
}

std::string ViewQuery::topScreenClass() {
    ui::ViewController* screen = topScreen();
    return screen ? screen->className() : std::string();
}

std::vector<std::string> ViewQuery::visibleTexts(const ui::View* within) {
    std::vector<std::string> texts;
    for (ui::View* view : visibleViews()) {
        std::string text = view->text();
        // With within null, every visible text is kept. Texts come in walk order, duplicates stay
        // and empty ones are skipped.
        if (!text.empty() && (!within || isInside(view, within))) texts.push_back(text);
    }
    return texts;
}

std::string ViewQuery::describe(const ui::View& view) {
    std::string text = view.className();
    // An empty id or text is left out of the description.
    if (!view.accessibilityIdentifier().empty()) text += " id=" + view.accessibilityIdentifier();
    std::string shown = view.text();
    if (!shown.empty()) text += " text=\"" + shown + "\"";
    return text;
}

} // namespace platform::automation
