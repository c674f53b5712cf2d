// Every line said at a table shows, by its speaker, readable: at every table that shows
// bubbles, on the phone and the tablet, from every seat, with the longest line the wire
// carries, several quick lines from one seat and lines from every seat at once. The lines
// come as they do in play: the chat reply through the reply dispatcher and its main-thread
// twin, my own typed into the chat sheet, on the manual clock.
#include "app/Resources.h"
#include "app/UIController.h"
#include "app/widgets/CustomLabel.h"
#include "platform/foundation/Text.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "table/base/BubbleText.h"
#include "table/base/GameTableView.h"
#include "table/base/TienLenPlayer.h"
#include "table/cards/PlayingCard.h"
#include "table/registry/GameController.h"
#include "table/sheets/boardChat.h"
#include "tests/support/client/ReadableScreen.h"
#include "tests/table/TableTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace kavo::test {
namespace {

namespace ui = platform::ui;

constexpr int32_t kMe = 7;
// The other players are 8 + their place at the table, named "an" and their place.
constexpr int32_t kFirstGuest = 8;
// How long a bubble stays before it shows what came meanwhile, or hides (the table's own
// line stays longer at some tables).
constexpr double kBubbleTime = 3.0;
constexpr double kOwnBubbleTime = 4.0;
// The table's own line belongs to no seat.
constexpr int kOwn = -1;
// A player who left: his lines belong to no seat any more.
constexpr int kGone = -2;
// A bubble adjoins its speaker's avatar or name, and every other player's lies this much farther.
constexpr double kAdjoin = 30;
constexpr double kApart = 20;
// A line this long always shows whole; a longer one at least what two lines of this width hold.
constexpr size_t kWholeCharacters = 50;
constexpr double kTextWidth = 260;
// The bubbles' own type; none is smaller than the seats' names, which a player reads them by.
constexpr double kOwnType = 14;
constexpr double kSmallestType = 11;
// How often the test looks at the table: every line is looked for at each look.
constexpr double kLook = 0.1;
// Every line said shows, at least its beginning, this soon after it was said, at any pace:
// a bubble's time behind what its seat showed, and a bubble's time waiting for room. The test
// also looks at the moment each line's time runs out, on the table's clock; the times the
// table adds up may round a microsecond's part past it.
constexpr double kSoon = 6.0;
constexpr double kRounding = 1e-6;
// The mark a bubble ends a line with when it shows only its beginning.
const std::string kMore = "…";

struct Table {
    int8_t type;
    const char* name;
    int places;
};

constexpr Table kTables[] = {
    {3, "TienLen", 4}, {12, "TienLenMB", 4}, {13, "Phom", 4},   {2, "XiZach", 4},       {17, "CaoRua", 6},
    {11, "BaiCao", 4}, {16, "MauBinh", 4},   {5, "CoTuong", 2}, {20, "HiddenChess", 2},
};

// The longest line the wire carries: its text field holds 65535 bytes. Vietnamese words of
// two- and three-byte letters, cut at a letter, never inside one.
std::string longestLine(const std::string& tag) {
    const std::string words = "Hôm nay trời đẹp quá, chúng ta cùng chơi thêm vài ván nữa rồi nghỉ nhé các bạn ơi. ";
    std::string line = tag;
    while (line.size() + words.size() <= 65535)
        line += words;
    for (size_t at = 0; at < words.size();) {
        const unsigned char lead = static_cast<unsigned char>(words[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (line.size() + length > 65535) break;
        line += words.substr(at, length);
        at += length;
    }
    return line;
}

// A line of exactly `characters` characters that starts with `tag`.
std::string lineOf(const std::string& tag, size_t characters) {
    std::string line = tag + " Được rồi, mình đi trước nhé, các bạn chờ mình một lát thôi mà, đừng vội";
    return boardChat::firstCharacters(line, characters);
}

std::string rtrim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ','))
        text.pop_back();
    return text;
}

// The shortest distance between two rectangles (0 when they touch or overlap).
double distance(const ui::Rect& a, const ui::Rect& b) {
    const double dx = std::max({0.0, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const double dy = std::max({0.0, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::hypot(dx, dy);
}

bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    const ui::Rect both = a.intersection(b);
    return both.width() > 0.5 && both.height() > 0.5;
}

const ui::View* findView(const ui::View& root, const std::string& id) {
    if (root.accessibilityIdentifier() == id) return &root;
    for (const auto& child : root.subviews())
        if (const ui::View* found = findView(*child, id)) return found;
    return nullptr;
}

ui::Rect inWindow(const ui::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

// Where a label draws its text in the window (a label is often wider than its text).
ui::Rect drawnText(const ui::Label& label) {
    const ui::Font font = label.fittedFont();
    double width = 0;
    for (const std::string& line : label.displayLines())
        width = std::max(width, font.measure(line).width);
    const ui::Rect box = label.bounds();
    width = std::min(width, box.width());
    const double height = std::min(box.height(), font.lineHeight() * double(label.displayLines().size()));
    const double x = label.textAlignment() == ui::TextAlignment::Center  ? box.midX() - width / 2
                     : label.textAlignment() == ui::TextAlignment::Right ? box.maxX() - width
                                                                         : box.minX();
    return label.convertRect({x, box.midY() - height / 2, width, height}, nullptr);
}

// One line said at the table, and what the test saw of it.
struct Said {
    int seat;
    int32_t id;
    std::string line;
    double at;
    std::optional<double> firstShown;
    double lastShown = 0;
};

class TableBubbles : public TableTest, public ::testing::WithParamInterface<Table> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        UIController::setMyInfo(playerRecord<TienLenPlayer>(kMe, "minh", 1000000));
    }

    // I choose the game and the server seats me at room 2, board 5, every place taken but
    // those of `empty`.
    void sitAtFullTable(const std::string& scene, const std::vector<int>& empty = {}) {
        scene_ = scene;
        faulted_ = false;
        const Table& t = GetParam();
        receiveReply(61, Bytes().byte(t.type));
        Bytes join = Bytes().byte(2).byte(5).int32(kMe).int32(100);
        join.int32(kMe).utf("minh").int64(1000000).int16(1).int32(300).boolean(false);
        empty_ = empty;
        for (int place = 1; place < t.places; ++place) {
            const bool none = std::find(empty.begin(), empty.end(), place) != empty.end();
            join.int32(none ? -1 : kFirstGuest + place)
                .utf(none ? "" : "an" + std::to_string(place))
                .int64(none ? 0 : 500000)
                .int16(2)
                .int32(300)
                .boolean(false);
        }
        receiveReply(8, join);
        advance(0.5);
        table_ = GameController::getTableView(t.type);
        ASSERT_TRUE(table_);
        seats_.clear();
        speakers_.clear();
        said_.clear();
        notices_.clear();
        inPlay_.clear();
        starts_.clear();
        lastShown_.clear();
        start_ = platform::Clock::time();
        // Every seat of the table, by the number its views carry (seat 0 is mine).
        for (int s = 0; s < 6; ++s) {
            const ui::View* seat = findView(*table_->view(), "btnSeat" + std::to_string(s));
            if (!seat && s == 0) seat = findView(*table_->view(), "btnSeatME");
            if (seat) seats_[s] = inWindow(*seat);
        }
        for (int place = 0; place < t.places; ++place) {
            if (std::find(empty.begin(), empty.end(), place) != empty.end()) continue;
            findSeatOf(idAt(place), place == 0 ? "minh" : "an" + std::to_string(place));
            if (HasFatalFailure()) return;
        }
    }

    // Who sits where: the seat whose name shows the player's.
    void findSeatOf(int32_t id, const std::string& name) {
        speakers_.erase(id);
        for (const auto& [s, rect] : seats_)
            if (const ui::Button* shown = nameAt(s); shown && shown->currentTitle() == name) speakers_[id] = s;
        ASSERT_TRUE(speakers_.count(id)) << name << " has no seat whose name shows his";
    }

    const ui::Button* nameAt(int s) const {
        for (const std::string prefix : {"btnName", "btnUsername"}) {
            const ui::View* shown = findView(*table_->view(), prefix + std::to_string(s));
            if (!shown && s == 0) shown = findView(*table_->view(), prefix + "ME");
            if (auto* button = dynamic_cast<const ui::Button*>(shown)) return button;
        }
        return nullptr;
    }

    // What a player reads a seat by, where somebody sits: its avatar and its name.
    std::vector<std::pair<std::string, ui::Rect>> marksOf(int s) const {
        std::vector<std::pair<std::string, ui::Rect>> marks;
        const ui::Button* name = nameAt(s);
        if (!name || name->currentTitle().empty() || !name->isVisibleOnScreen()) return marks;
        // A name is read where its text is drawn.
        marks.emplace_back("name", name->titleLabel() ? drawnText(*name->titleLabel()) : inWindow(*name));
        for (const std::string prefix : {"ava", "imgViewAvatarPlayer"}) {
            const ui::View* avatar = findView(*table_->view(), prefix + std::to_string(s));
            // Some tables name my own seat's views for me rather than by its number.
            if (!avatar && s == 0) avatar = findView(*table_->view(), prefix + "ME");
            if (avatar) marks.emplace_back("avatar", inWindow(*avatar));
        }
        return marks;
    }

    // What a player reads his own bubble by: his seat's marks, and while my cards are in play,
    // they too at my seat.
    std::vector<std::pair<std::string, ui::Rect>> ownMarksOf(int s) const {
        auto marks = marksOf(s);
        const auto me = speakers_.find(kMe);
        if (marks.empty() || me == speakers_.end() || me->second != s) return marks;
        for (const std::string& card : inPlay_)
            if (const ui::View* view = findView(*table_->view(), card); view && view->isVisibleOnScreen())
                marks.emplace_back("card in play", inWindow(*view));
        return marks;
    }

    static const CustomLabel* textOf(const ui::View& bubble) {
        const CustomLabel* label = nullptr;
        for (const auto& child : bubble.subviews())
            if (auto* text = dynamic_cast<const CustomLabel*>(child.get())) label = text;
        return label;
    }

    // The table's own bubble: after the seats' (the fifth of four seats, the seventh of six).
    std::string ownBubble() const { return GetParam().places == 6 ? "chat6" : "chat4"; }

    void advance(double seconds) {
        platform::RunLoop::main().advance(seconds);
        runMainThread();
    }

    // `id` says `line`: the server's chat reply, as every line of another player comes.
    void say(int32_t id, const std::string& line) {
        receiveReply(9, Bytes().byte(2).byte(5).int32(id).utf(line));
        said_.push_back({speakers_.at(id), id, line, now(), std::nullopt, 0});
        look();
    }

    // `name` buzzes the table: the table's own line.
    void buzz(const std::string& name, const std::string& text) {
        receiveReply(103, Bytes().utf(name).utf(text));
        said_.push_back({kOwn, -1, name + ": " + text, now(), std::nullopt, 0});
        look();
    }

    // `id` leaves the table: the lines he said that have not shown yet never show.
    void leave(int32_t id) {
        receiveReply(14, Bytes().int32(id).int32(kMe));
        for (Said& one : said_)
            if (one.id == id && one.seat >= 0) one.seat = kGone;
        speakers_.erase(id);
        look();
    }

    // `id`, named `name`, sits down at the table's place `place`.
    void sitDown(int place, int32_t id, const std::string& name) {
        receiveReply(12, Bytes().byte(int8_t(place)).int32(id).utf(name).int64(400000).int16(3).int32(100));
        findSeatOf(id, name);
        look();
    }

    // I type `line` into the chat sheet and send it.
    void type(const std::string& line) {
        drive("tap id=btnChat\ntype id=txtChat " + line + "\nreturn id=txtChat");
        said_.push_back({speakers_.at(kMe), kMe, line, now(), std::nullopt, 0});
        look();
    }

    // The table's clock since the scene began.
    double now() const { return platform::Clock::time() - start_; }

    // Lets `seconds` pass, looking at the table every tenth of a second and at the moments
    // each line not yet shown must have shown by.
    void watch(double seconds) {
        // A step shorter than this would not move the clock.
        constexpr double kLeast = 1e-7;
        const double end = now() + seconds;
        while (end - now() > kLeast) {
            double next = std::min(end, now() + kLook);
            for (const Said& one : said_)
                if (const double due = one.at + kSoon + kRounding / 2;
                    !one.firstShown && due > now() + kLeast && due < next)
                    next = due;
            advance(next - now());
            look();
        }
    }

    // Until every line said has shown and every seat's bubble has hidden (a minute at most).
    void watchToTheEnd() {
        for (int step = 0; step < 600; ++step) {
            const bool allShown = std::all_of(said_.begin(), said_.end(), [](const Said& one) {
                return one.firstShown.has_value() || one.seat == kGone;
            });
            if (allShown && shownBubbles().empty()) break;
            watch(kLook);
        }
    }

    // The bubbles of the seats that show now, by seat.
    std::map<int, const ui::View*> shownBubbles() const {
        std::map<int, const ui::View*> shown;
        for (const auto& [s, rect] : seats_) {
            const ui::View* bubble = findView(*table_->view(), "chat" + std::to_string(s));
            if (bubble && bubble->isVisibleOnScreen()) shown[s] = bubble;
        }
        const ui::View* own = findView(*table_->view(), ownBubble());
        if (own && own->isVisibleOnScreen()) shown[kOwn] = own;
        return shown;
    }

    // What the player sees of the bubbles now; a failure for everything he cannot read
    // or cannot tell apart, and the lines shown are marked seen.
    void look() {
        std::vector<const ui::View*> painted;
        // The sheets and panels laid over the table are their own controllers' (the chat
        // sheet sliding out after a line is sent): the table's bubbles lie under them.
        const ui::View& tableView = *table_->view();
        const std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
            if (view.isHidden() || view.alpha() <= 0.01) return;
            if (view.viewController() && &view != &tableView && !tableView.isDescendantOf(&view)) return;
            painted.push_back(&view);
            for (const auto& child : view.subviews())
                walk(*child);
        };
        for (const auto& window : ui::Window::visibleWindows())
            walk(*window);
        const auto bubbles = shownBubbles();
        const ui::Rect screen{0, 0, ui::Screen::size().width, ui::Screen::size().height};
        std::vector<std::string> faults;
        for (const auto& [s, bubble] : bubbles) {
            const ui::Rect place = inWindow(*bubble);
            const std::string who = s == kOwn ? "the table's bubble" : "seat " + std::to_string(s) + "'s bubble";
            if (!screen.contains(place)) faults.push_back(who + " runs out of the window");
            // Read as its speaker's: his avatar or name adjoins it, every other player's lies
            // clearly farther. While my cards are in play my hand is part of my seat: a bubble
            // right above it reads as mine.
            if (const auto own = ownMarksOf(s); s != kOwn && !own.empty()) {
                double nearest = HUGE_VAL;
                for (const auto& [what, mark] : own)
                    nearest = std::min(nearest, distance(place, mark));
                if (nearest > kAdjoin)
                    faults.push_back(who + " stands " + std::to_string(int(nearest)) + " points from its seat");
                for (const auto& [o, seat] : seats_) {
                    if (o == s) continue;
                    for (const auto& [what, mark] : marksOf(o))
                        if (distance(place, mark) < nearest + kApart)
                            faults.push_back(who + " stands " + std::to_string(int(distance(place, mark))) +
                                             " points from seat " + std::to_string(o) + "'s " + what + ", " +
                                             std::to_string(int(nearest)) + " from its own");
                }
            }
            // Clear of the table's buttons, names and other texts, of every card (face down
            // too) and of the other bubbles; nothing drawn over it.
            const auto at = std::find(painted.begin(), painted.end(), bubble);
            for (auto other = painted.begin(); other != painted.end(); ++other) {
                const ui::View& view = **other;
                if (&view == bubble || view.isDescendantOf(bubble) || bubble->isDescendantOf(&view)) continue;
                const std::string name =
                    view.accessibilityIdentifier().empty() ? view.className() : view.accessibilityIdentifier();
                if (dynamic_cast<const PlayingCard*>(&view)) {
                    // During a hand a bubble with no place off the cards may lie on face-down
                    // cards, never on the cards the player is playing.
                    const bool mine = inPlay_.count(view.accessibilityIdentifier()) > 0;
                    if (overlaps(place, inWindow(view)) && (mine || !inPlay_.count("any")))
                        faults.push_back(who + " lies on " + (mine ? "my card in play " : "the card ") + name);
                } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
                    const bool drawn = !button->currentTitle().empty() || button->currentImage() ||
                                       button->currentBackgroundImage() || button->isUserInteractionEnabled();
                    if (drawn && overlaps(place, inWindow(view))) faults.push_back(who + " lies on " + name);
                } else if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
                    if (!label->text().empty() && overlaps(place, drawnText(*label)))
                        faults.push_back(who + " lies on " + name + " \"" + label->text().substr(0, 20) + "\"");
                } else if (other > at && overlaps(place, inWindow(view))) {
                    auto* picture = dynamic_cast<const ui::ImageView*>(&view);
                    if ((picture && picture->image()) || view.backgroundColor().a > 0.05)
                        faults.push_back(name + " is drawn over " + who);
                }
            }
            const CustomLabel* label = textOf(*bubble);
            if (!label) {
                faults.push_back(who + " shows no text");
                continue;
            }
            if (label->font().size() < kSmallestType)
                faults.push_back(who + " shows its text in " + std::to_string(label->font().size()) +
                                 " points, smaller than the seats' names");
            // Drawn whole inside the bubble.
            std::string drawn;
            for (const std::string& line : label->displayLines())
                drawn += drawn.empty() ? line : " " + line;
            if (drawn != label->text() || !place.contains(inWindow(*label)) ||
                label->bounds().height() < label->font().lineHeight() * double(label->displayLines().size()) - 0.5)
                faults.push_back(who + " does not draw its text whole: \"" + drawn + "\" of \"" + label->text() + "\"");
            if (!markSeen(s, *label, faults)) faults.push_back(who + " shows \"" + label->text() + "\", nobody said");
            if (lastShown_[s] != label->text()) starts_.push_back(now());
            lastShown_[s] = label->text();
        }
        for (auto& [s, text] : lastShown_)
            if (!bubbles.count(s)) text.clear();
        // The first of a scene's faults is told; the scene goes on, to tell which lines show.
        if (!faults.empty() && !faulted_) {
            faulted_ = true;
            ADD_FAILURE() << GetParam().name << ", " << scene_ << ", at " << now() << " s:\n" << describe(faults);
        }
    }

    // Marks the lines of seat `s` that its bubble's `label` shows: lines it said one after
    // another, joined by ", ", each whole or its beginning with the mark that more follows; a
    // fault where the newest of them shows less than its bubble holds (a line of 50 characters
    // or fewer cut, a longer one shorter than two lines of the bubbles' own type), or where the
    // table's own words are joined to a player's line.
    bool markSeen(int s, const CustomLabel& label, std::vector<std::string>& faults) {
        const std::string& text = label.text();
        if (notices_.count(text)) return true;
        for (const std::string& notice : notices_)
            if (text.find(notice) != std::string::npos)
                faults.push_back("the table's words are joined to a player's line: \"" + text + "\"");
        std::vector<Said*> lines;
        for (Said& one : said_)
            if (one.seat == s) lines.push_back(&one);
        std::vector<Said*> shown;
        std::string newestPiece;
        for (size_t first = 0; first < lines.size() && shown.empty(); ++first) {
            size_t at = 0;
            std::vector<Said*> run;
            for (size_t i = first; i < lines.size(); ++i) {
                const std::string& line = lines[i]->line;
                size_t end = std::string::npos;
                if (text.compare(at, line.size(), line) == 0) {
                    end = at + line.size();
                } else if (const size_t mark = text.find(kMore, at); mark != std::string::npos) {
                    const std::string start = text.substr(at, mark - at);
                    if (!start.empty() && rtrim(start) == start && line.starts_with(start)) end = mark + kMore.size();
                }
                if (end == std::string::npos) break;
                run.push_back(lines[i]);
                const std::string piece = text.substr(at, end - at);
                if (end == text.size()) {
                    shown = run;
                    newestPiece = piece;
                    break;
                }
                if (text.compare(end, 2, ", ") != 0) break;
                at = end + 2;
            }
        }
        if (!shown.empty() && newestPiece.ends_with(kMore)) {
            const std::string& line = shown.back()->line;
            const std::string start = newestPiece.substr(0, newestPiece.size() - kMore.size());
            const size_t characters = platform::characterCount(line);
            const BubbleText held =
                BubbleText::fit({line}, 2, kTextWidth, label.font().withSize(kOwnType), label.emoticons());
            const size_t most = platform::characterCount(held.text) - (held.cut ? 1 : 0);
            if (characters <= kWholeCharacters)
                faults.push_back("a line of " + std::to_string(characters) + " characters shows cut: \"" + text + "\"");
            else if (platform::characterCount(start) + 1 < most)
                faults.push_back("a line shows only " + std::to_string(platform::characterCount(start)) +
                                 " characters, where two lines of its bubble hold " + std::to_string(most) + ": \"" +
                                 text + "\"");
        }
        for (Said* one : shown) {
            if (!one->firstShown) one->firstShown = now();
            one->lastShown = now();
        }
        return !shown.empty();
    }

    // Every line said showed, each within a bubble's time after it was said or after the
    // line its seat said before it ended.
    // A line that waited for room shows within a bubble's time after the bubble shown before it.
    void expectEveryLineShownInTurn() {
        const std::string& what = scene_;
        std::map<int, const Said*> before;
        for (const Said& one : said_) {
            const std::string line = one.line.substr(0, 40) + (one.line.size() > 40 ? "..." : "");
            if (one.seat == kGone && !one.firstShown) continue;
            if (!one.firstShown) {
                ADD_FAILURE() << GetParam().name << ", " << what << ": seat " << one.seat << "'s line \"" << line
                              << "\" said at " << one.at << " s never showed";
                continue;
            }
            double from = one.at;
            if (const Said* previous = before[one.seat]; previous && previous->firstShown)
                from = std::max(from, previous->lastShown + kLook);
            // Where it waited for room: the bubble shown last before it had its time (a seat's
            // bubble stays as long as the table's own at some tables).
            double time = one.seat == kOwn ? kOwnBubbleTime : kBubbleTime;
            for (double start : starts_)
                if (start < *one.firstShown - 1e-9 && start > from) {
                    from = start;
                    time = kOwnBubbleTime;
                }
            EXPECT_LE(*one.firstShown, from + time + kLook * 1.5)
                << GetParam().name << ", " << what << ": seat " << one.seat << "'s line \"" << line << "\" said at "
                << one.at << " s showed only at " << *one.firstShown << " s";
            before[one.seat] = &one;
        }
    }

    // Every line said showed, at least its beginning, within kSoon of being said, and each
    // seat's lines in the order said. The latest a line showed after it was said is printed.
    void expectEveryLineShownSoon() {
        std::map<int, double> before;
        double latest = 0;
        for (const Said& one : said_) {
            const std::string line = one.line.substr(0, 40) + (one.line.size() > 40 ? "..." : "");
            if (one.seat == kGone && !one.firstShown) continue;
            if (!one.firstShown) {
                ADD_FAILURE() << GetParam().name << ", " << scene_ << ": seat " << one.seat << "'s line \"" << line
                              << "\" said at " << one.at << " s never showed";
                continue;
            }
            latest = std::max(latest, *one.firstShown - one.at);
            EXPECT_LE(*one.firstShown - one.at, kSoon + kRounding)
                << GetParam().name << ", " << scene_ << ": seat " << one.seat << "'s line \"" << line
                << "\" said at " << one.at << " s showed only at " << *one.firstShown << " s";
            if (before.count(one.seat)) {
                EXPECT_GE(*one.firstShown, before[one.seat])
                    << GetParam().name << ", " << scene_ << ": seat " << one.seat << "'s line \"" << line
                    << "\" showed before the line said before it";
            }
            before[one.seat] = *one.firstShown;
        }
        std::printf("[ latest   ] %s, %s: %.2f s\n", GetParam().name, scene_.c_str(), latest);
    }

    int32_t idAt(int place) const { return place == 0 ? kMe : kFirstGuest + place; }

    // Every seat says five lines of 50 characters, 0.4 s apart, and they all show.
    void quickRounds(int places) {
        for (int k = 0; k < 5; ++k) {
            for (int place = 0; place < places; ++place)
                say(idAt(place), lineOf("[" + std::to_string(place) + "." + std::to_string(k) + "]", 50));
            if (k < 4) watch(0.4);
        }
        watchToTheEnd();
    }

    // The server deals a hand at Mau Binh, Xi Zach or Bai Cao, and its deal ends: my cards are
    // in play (arranged against the clock, peeked at, drawn to), the others' face down. At Xi
    // Zach the turn is the right-hand player's, told at my seat as the table's owner.
    void dealMyHand() {
        const int8_t type = GetParam().type;
        std::vector<int8_t> mine;
        if (type == 16) {
            Bytes start = Bytes().byte(20).byte(2).byte(5).byte(60);
            for (int8_t card = 0; card < 13; ++card)
                mine.push_back(int8_t(card * 4 + 2));
            for (int8_t card : mine)
                start.byte(card);
            receiveReply(47, start.byte(-1));
        } else if (type == 2) {
            mine = {5, 22};
            receiveReply(20, Bytes().byte(2).byte(5).int32(idAt(1)).byte(30).byte(mine[0]).byte(mine[1]));
        } else {
            mine = {5, 22, 40};
            receiveReply(20, Bytes().byte(2).byte(5).byte(30).byte(mine[0]).byte(mine[1]).byte(mine[2]));
        }
        advance(4);
        inPlay_ = {"any"};
        for (int8_t card : mine)
            inPlay_.insert("card" + std::to_string(card));
        if (type == 2) {
            receiveReply(21, Bytes().byte(2).byte(5).byte(1).int32(idAt(1)).byte(30));
            notices_.insert(Resources::getInstance().textWithKey("KAVO_nextPlayer") + " an1!");
        }
    }

    // The server deals the Tien Len hand, my cards up, the right-hand player first; the deal's
    // flights end.
    void deal() {
        Bytes start = Bytes().byte(2).byte(5).byte(20);
        for (const int8_t card : {47, 2, 9, 15, 51, 18, 22, 26, 29, 33, 36, 40, 44})
            start.byte(card);
        receiveReply(20, start.int32(idAt(1)));
        advance(3);
    }

    std::shared_ptr<GameTableView> table_;
    std::map<int, ui::Rect> seats_;
    std::map<int32_t, int> speakers_;
    std::vector<Said> said_;
    // The table's own words that may show in a seat's bubble, alone.
    std::set<std::string> notices_;
    // The identifiers of my cards in play, which no bubble covers ("any": other cards may be).
    std::set<std::string> inPlay_;
    // When a bubble began to show lines, and what each shows.
    std::vector<double> starts_;
    std::map<int, std::string> lastShown_;
    std::vector<int> empty_;
    double start_ = 0;
    std::string scene_;
    bool faulted_ = false;
};

// At every table, on each device, in both languages: each player alone says the longest line
// the wire carries; then each says five lines of 50 characters 0.4 s apart and one more 12 s
// later; one player says a line a second for a minute, and every seat says five quick lines
// (each line shows, at least its beginning, within 6 s of being said on the table's clock,
// phone and tablet; each seat's in the order said); at Mau Binh, Xi Zach and Bai Cao on the
// phone every seat speaks while my hand is in play, which no bubble covers, and the table's
// own words never join a player's line; two and three players say 90 characters at once; every player speaks at once, I by
// the chat sheet, and the table buzzes; every player speaks while the chat sheet is open and
// around empty seats; a player says quick lines and leaves before they all show, and another
// sits down in his place. At the Tien Len tables two, three and every player speak again while a
// hand is dealt, my cards up, and the hand ends with a player's cards laid in the middle while
// every bubble is up. Every line shows, by its speaker, whole or marked as cut after
// at least what two lines of its bubble hold (or, where its lines waited past a bubble's time
// and two lines found no place, in a single line), clear of the table's buttons, names, avatars,
// cards and the other bubbles, within a bubble's time after the line before it or the bubble
// that made room for it; no line shows beside a player who did not say it.
TEST_P(TableBubbles, EveryLineSaidShowsByItsSpeakerInTurn) {
    const Table& t = GetParam();
    const auto together = [&](const std::vector<int>& places, size_t characters) {
        for (int place : places)
            say(idAt(place), lineOf("[" + std::to_string(place) + "]", characters));
        watchToTheEnd();
        expectEveryLineShownInTurn();
    };
    std::vector<int> everyone;
    for (int place = 1; place < t.places; ++place)
        everyone.push_back(place);
    for (const char* language : {"en", "vi"}) {
        Resources::getInstance().setCurrentLanguage(language);
        Resources::getInstance().loadLanguage();
        for (ui::Idiom device : {ui::Idiom::Phone, ui::Idiom::Tablet}) {
            relaunchAs(device);
            const std::string on =
                std::string(device == ui::Idiom::Tablet ? " on the tablet" : " on the phone") + ", " + language;
            const bool first = std::string(language) == "en";
            for (int place = 0; place < t.places && first; ++place) {
                sitAtFullTable("the longest line from place " + std::to_string(place) + on);
                if (HasFatalFailure()) return;
                const std::string line = longestLine("[" + std::to_string(place) + "] ");
                ASSERT_EQ(line.size(), 65535u);
                say(idAt(place), line);
                watchToTheEnd();
                expectEveryLineShownInTurn();
            }
            for (int place = 0; place < t.places && first; ++place) {
                sitAtFullTable("quick lines from place " + std::to_string(place) + on);
                if (HasFatalFailure()) return;
                for (int k = 0; k < 5; ++k) {
                    const std::string line = lineOf("[" + std::to_string(place) + "." + std::to_string(k) + "]", 50);
                    ASSERT_EQ(boardChat::countCharacters(line), 50u);
                    say(idAt(place), line);
                    if (k < 4) watch(0.4);
                }
                watch(12 - 1.6);
                say(idAt(place), lineOf("[" + std::to_string(place) + ".5]", 50));
                watchToTheEnd();
                expectEveryLineShownInTurn();
            }
            if (first) {
                // One player says a line of 60 characters a second for a minute; every seat
                // says five lines of 50 characters 0.4 s apart. Whatever the pace, the lines
                // waiting for a seat join its next bubble and none waits long for room.
                sitAtFullTable("one player a line a second" + on);
                if (HasFatalFailure()) return;
                for (int k = 0; k < 60; ++k) {
                    say(idAt(1), rtrim(lineOf("[1." + std::to_string(k) + "]", 60)));
                    watch(1.0);
                }
                watchToTheEnd();
                expectEveryLineShownSoon();
                sitAtFullTable("every seat five quick lines" + on);
                if (HasFatalFailure()) return;
                quickRounds(t.places);
                expectEveryLineShownSoon();
            }
            const bool handInPlay = t.type == 16 || t.type == 2 || t.type == 11;
            if (first && device == ui::Idiom::Phone && handInPlay) {
                // Every seat speaks while my hand is in play: no bubble covers it.
                sitAtFullTable("every seat speaks while my hand is in play" + on);
                if (HasFatalFailure()) return;
                dealMyHand();
                for (int place = 0; place < t.places; ++place)
                    say(idAt(place), lineOf("[" + std::to_string(place) + "]", 90));
                watchToTheEnd();
                expectEveryLineShownSoon();
                quickRounds(t.places);
                expectEveryLineShownInTurn();
                expectEveryLineShownSoon();
            }
            if (t.places > 2) {
                sitAtFullTable("two players say 90 characters at once" + on);
                if (HasFatalFailure()) return;
                together({1, 2}, 90);
            }
            if (t.places > 3) {
                sitAtFullTable("three players say 90 characters at once" + on);
                if (HasFatalFailure()) return;
                together({1, 2, 3}, 90);
            }
            sitAtFullTable("every player at once" + on);
            if (HasFatalFailure()) return;
            for (int place : everyone)
                say(idAt(place), longestLine("[" + std::to_string(place) + "] "));
            buzz("an1", "BUZZ!");
            type("Ván này mình đánh chậm thôi nhé, đợi mình một chút");
            watchToTheEnd();
            expectEveryLineShownInTurn();

            sitAtFullTable("every player while the chat sheet is open" + on);
            if (HasFatalFailure()) return;
            drive("tap id=btnChat");
            together(everyone, 90);

            if (t.places > 2) {
                sitAtFullTable("every player around an empty seat" + on, {t.places - 1});
                if (HasFatalFailure()) return;
                everyone.pop_back();
                together(everyone, 90);
                everyone.push_back(t.places - 1);
            }

            sitAtFullTable("a player leaves with lines waiting" + on);
            if (HasFatalFailure()) return;
            const int place = 1;
            for (int k = 0; k < 5; ++k) {
                say(idAt(place), lineOf("[" + std::to_string(place) + "." + std::to_string(k) + "]", 50));
                watch(k < 4 ? 0.2 : 1.0);
            }
            leave(idAt(place));
            watch(0.5);
            sitDown(place, 40, "tuan");
            if (HasFatalFailure()) return;
            say(40, rtrim(lineOf("[tuan]", 40)));
            watchToTheEnd();
            expectEveryLineShownInTurn();

            if (t.type != 3 && t.type != 12) continue;
            for (const auto& speaking : std::vector<std::vector<int>>{{1, 2}, {1, 2, 3}, everyone}) {
                sitAtFullTable(std::to_string(speaking.size()) + " players speak while a hand is dealt" + on);
                if (HasFatalFailure()) return;
                deal();
                together(speaking, 90);
            }
            // The hand ends while every player's short line is up (as each finishing place is told):
            // the thirteen cards a player still held are laid face up across the middle of the
            // table, under where the bubbles stood.
            sitAtFullTable("the hand ends with a hand shown under the bubbles" + on);
            if (HasFatalFailure()) return;
            deal();
            for (int place : everyone)
                say(idAt(place), lineOf("[" + std::to_string(place) + "]", 20));
            Bytes shown = Bytes().byte(2).byte(5).int32(idAt(3)).byte(13);
            for (int card = 0; card < 13; ++card)
                shown.byte(int8_t(card * 4 + 1));
            receiveReply(50, shown);
            look();
            watchToTheEnd();
            expectEveryLineShownInTurn();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, TableBubbles, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavo::test
