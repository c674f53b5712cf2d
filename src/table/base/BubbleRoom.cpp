#include "table/base/BubbleRoom.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "table/cards/PlayingCard.h"

#include <algorithm>

namespace kavo {

namespace ui = platform::ui;

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A picture this large carries a bubble (the felt, the board, the window's background): a
// card, a piece or an avatar is smaller, on the tablet too. A smaller picture stays in sight
// unless the table names it one of the felt's own.
constexpr double kCarrierWidth = 240;
constexpr double kCarrierHeight = 160;

struct Walk {
    const ui::View& table;
    // The bubble laid out; none where the walk leaves every bubble out.
    const ui::View* bubble;
    std::span<const std::shared_ptr<ui::ImageView>> bubbles;
    std::span<const std::shared_ptr<ui::View>> felt;
    std::span<const ui::View* const> inPlay;
    BubbleRoom::Found* known;
    BubbleRoom room{};
    // The views whose subviews were looked at.
    std::vector<const ui::View*> entered{};

    bool isBubble(const ui::View& view) const {
        return std::any_of(bubbles.begin(), bubbles.end(), [&](const auto& one) { return one.get() == &view; });
    }

    // Whether `view` is looked at where its superview is.
    bool seen(const ui::View& view) const {
        if (view.isHidden() || view.alpha() <= 0.01 || &view == bubble) return false;
        // A sheet or panel laid over the table belongs to its own controller, as does every
        // other screen; the window's own controls over every screen (the back button, the
        // top bar) are looked at.
        return !view.viewController() || &view == &table || table.isDescendantOf(&view);
    }

    // A bubble shown other than the one laid out.
    void other(const ui::View& view) {
        if (!seen(view)) return;
        room.bubbles.push_back(view.convertRect(view.bounds(), nullptr));
        room.othersShown = true;
    }

    void gather(const ui::View& view) {
        if (isBubble(view)) {
            if (bubble) other(view);
            return;
        }
        if (!seen(view)) return;
        const ui::Rect frame = view.convertRect(view.bounds(), nullptr);
        // A card stays in sight, face down too: a player counts his opponents' cards. The
        // cards he is playing stay in sight whatever else a bubble must cover.
        if (dynamic_cast<const PlayingCard*>(&view)) {
            if (std::find(inPlay.begin(), inPlay.end(), &view) != inPlay.end()) {
                room.inPlay.push_back(frame);
                room.clearOf.push_back(frame);
            } else {
                room.cards.push_back(frame);
            }
            return;
        }
        if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
            if (button->isUserInteractionEnabled() || !blank(button->currentTitle()) || button->currentImage() ||
                button->currentBackgroundImage())
                room.clearOf.push_back(frame);
        } else if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
            if (!blank(label->text())) room.clearOf.push_back(BubbleRoom::drawnText(*label, known));
            return;
        } else if (auto* picture = dynamic_cast<const ui::ImageView*>(&view); picture && picture->image()) {
            const bool carries = frame.width() >= kCarrierWidth && frame.height() >= kCarrierHeight;
            const bool felts =
                std::any_of(felt.begin(), felt.end(), [&](const auto& one) { return one.get() == &view; });
            (carries ? room.carriers : felts ? room.rather : room.pictures).push_back(frame);
        }
        entered.push_back(&view);
        for (const ui::ViewPtr& child : view.subviews())
            gather(*child);
    }
};

template <typename T>
std::vector<const ui::View*> views(std::span<T> all) {
    std::vector<const ui::View*> found;
    for (const auto& one : all)
        found.push_back(&*one);
    return found;
}

} // namespace

ui::Rect BubbleRoom::drawnText(const ui::Label& label, Found* known) {
    if (known) {
        if (const auto found = known->texts_.find(&label); found != known->texts_.end()) return found->second;
        return known->texts_.emplace(&label, drawnText(label)).first->second;
    }
    const std::vector<std::string> lines = label.displayLines();
    const ui::Font font = label.fittedFont();
    const ui::Rect bounds = label.bounds();
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, font.measure(line).width);
    width = std::min(width, bounds.width());
    const double height = std::min(bounds.height(), font.lineHeight() * double(lines.size()));
    double x = bounds.minX();
    if (label.textAlignment() == ui::TextAlignment::Center) x = bounds.midX() - width / 2;
    if (label.textAlignment() == ui::TextAlignment::Right) x = bounds.maxX() - width;
    return label.convertRect({x, bounds.minY() + (bounds.height() - height) / 2, width, height}, nullptr);
}

BubbleRoom BubbleRoom::around(const ui::View& table, const ui::View& bubble,
                              std::span<const std::shared_ptr<ui::ImageView>> bubbles,
                              std::span<const std::shared_ptr<ui::View>> felt,
                              std::span<const ui::View* const> inPlay, Found* known) {
    const ui::View* root = &table;
    while (root->superview())
        root = root->superview();
    // While the table holds still, the rest of the room is walked once, every bubble left
    // out, and each bubble's room is that and the other bubbles shown, in their order on the
    // view they all stand on.
    const ui::View* parent = bubble.superview();
    const bool together = known && parent && &table != &bubble &&
                          std::all_of(bubbles.begin(), bubbles.end(), [&](const auto& one) {
                              return one && one->superview() == parent && one.get() != &table;
                          }) &&
                          std::any_of(bubbles.begin(), bubbles.end(), [&](const auto& one) { return one.get() == &bubble; });
    if (!together) {
        Walk walk{table, &bubble, bubbles, felt, inPlay, known};
        walk.gather(*root);
        return std::move(walk.room);
    }
    auto& still = known->still_;
    const std::vector<const ui::View*> shown = views(bubbles), felts = views(felt), played = views(inPlay);
    if (!still || still->table != &table || still->bubbles != shown || still->felt != felts || still->inPlay != played) {
        Walk walk{table, nullptr, bubbles, felt, inPlay, known};
        walk.gather(*root);
        const bool reached = std::find(walk.entered.begin(), walk.entered.end(), parent) != walk.entered.end();
        still = Found::Still{&table, shown, felts, played, reached ? parent : nullptr,
                                  std::make_unique<BubbleRoom>(std::move(walk.room))};
    }
    Walk walk{table, &bubble, bubbles, felt, inPlay, known, *still->room};
    if (still->bubblesParent)
        for (const ui::ViewPtr& child : still->bubblesParent->subviews())
            if (walk.isBubble(*child)) walk.other(*child);
    return std::move(walk.room);
}

} // namespace kavo
