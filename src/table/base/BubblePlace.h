// Where a table's bubble stands while it shows a line, and how much of its lines it holds.
#pragma once

#include "app/widgets/TextWidths.h"
#include "platform/ui/Geometry.h"
#include "table/base/BubbleRoom.h"
#include "table/base/BubbleText.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class View;
}

namespace kavo {

class CustomLabel;

// A seat's bubble stands by its speaker, so that a player reads it as his: its avatar or
// name lies within `kAdjoin` points of it, and every other seated player's avatar and name
// at least `kApart` points farther than the speaker's nearest. Among such places inside the
// window and clear of what its room says must stay in sight (cards, pieces, avatars, buttons,
// names and other texts, the other bubbles), it takes the one nearest the place its table
// gives it (the layout's place, a place by the window's right edge, or a point it is centred
// on), the felt's own pictures under it and a felt's edge across it counting as a little
// farther. Its text wraps within 260 points onto three lines, or two where three find no
// place: it holds every line waiting, joined by ", " (BubbleText: the newest whole, the
// older cut where all do not fit); a newest line longer than it holds shows its beginning
// and the mark that more follows. It never holds less of the newest: a line of up to 50
// characters always shows whole, a longer one at least what two lines hold; a bubble whose
// lines waited their time and found no place even at two lines holds them in two lines of a
// smaller type, as low as one line of its own, rather than wait any longer
// (`Stand::smaller`). Where no such
// place is free it shows nothing and its lines wait, unless it must show now (no other
// bubble is up to wait for, or its lines waited a bubble's time): then it stands by its
// speaker over the table's pictures, else over cards (never the player's own cards he may
// act on), else where it covers the least. Once it hides it goes back to the place the
// layout gave it; a layout that moves it meanwhile wins. Main thread only.
class BubblePlace {
public:
    static constexpr double kTextWidth = 260;
    static constexpr double kInset = 20;
    static constexpr double kLowest = 40;
    // The most lines of text a bubble holds, and the fewest it shrinks to for a place.
    static constexpr int kMostLines = 3;
    static constexpr int kFewestLines = 2;
    // A line this long or shorter always shows whole.
    static constexpr size_t kWholeCharacters = BubbleText::kWholeCharacters;
    static constexpr double kAdjoin = 30;
    static constexpr double kApart = 20;
    // The smaller type of a bubble that waited its time for room: the size of the table's
    // names, which a player reads the seats by.
    static constexpr double kSmallerText = 11;

    enum class Anchor {
        Origin,    // the layout's place: the bubble grows right and down from it
        RightEdge, // its right end `margin` points left of the window's right edge, its y kept
        Centre,    // centred on `centre`
    };
    struct Stand {
        Anchor anchor = Anchor::Origin;
        double margin = 0;
        platform::ui::Point centre{};
        BubbleRoom room{};
        // Each seat's avatar and name in window points (none where nobody sits; at the player's
        // own seat, for his own bubble, his cards in play too), and the seat whose player
        // speaks in this bubble (-1: the table's own line, which belongs to no seat).
        std::vector<std::vector<platform::ui::Rect>> seats{};
        int speaker = -1;
        // No other bubble is up, or its lines waited their time: the bubble shows now even
        // where no place is free; where it may not cover what must stay in sight, it shows
        // only over pictures and cards.
        bool mustShow = true;
        bool coverAnyway = true;
        // It holds its lines in two lines at most, or narrower ways, to leave room to others.
        bool twoLines = false;
        // Its lines waited their time for room and two lines leave it none beside the others
        // standing at this moment: it holds them in two lines of the widest in the smaller
        // type, in a bubble no lower than one line of its own type would be (the newest whole
        // where it is short, as at two lines; the chat history keeps every line whole).
        bool smaller = false;

        bool operator==(const Stand&) const = default;
    };
    struct Showing {
        // It shows every line waiting (else nothing changed and its lines wait).
        bool shown = false;
        // It found a free place (else it lies where it covers the least).
        bool clear = false;
    };

    // Lays `bubble` out around what its `label` (its subview) shows of `waiting` (the lines
    // for it, in the order said), standing as `stand` says inside a window of `window`.
    Showing show(platform::ui::View& bubble, CustomLabel& label, const std::vector<std::string>& waiting,
                 const Stand& stand, platform::ui::Size window);
    // The bubble hides: it goes back to the layout's place.
    void hide(platform::ui::View& bubble);

private:
    // The ways tried, as lines of a width (the first two are the bubble's own sizes), and the
    // two lines in the smaller type of one whose lines waited past their time.
    static constexpr int kWays = 8;
    // What one way holds of the lines, and its text's size wrapped, each found when first needed.
    struct Way {
        std::optional<BubbleText> text;
        std::optional<platform::ui::Size> textSize;
    };

    // The layout's place of a bubble now at `origin`.
    platform::ui::Point home(platform::ui::Point origin) const;
    // Forgets the ways found for other lines or another font.
    void fitting(const std::vector<std::string>& waiting, const CustomLabel& label);

    bool moved_ = false;
    platform::ui::Point home_{}; // the layout's origin
    platform::ui::Point at_{};   // the origin it was moved to
    // The type its table gave its label, which it shows in but where it holds its lines in
    // the smaller type.
    std::optional<platform::ui::Font> own_;
    platform::ui::Font smallerFont_;
    // The widths of what it measured in each, kept for the next ways tried and its next turns.
    TextWidths widths_, smallerWidths_;
    // The ways found for the lines it was last given, in the font it was last given: lines
    // waiting for room are laid out again at each other bubble's end, and at one end a bubble
    // may be laid out a few times (standing, standing again at two lines, standing aside).
    std::vector<std::string> fittedLines_;
    platform::ui::Font fittedFont_;
    EmoticonTable fittedEmoticons_;
    std::array<Way, kWays> ways_{};
    // How much of the newest line two lines of the widest hold.
    std::optional<size_t> least_;
    // Where those lines last found no place: laid out there again they find none again (a
    // bubble waiting for room is tried again as others end, and at one moment more than once).
    struct NoPlace {
        Stand stand;
        platform::ui::Point layout;
        platform::ui::Size window;
    };
    std::optional<NoPlace> noPlace_;
};

} // namespace kavo
