#include "table/base/BubblePlace.h"

#include "app/widgets/CustomLabel.h"
#include "platform/foundation/Text.h"
#include "platform/ui/View.h"
#include "table/base/BubbleText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <queue>
#include <span>

namespace kavo {

namespace ui = platform::ui;

namespace {

// The bubble's picture points down at its seat: the text stands a little above the middle.
constexpr double kTail = 4;
// Above and below the text, together; a bubble in the smaller type keeps less, so that its
// two lines stand as low as one line of its own type.
constexpr double kPadding = 20;
constexpr double kSmallerPadding = 12;
// A bubble moves a point further rather than cover 100 more square points of the felt's
// pictures, and 40 points rather than lie across the edge of the felt or the board.
constexpr double kAreaPerPoint = 100;
constexpr double kAcrossAnEdge = 40;

// How far apart two rectangles are (0 when they touch or overlap).
double gap(const ui::Rect& a, const ui::Rect& b) {
    const double dx = std::max({0.0, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const double dy = std::max({0.0, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::sqrt(dx * dx + dy * dy);
}

// Overlapping by more than a rounding: touching is not lying on.
bool lies(const ui::Rect& a, const ui::Rect& b) {
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > 0.5 &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > 0.5;
}

double covered(const ui::Rect& a, const ui::Rect& b) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// How far a bubble at `place` misses being read as its speaker's: his avatar or name adjoins
// it, and every other seated player's lies clearly farther. 0 where it is his.
double missed(const ui::Rect& place, const BubblePlace::Stand& stand) {
    if (stand.speaker < 0 || size_t(stand.speaker) >= stand.seats.size()) return 0;
    const auto& own = stand.seats[size_t(stand.speaker)];
    if (own.empty()) return 0;
    double nearest = HUGE_VAL;
    for (const ui::Rect& mark : own)
        nearest = std::min(nearest, gap(place, mark));
    double missing = std::max(0.0, nearest - BubblePlace::kAdjoin);
    for (size_t seat = 0; seat < stand.seats.size(); ++seat) {
        if (int(seat) == stand.speaker) continue;
        for (const ui::Rect& mark : stand.seats[seat])
            missing = std::max(missing, nearest + BubblePlace::kApart - gap(place, mark));
    }
    return missing;
}

bool bySpeaker(const ui::Rect& place, const BubblePlace::Stand& stand) {
    return missed(place, stand) <= 0;
}

// The speaker is the player whose cards are in play: they lie by his seat.
bool handBySpeaker(const BubblePlace::Stand& stand) {
    if (stand.speaker < 0 || size_t(stand.speaker) >= stand.seats.size()) return false;
    for (const ui::Rect& card : stand.room.inPlay)
        for (const ui::Rect& mark : stand.seats[size_t(stand.speaker)])
            if (gap(card, mark) <= BubblePlace::kAdjoin) return true;
    return false;
}

// The places a bubble of one size may take near where its table wants it, visited nearest
// first without sorting them all: the candidate columns and rows are each ordered by their
// distance from the wanted point, and a frontier walks their pairs in order of distance. Only
// where its speaker's avatar or name can adjoin it is looked at (the whole window for the
// table's own line); the columns and rows lie a few points apart and against each edge of
// what the bubble must keep clear of, since a gap may be only a little wider than it.
class Places {
public:
    Places(ui::Point wanted, ui::Size size, ui::Size window, const BubblePlace::Stand& stand)
        : stand_(stand), size_(size), step_(std::max(4.0, window.width / 120)) {
        double loX = 0, hiX = std::max(0.0, window.width - size.width);
        double loY = 0, hiY = std::max(0.0, window.height - size.height);
        if (stand.speaker >= 0 && size_t(stand.speaker) < stand.seats.size() &&
            !stand.seats[size_t(stand.speaker)].empty()) {
            ui::Rect near = stand.seats[size_t(stand.speaker)].front();
            for (const ui::Rect& mark : stand.seats[size_t(stand.speaker)])
                near = near.unionWith(mark);
            near = near.insetBy(-BubblePlace::kAdjoin, -BubblePlace::kAdjoin);
            loX = std::max(loX, near.minX() - size.width);
            hiX = std::min(hiX, near.maxX());
            loY = std::max(loY, near.minY() - size.height);
            hiY = std::min(hiY, near.maxY());
        }
        wanted_ = {std::clamp(wanted.x, std::min(loX, hiX), hiX), std::clamp(wanted.y, std::min(loY, hiY), hiY)};
        loX_ = loX;
        hiX_ = hiX;
        if (loX > hiX || loY > hiY) return;
        area_ = {loX, loY, hiX - loX + size.width, hiY - loY + size.height};
        ys_ = axis(loY, hiY, wanted_.y, size.height, &ui::Rect::minY, &ui::Rect::maxY);
        upward_.resize(ys_.size());
        for (size_t r = 0; r < ys_.size(); ++r)
            upward_[r] = r;
        std::sort(upward_.begin(), upward_.end(),
                  [&](size_t a, size_t b) { return ys_[a] < ys_[b] || (ys_[a] == ys_[b] && a < b); });
    }

    // The rectangles of `rects` a bubble in this area may meet.
    std::vector<ui::Rect> near(const std::vector<ui::Rect>& rects) const {
        std::vector<ui::Rect> kept;
        for (const ui::Rect& r : rects)
            if (lies(r, area_)) kept.push_back(r);
        return kept;
    }

    // The next place, nearest the wanted one first, and how far it moved; none at the end.
    std::optional<std::pair<double, ui::Point>> next() {
        if (!walking_) walk();
        if (frontier_.empty() || xs_.empty() || ys_.empty()) return std::nullopt;
        const Step step = frontier_.top();
        frontier_.pop();
        // Every pair is reached once: along the columns from each, along the rows from the first.
        if (step.x + 1 < xs_.size()) frontier_.push({distance(step.x + 1, step.y), step.x + 1, step.y});
        if (step.x == 0 && step.y + 1 < ys_.size()) frontier_.push({distance(0, step.y + 1), 0, step.y + 1});
        return std::make_pair(step.distance, ui::Point{xs_[step.x], ys_[step.y]});
    }

    ui::Point wanted() const { return wanted_; }
    // The rows a bubble's top may stand at, nearest the wanted one first, and the columns' span.
    const std::vector<double>& rows() const { return ys_; }
    // The rows' indices, the highest row (least y) first.
    const std::vector<size_t>& upward() const { return upward_; }
    double lowestX() const { return loX_; }
    double highestX() const { return hiX_; }

private:
    struct Step {
        double distance;
        size_t x, y;
        bool operator>(const Step& other) const { return distance > other.distance; }
    };

    // Calls `edge` with every rectangle the bubble must keep clear of or may weigh that lies
    // in the area.
    template <typename Edge>
    void edges(const Edge& edge) const {
        const auto each = [&](const std::vector<ui::Rect>& rects) {
            for (const ui::Rect& r : rects)
                if (r.intersects(area_)) edge(r);
        };
        each(stand_.room.clearOf);
        each(stand_.room.pictures);
        each(stand_.room.rather);
        each(stand_.room.cards);
        for (const auto& seat : stand_.seats)
            each(seat);
    }

    // The columns, needed only to walk every place (a free place's search takes the spans
    // of each row instead): found when first walked.
    void walk() {
        walking_ = true;
        if (loX_ > hiX_ || ys_.empty()) return;
        xs_ = axis(loX_, hiX_, wanted_.x, size_.width, &ui::Rect::minX, &ui::Rect::maxX);
        frontier_.push({distance(0, 0), 0, 0});
    }

    // The places along one axis from `lo` to `hi` for a bubble `extent` long on it: a step
    // apart, the wanted one, the far end and against each side (`low`, `high`) of what lies
    // near, nearest the wanted one first.
    std::vector<double> axis(double lo, double hi, double wanted, double extent, double (ui::Rect::*low)() const,
                             double (ui::Rect::*high)() const) const {
        std::vector<double> at;
        for (double v = lo; v < hi; v += step_)
            at.push_back(v);
        for (double v : {wanted, hi})
            at.push_back(v);
        edges([&](const ui::Rect& r) {
            for (double v : {(r.*high)(), (r.*low)() - extent})
                if (v >= lo && v <= hi) at.push_back(v);
        });
        order(at, wanted);
        return at;
    }

    static void order(std::vector<double>& axis, double from) {
        std::sort(axis.begin(), axis.end(),
                  [from](double a, double b) { return std::abs(a - from) < std::abs(b - from); });
        axis.erase(std::unique(axis.begin(), axis.end(), [](double a, double b) { return std::abs(a - b) < 0.25; }),
                   axis.end());
    }
    double distance(size_t x, size_t y) const { return std::hypot(xs_[x] - wanted_.x, ys_[y] - wanted_.y); }

    const BubblePlace::Stand& stand_;
    ui::Size size_;
    double step_;
    double loX_ = 0, hiX_ = -1;
    ui::Point wanted_{};
    ui::Rect area_{};
    std::vector<double> xs_, ys_;
    std::vector<size_t> upward_;
    bool walking_ = false;
    std::priority_queue<Step, std::vector<Step>, std::greater<>> frontier_;
};

// What a bubble may lie on where its speaker's seat leaves it no place clear of everything.
enum class Over {
    Nothing,
    Pictures,      // the table's pictures (marks, avatars)
    PicturesCards, // and cards
};

// The free place by the speaker that costs least: its move from where its table wants it,
// the felt's pictures it covers and the felt's edges it lies across, and what of `over` it
// covers. None when no place is free. `lessFailed`: the same place found none where it might
// lie on one kind fewer (over nothing for pictures, over pictures for cards too); where none
// of the kind added lies near, it finds none again.
std::optional<ui::Point> freePlace(ui::Point wanted, ui::Size size, ui::Size window, const BubblePlace::Stand& stand,
                                   Over over, bool lessFailed = false) {
    Places places(wanted, size, window, stand);
    const std::vector<ui::Rect> pictures = places.near(stand.room.pictures);
    const std::vector<ui::Rect> cards = places.near(stand.room.cards);
    if (lessFailed && (over == Over::Nothing || (over == Over::Pictures ? pictures : cards).empty()))
        return std::nullopt;
    std::vector<ui::Rect> clearOf = places.near(stand.room.clearOf);
    std::vector<ui::Rect> rather = places.near(stand.room.rather);
    for (const ui::Rect& picture : pictures)
        (over != Over::Nothing ? rather : clearOf).push_back(picture);
    for (const ui::Rect& card : cards)
        (over == Over::PicturesCards ? rather : clearOf).push_back(card);
    const ui::Point from = places.wanted();
    const double step = std::max(4.0, window.width / 120);
    std::optional<ui::Point> best;
    double bestCost = 0;
    const auto tryAt = [&](ui::Point at) {
        const double moved = std::hypot(at.x - from.x, at.y - from.y);
        if (best && moved >= bestCost) return false;
        const ui::Rect place{at, size};
        if (!bySpeaker(place, stand)) return true;
        double cost = moved;
        for (const ui::Rect& picture : rather)
            cost += covered(place, picture) / kAreaPerPoint;
        for (const ui::Rect& carrier : stand.room.carriers)
            if (lies(place, carrier) && !carrier.contains(place)) cost += kAcrossAnEdge;
        if (!best || cost < bestCost) {
            best = at;
            bestCost = cost;
        }
        return true;
    };
    // Row by row, nearest the wanted row first: in each, what it must keep clear of leaves
    // spans of columns free, and each span is walked outward from the column nearest the
    // wanted one, until a place found before costs less than any farther can.
    // The columns each rectangle takes, ordered once for every row: a row's are those of
    // the rectangles across it, in the same order.
    struct Taking {
        std::pair<double, double> columns;
        double minY, maxY;
    };
    std::vector<Taking> takings;
    takings.reserve(clearOf.size());
    for (const ui::Rect& r : clearOf)
        takings.push_back({{r.minX() - size.width + 0.5, r.maxX() - 0.5}, r.minY(), r.maxY()});
    std::sort(takings.begin(), takings.end(),
              [](const Taking& a, const Taking& b) { return a.columns < b.columns; });
    // Which rectangles lie across each row, found for every row at once rather than for
    // each row and rectangle: a rectangle lies across a run of rows in the order of their y,
    // from the first whose bubble's bottom passes its top to the last whose top has not
    // passed its bottom, so its bit flips where the run begins and where it ends, and each
    // row's set is the flips above it. Bit t of a row's words is takings[t].
    const std::vector<double>& rows = places.rows();
    const std::vector<size_t>& upward = places.upward();
    const size_t words = (takings.size() + 63) / 64;
    std::vector<uint64_t> crossed(rows.size() * words, 0);
    {
        std::vector<uint64_t> flips((upward.size() + 1) * words, 0);
        for (size_t t = 0; t < takings.size(); ++t) {
            const Taking& taking = takings[t];
            if (!(taking.maxY - taking.minY > 0.5)) continue; // too flat to lie across any
            const auto first = std::partition_point(upward.begin(), upward.end(), [&](size_t r) {
                return rows[r] + size.height - taking.minY <= 0.5;
            });
            const auto end = std::partition_point(first, upward.end(),
                                                  [&](size_t r) { return taking.maxY - rows[r] > 0.5; });
            const uint64_t bit = uint64_t{1} << (t % 64);
            flips[size_t(first - upward.begin()) * words + t / 64] ^= bit;
            flips[size_t(end - upward.begin()) * words + t / 64] ^= bit;
        }
        std::vector<uint64_t> running(words, 0);
        for (size_t k = 0; k < upward.size(); ++k) {
            // (A row whose bubble would stand less than half a point tall lies across none.)
            const double y = rows[upward[k]];
            const bool tall = y + size.height - y > 0.5;
            for (size_t w = 0; w < words; ++w) {
                running[w] ^= flips[k * words + w];
                crossed[upward[k] * words + w] = tall ? running[w] : 0;
            }
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const double y = rows[r];
        if (best && std::abs(y - from.y) >= bestCost) break;
        double start = places.lowestX();
        const auto span = [&](double a, double b) {
            if (a > b) return;
            const double nearest = std::clamp(from.x, a, b);
            for (double x = nearest; x <= b && tryAt({x, y}); x = x + step < b || x == b ? x + step : b)
                ;
            for (double x = nearest; x >= a && tryAt({x, y}); x = x - step > a || x == a ? x - step : a)
                ;
        };
        bool past = false;
        for (size_t w = 0; w < words && !past; ++w)
            for (uint64_t bits = crossed[r * words + w]; bits != 0; bits &= bits - 1) {
                const auto [a, b] = takings[w * 64 + size_t(std::countr_zero(bits))].columns;
                if (b < start) continue;
                span(start, std::min(a, places.highestX()));
                start = std::max(start, b);
                if (start > places.highestX()) {
                    past = true;
                    break;
                }
            }
        span(start, places.highestX());
    }
    return best;
}

// Where no place is free and the bubble must show: where it lies on the least of what must
// stay in sight and comes nearest being read as its speaker's, nearest the wanted place
// among equals.
ui::Point leastCovered(ui::Point wanted, ui::Size size, ui::Size window, const BubblePlace::Stand& stand) {
    Places places(wanted, size, window, stand);
    std::vector<ui::Rect> clearOf = places.near(stand.room.clearOf);
    for (const ui::Rect& card : places.near(stand.room.cards))
        clearOf.push_back(card);
    std::optional<ui::Point> best;
    double bestScore = 0;
    while (const auto next = places.next()) {
        const ui::Rect place{next->second, size};
        // A point farther from being his weighs as a bubble's width of cover.
        double score = missed(place, stand) * size.width * 20;
        for (const ui::Rect& taken : clearOf)
            score += covered(place, taken);
        if (!best || score < bestScore) {
            best = next->second;
            bestScore = score;
        }
    }
    return best.value_or(places.wanted());
}

// One way the bubble may hold its lines: what it shows, wrapped within `wrap`, and its size.
struct Holding {
    BubbleText text;
    ui::Size textSize{};
    ui::Size size{};
    bool smaller = false; // in the smaller type
};

// The ways tried, as lines of a width: the first two are the bubble's own sizes.
constexpr std::pair<int, double> kHoldings[] = {
    {3, BubblePlace::kTextWidth}, {2, BubblePlace::kTextWidth}, {3, 200}, {4, 160}, {5, 130}};
// The ways of a bubble whose lines waited past their time and found no place at two lines, in
// the smaller type: two lines, the widest first (a gap may be a little narrower than it).
constexpr std::pair<int, double> kSmaller[] = {{2, BubblePlace::kTextWidth}, {2, 230}, {2, 200}};

} // namespace

void BubblePlace::fitting(const std::vector<std::string>& waiting, const CustomLabel& label) {
    static_assert(std::size(kHoldings) + std::size(kSmaller) == kWays);
    // The label shows the smaller type only where this place set it.
    if (!own_ || label.font() != smallerFont_) own_ = label.font();
    smallerFont_ = own_->withSize(std::min(own_->size(), kSmallerText));
    widths_.use(*own_, label.emoticons());
    smallerWidths_.use(smallerFont_, label.emoticons());
    if (waiting == fittedLines_ && *own_ == fittedFont_ && label.emoticons() == fittedEmoticons_) return;
    fittedLines_ = waiting;
    fittedFont_ = *own_;
    fittedEmoticons_ = label.emoticons();
    ways_ = {};
    least_.reset();
    noPlace_.reset();
}

ui::Point BubblePlace::home(ui::Point origin) const {
    const bool ours = moved_ && origin.x == at_.x && origin.y == at_.y;
    return ours ? home_ : origin;
}

BubblePlace::Showing BubblePlace::show(ui::View& bubble, CustomLabel& label, const std::vector<std::string>& waiting,
                                       const Stand& stand, ui::Size window) {
    if (waiting.empty()) return {};
    label.setNumberOfLines(0);
    fitting(waiting, label);
    const ui::Point layout = home(bubble.frame().origin);
    if (noPlace_ && noPlace_->layout == layout && noPlace_->window == window && noPlace_->stand == stand) return {};
    const auto noPlace = [&] {
        noPlace_ = NoPlace{stand, layout, window};
        return Showing{};
    };
    // Three lines of the widest, then two; where neither finds a place, narrower and taller
    // ways. None shows less of a cut newest line than two lines of the widest, nor cuts a
    // short one. Each way is measured only when the ones before it found no place.
    const std::string& newest = waiting.back();
    const bool shortNewest = platform::characterCount(newest) <= kWholeCharacters;
    std::vector<Holding> holdings;
    using Ways = std::span<const std::pair<int, double>>;
    const Ways ways = stand.smaller ? Ways(kSmaller) : Ways(kHoldings);
    size_t tried = stand.twoLines && !stand.smaller ? 1 : 0;
    const TextWidths& widths = stand.smaller ? smallerWidths_ : widths_;
    const auto nextHolding = [&]() -> const Holding* {
        while (tried < ways.size()) {
            Way& way = ways_[stand.smaller ? std::size(kHoldings) + tried : tried];
            const auto [lines, width] = ways[tried++];
            if (!way.text) way.text = BubbleText::fit(waiting, lines, width, widths);
            Holding holding{*way.text};
            holding.smaller = stand.smaller;
            if (holding.text.cut && !holdings.empty()) {
                if (!least_) least_ = BubbleText::fit({newest}, kFewestLines, kTextWidth, widths_).newestShown;
                if (shortNewest || holding.text.newestShown < *least_) continue;
            }
            if (!way.textSize) way.textSize = widths.wrapped(holding.text.text, width);
            holding.textSize = *way.textSize;
            holding.size = {holding.textSize.width + 2 * kInset,
                            std::max(kLowest, holding.textSize.height + (stand.smaller ? kSmallerPadding : kPadding))};
            const bool known = std::any_of(holdings.begin(), holdings.end(), [&](const Holding& other) {
                return other.text.text == holding.text.text && other.size.width == holding.size.width &&
                       other.size.height == holding.size.height;
            });
            if (known) continue;
            holdings.push_back(std::move(holding));
            return &holdings.back();
        }
        return nullptr;
    };
    const auto wantedFor = [&](ui::Size size) {
        switch (stand.anchor) {
        case Anchor::RightEdge:
            return ui::Point{window.width - stand.margin - size.width, layout.y};
        case Anchor::Centre:
            return ui::Point{stand.centre.x - size.width / 2, stand.centre.y - size.height / 2};
        case Anchor::Origin:
            break;
        }
        return layout;
    };
    const auto take = [&](const Holding& holding, ui::Point origin, bool clear) {
        moved_ = stand.anchor != Anchor::Centre && (origin.x != layout.x || origin.y != layout.y);
        home_ = layout;
        at_ = origin;
        bubble.setFrame({origin.x, origin.y, holding.size.width, holding.size.height});
        label.setFont(holding.smaller ? smallerFont_ : *own_);
        label.setText(holding.text.text);
        label.setFrame({kInset, (holding.size.height - kTail - holding.textSize.height) / 2, holding.textSize.width,
                        holding.textSize.height});
        return Showing{true, clear};
    };
    // Clear of everything where it can be; where its speaker's seat leaves no such place with
    // no other bubble up, over the table's pictures (its marks), then over cards too, rather
    // than away from him or on a button or a name.
    while (const Holding* holding = nextHolding())
        if (const auto origin = freePlace(wantedFor(holding->size), holding->size, window, stand, Over::Nothing))
            return take(*holding, *origin, true);
    if (!stand.mustShow) return noPlace();
    for (const Over over : {Over::Pictures, Over::PicturesCards})
        for (const Holding& holding : holdings)
            // Each way found no place before over one kind fewer.
            if (const auto origin = freePlace(wantedFor(holding.size), holding.size, window, stand, over, true))
                return take(holding, *origin, over == Over::Pictures);
    // The player's cards in play and the names and buttons round his seat leave it no place
    // by him (his own seat at some tables on the phone): it stands nearest him off them all.
    if (handBySpeaker(stand)) {
        Stand near = stand;
        near.speaker = -1;
        for (const Holding& holding : holdings)
            if (const auto origin = freePlace(wantedFor(holding.size), holding.size, window, near, Over::PicturesCards))
                return take(holding, *origin, false);
    }
    if (!stand.coverAnyway) return noPlace();
    const Holding& smallest = holdings.back();
    return take(smallest, leastCovered(wantedFor(smallest.size), smallest.size, window, stand), false);
}

void BubblePlace::hide(ui::View& bubble) {
    const ui::Rect frame = bubble.frame();
    const ui::Point origin = home(frame.origin);
    moved_ = false;
    bubble.setFrame({origin.x, origin.y, frame.width(), frame.height()});
}

} // namespace kavo
