#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::ui {
class ImageView;
class Label;
class View;
} // namespace platform::ui

namespace kavo {

// What a bubble must leave in sight at its table, found in the table's window as it is
// drawn now: the table's views and the window's own controls over every screen (the sheets
// and panels laid over the table are their own controllers' and not looked at).
struct BubbleRoom {
    // The bubble lies on none of these: every text and every button of the table (a seat,
    // a name, the play and start buttons, a gift).
    std::vector<platform::ui::Rect> clearOf;
    // Nor on the other bubbles shown, unless it stands them aside.
    std::vector<platform::ui::Rect> bubbles;
    // Nor on a card, face down too, unless its speaker's seat leaves no place off the cards
    // beside it: then on cards rather than on a button or a name.
    std::vector<platform::ui::Rect> cards;
    // The player's own cards he may act on now (his turn, an arrangement, a peek): never
    // under a bubble, as a button is not (they are in `clearOf` too).
    std::vector<platform::ui::Rect> inPlay;
    // Nor on the table's other pictures (pieces, avatars, marks), unless its speaker's seat
    // leaves no place beside it off them.
    std::vector<platform::ui::Rect> pictures;
    // It may lie on these, the felt's own pictures, rather than cut its line.
    std::vector<platform::ui::Rect> rather;
    // Another bubble of the table shows.
    bool othersShown = false;
    // Pictures large enough to carry a bubble (the felt, the board): a bubble lies wholly on
    // one or off it, never across its edge.
    std::vector<platform::ui::Rect> carriers;

    bool operator==(const BubbleRoom&) const = default;

    // What is found of the table while nothing but the bubbles changes, as every bubble
    // taking its place at one moment looks at the same: where labels draw their texts
    // (finding it wraps and measures the label's text) and the room the table's views other
    // than the bubbles leave (finding it walks every view of the window).
    class Found {
    public:
        void clear() {
            texts_.clear();
            still_.reset();
        }

    private:
        friend struct BubbleRoom;
        // The room found without the bubbles, and what it was found for.
        struct Still {
            const platform::ui::View* table = nullptr;
            std::vector<const platform::ui::View*> bubbles, felt, inPlay;
            // The bubbles' view, where the walk reached it.
            const platform::ui::View* bubblesParent = nullptr;
            std::unique_ptr<BubbleRoom> room;
        };
        std::unordered_map<const platform::ui::Label*, platform::ui::Rect> texts_;
        std::optional<Still> still_;
    };

    // Where a label draws its text, in window points (a label is often wider than its text);
    // taken from `known` where it was found there, and kept in it.
    static platform::ui::Rect drawnText(const platform::ui::Label& label, Found* known = nullptr);

    // The room around `bubble`, one of the table's `bubbles`, on the table's view `table`,
    // whose `felt` pictures a bubble may cover and whose cards `inPlay` the player may act
    // on now. All in window points. Labels' texts are looked up in `known` and kept there.
    static BubbleRoom around(const platform::ui::View& table, const platform::ui::View& bubble,
                             std::span<const std::shared_ptr<platform::ui::ImageView>> bubbles,
                             std::span<const std::shared_ptr<platform::ui::View>> felt = {},
                             std::span<const platform::ui::View* const> inPlay = {}, Found* known = nullptr);
};

} // namespace kavo
