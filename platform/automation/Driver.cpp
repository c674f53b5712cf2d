/*
 * Runs a test script against the live client, one line at a time. run splits the script into
 * lines, skips blank and '#' lines, echoes each one, and passes it to runLine. runLine reads the
 * command word and its arguments and hands them to one method per command, which returns an
 * Outcome. Actions find their view through locate and pressPoint, send touches and keys through
 * the shared Application, and then call settle. Waits hold a WaitGate open, turn the run loop in
 * kPollStep slices and look at the screen when LookPace is due or the time-out is reached. note
 * and wait-change share notedSelector_ and noted_, so a note must come before its wait-change.
 */
#include "platform/automation/Driver.h"

#include "platform/automation/TreeDump.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LookPace.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WaitGate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform::automation {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long one turn of the run loop may wait while a line waits for the screen.
constexpr double kPollStep = 0.02;
// Texts listed in a failure message at most.
constexpr size_t kMaxTextsInMessage = 40;

// Strips spaces, tabs and carriage returns from both ends, so a script saved with CRLF line ends
// reads the same; "  a b \r" gives "a b", and a line of blanks gives "".
std::string trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Accepts the word only when strtod consumes all of it and the result is finite: "5s" stops at 's'
// and fails, and "inf" or "nan" fail isfinite. On failure `value` is left as it was.
bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    double parsed = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Splits "a b c" into "a" and "b c" (the rest trimmed).
void splitFirstWord(const std::string& text, std::string& first, std::string& rest) {
    // With no blank, the whole text is the first word and the rest is empty. Trimming the rest
    // means several blanks between words count as one separator.
    size_t space = text.find_first_of(" \t");
    if (space == std::string::npos) {
        first = text;
        rest.clear();
        return;
    }
    first = text.substr(0, space);
    rest = trim(text.substr(space + 1));
}

// Splits off a last word that is a number: "text=Vào bàn 5" gives "text=Vào bàn" and 5.
bool splitTrailingNumber(const std::string& text, std::string& head, double& number) {
    // Fails when there is no blank, when the last word is not a number, or when nothing is left
    // before it; so a lone "5" is never split into an empty head and 5.
    size_t space = text.find_last_of(" \t");
    if (space == std::string::npos) return false;
    if (!parseNumber(text.substr(space + 1), number)) return false;
    head = trim(text.substr(0, space));
    return !head.empty();
}

// Uses the steady clock, so time-outs and sleeps count real time even while the manual Clock
// stands still.
double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Uses default stream formatting (six significant digits): 30 gives "30" and 0.25 gives "0.25".
std::string formatSeconds(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// For an empty list this gives "(nothing)". Otherwise it lists at most kMaxTextsInMessage entries
// joined by "; ", so 41 lines give the first 40 followed by "; ...".
std::string joined(const std::vector<std::string>& lines) {
    if (lines.empty()) return "(nothing)";
    std::string text;
    for (size_t i = 0; i < lines.size() && i < kMaxTextsInMessage; ++i)
        text += (i ? "; " : "") + lines[i];
    if (lines.size() > kMaxTextsInMessage) text += "; ...";
    return text;
}

} // namespace

// The check needs applicationWasRunning_, so a driver that starts before the application runs does
// not fail at once on NotRunning.
bool Driver::applicationEnded() const {
    return applicationWasRunning_ && ui::Application::shared().state() == ui::ApplicationState::NotRunning;
}

DriverResult Driver::run(const std::string& script) {
    // Recorded afresh on every run, so the state at the start of that run decides what counts as
    // "ended".
    applicationWasRunning_ = ui::Application::shared().state() != ui::ApplicationState::NotRunning;
    std::istringstream lines(script);
    std::string raw;
    // Counts every raw line, including skipped blanks and comments, so failedLine points at the
    // line as it stands in the script.
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Flushed: a process outside may be following the script line by line.
        if (output_) *output_ << "> " << line << std::endl;
        // Checked before each line, so once the application has ended, the next line fails without
        // running. The turn hook runs after every line, whether it failed or not.
        Outcome outcome = applicationEnded() ? fail("the application ended") : runLine(line);
        if (turnHook_) turnHook_();
        if (!outcome.ok) {
            DriverResult result;
            result.ok = false;
            result.failedLine = number;
            result.message =
                "line " + std::to_string(number) + ": " + line + ": " + outcome.reason + "\n" + screenSummary();
            if (output_) *output_ << result.message << "\n";
            return result;
        }
    }
    // A default DriverResult is ok, with failedLine 0 and an empty message.
    return DriverResult{};
}

Driver::Outcome Driver::runLine(const std::string& line) {
    std::string command;
    std::string rest;
    splitFirstWord(line, command, rest);

    // On a parse error the lambda stores the failure in `outcome`; callers pass `bad` and return
    // it when no selector comes back.
    auto selectorFrom = [](const std::string& text, Outcome& outcome) -> std::optional<Selector> {
        std::string error;
        auto selector = Selector::parse(text, &error);
        if (!selector) outcome = fail(error);
        return selector;
    };
    auto needsArgument = [&](const char* what) { return fail(command + " needs " + what); };
    Outcome bad;

    // A last word that is a number is always taken as the time-out: "wait text=Vào bàn 5" waits 5
    // s for "text=Vào bàn". A zero or negative time-out is not refused; the first pass is then
    // already the last, so the screen is looked at once.
    if (command == "wait" || command == "wait-not" || command == "wait-change" || command == "screen") {
        if (rest.empty()) return needsArgument(command == "screen" ? "a class name" : "a selector");
        std::string target = rest;
        double timeout = defaultTimeout_;
        std::string head;
        double number = 0;
        if (splitTrailingNumber(rest, head, number)) {
            target = head;
            timeout = number;
        }
        if (command == "screen") return waitForScreen(target, timeout);
        auto selector = selectorFrom(target, bad);
        if (selector && command == "wait-change") return waitForChange(*selector, target, timeout);
        return selector ? waitFor(*selector, timeout, command == "wait") : bad;
    }
    if (command == "expect" || command == "expect-not" || command == "tap" || command == "return" ||
        command == "where" || command == "note") {
        if (rest.empty()) return needsArgument("a selector");
        auto selector = selectorFrom(rest, bad);
        if (!selector) return bad;
        if (command == "where") return where(*selector, rest);
        if (command == "note") return note(*selector, rest);
        if (command == "expect") return expect(*selector, true);
        if (command == "expect-not") return expect(*selector, false);
        if (command == "tap") return tap(*selector);
        return pressReturn(*selector);
    }
    if (command == "type") {
        std::string target;
        std::string text;
        splitFirstWord(rest, target, text);
        if (target.empty()) return needsArgument("a selector and a text");
        // The text keeps its inner spaces; only the separator after the selector goes.
        size_t at = line.find(target, command.size());
        text = line.substr(at + target.size());
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        auto selector = selectorFrom(target, bad);
        return selector ? type(*selector, text) : bad;
    }
    if (command == "drag" || command == "drag-from") {
        // The last two (drag) or four (drag-from) words are numbers, read from the end.
        const bool from = command == "drag-from";
        double numbers[4] = {};
        std::string target = rest;
        // Reads the numbers from the end: "drag-from id=card 10 20 30 40" fills numbers[3]=40,
        // [2]=30, [1]=20, [0]=10 and leaves "id=card". Each split needs something before the
        // number, so an empty selector fails here.
        for (int i = from ? 3 : 1; i >= 0; --i) {
            std::string head;
            if (!splitTrailingNumber(target, head, numbers[i]))
                return needsArgument(from ? "a selector, X, Y, DX and DY" : "a selector, DX and DY");
            target = head;
        }
        auto selector = selectorFrom(target, bad);
        if (!selector) return bad;
        if (!from) return drag(*selector, std::nullopt, numbers[0], numbers[1]);
        return drag(*selector, ui::Point{numbers[0], numbers[1]}, numbers[2], numbers[3]);
    }
    if (command == "sleep" || command == "advance") {
        double seconds = 0;
        // Refuses an empty argument, a word that is not a number and a negative number; zero is
        // accepted.
        if (!parseNumber(rest, seconds) || seconds < 0) return needsArgument("a number of seconds");
        return command == "sleep" ? sleep(seconds) : advance(seconds);
    }
    if (command == "shot") {
        if (rest.empty()) return needsArgument("a file path");
        return shot(rest);
    }
    if (command == "dump") return dump();
    // "inputs 3" waits for 3 inputs with the default time-out. "inputs 3 10" takes its last word,
    // 10, as the time-out and parses what comes before it, 3, as the count.
    if (command == "inputs") {
        std::string head;
        double count = 0;
        double timeout = defaultTimeout_;
        if (splitTrailingNumber(rest, head, count) && !head.empty()) {
            timeout = count;
            if (!parseNumber(head, count)) return needsArgument("a count of inputs");
        } else if (!parseNumber(rest, count)) {
            return needsArgument("a count of inputs");
        }
        if (count < 0 || timeout < 0) return needsArgument("a count of inputs");
        return waitForInputs(count, timeout);
    }
    return fail("unknown command \"" + command + "\"");
}

// runOnce runs a whole turn of the loop; pollStep below uses runNext, which runs at most one
// posted closure, so a wait can look between two replies.
void Driver::pollTurn(double maxWait) {
    RunLoop::main().runOnce(maxWait);
    if (turnHook_) turnHook_();
}

void Driver::pollStep(double maxWait) {
    RunLoop::main().runNext(maxWait);
    if (turnHook_) turnHook_();
}

// Pending work runs before layout, so the frames a lookup sees include what that work changed.
void Driver::settle() {
    RunLoop::main().runPending();
    ViewQuery::layoutWindows();
}

// When find gives no view, findAll is counted to tell "no visible view matches" from, for example,
// "only 2 visible views match".
ui::View* Driver::locate(const Selector& selector, Outcome& outcome) {
    settle();
    ui::View* view = ViewQuery::find(selector);
    if (!view) {
        size_t count = ViewQuery::findAll(selector).size();
        outcome = fail(count == 0 ? "no visible view matches " + selector.describe()
                                  : "only " + std::to_string(count) + " visible view" + (count == 1 ? "" : "s") +
                                        " match " + selector.describe());
    }
    return view;
}

// `last` is computed before the look, so the final look happens at or after the time-out and still
// passes if the state has arrived. The gate stays open for the whole loop. On the wait-not failure
// path, the failed look means `view` is non-null, so describe(*view) has a view to describe.
Driver::Outcome Driver::waitFor(const Selector& selector, double timeout, bool present) {
    // A wait for a state: the servers of a held-back test send meanwhile (WaitGate.h).
    const WaitGate::Opened gate(timeout);
    auto start = SteadyClock::now();
    for (platform::LookPace looks;;) {
        const bool last = secondsSince(start) >= timeout;
        if (looks.due() || last) {
            ViewQuery::layoutWindows();
            ui::View* view = ViewQuery::find(selector);
            if ((view != nullptr) == present) return {};
            if (last)
                return fail((present ? "no visible view matches " + selector.describe()
                                     : "a visible view still matches " + selector.describe() + ": " +
                                           ViewQuery::describe(*view)) +
                            " after " + formatSeconds(timeout) + " s");
        }
        if (applicationEnded()) return fail("the application ended");
        pollStep(kPollStep);
    }
}

// Compares only the top screen's class name; on a match, settle runs posted work and lays out
// windows before the next line looks for views.
Driver::Outcome Driver::waitForScreen(const std::string& className, double timeout) {
    // A wait for a state: the servers of a held-back test send meanwhile (WaitGate.h).
    const WaitGate::Opened gate(timeout);
    auto start = SteadyClock::now();
    for (platform::LookPace looks;;) {
        const bool last = secondsSince(start) >= timeout;
        if (looks.due() || last) {
            if (ViewQuery::topScreenClass() == className) {
                settle();
                return {};
            }
            if (last) {
                std::string top = ViewQuery::topScreenClass();
                return fail("the top screen is " + (top.empty() ? std::string("(none)") : top) + ", not " + className +
                            ", after " + formatSeconds(timeout) + " s");
            }
        }
        if (applicationEnded()) return fail("the application ended");
        pollStep(kPollStep);
    }
}

// Each line holds the view's description plus the image name for image views. Sorting makes a
// change of order alone compare equal, so a reordering with the same content is not seen as a
// change.
std::vector<std::string> Driver::shown(const Selector& selector) {
    ViewQuery::layoutWindows();
    std::vector<std::string> lines;
    for (const ui::View* view : ViewQuery::findAll(selector)) {
        std::string line = ViewQuery::describe(*view);
        const auto* image = dynamic_cast<const ui::ImageView*>(view);
        if (image && image->image()) line += " image=" + image->image()->name();
        lines.push_back(std::move(line));
    }
    // Views brought to the front (a hand laid out again) are what they were.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Keeps the selector text as written, so wait-change must use the same spelling; the match is on
// the text, not on the parsed selector.
Driver::Outcome Driver::note(const Selector& selector, const std::string& text) {
    settle();
    notedSelector_ = text;
    noted_ = shown(selector);
    return {};
}

// Any difference in the sorted lines, a different count included, ends the wait. noted_ is not
// updated, so a second wait-change compares against the same note again.
Driver::Outcome Driver::waitForChange(const Selector& selector, const std::string& text, double timeout) {
    if (notedSelector_ != text) return fail("wait-change " + text + " needs a note " + text + " before it");
    // A wait for a state: the servers of a held-back test send meanwhile (WaitGate.h).
    const WaitGate::Opened gate(timeout);
    auto start = SteadyClock::now();
    for (platform::LookPace looks;;) {
        const bool last = secondsSince(start) >= timeout;
        if (looks.due() || last) {
            if (shown(selector) != noted_) return {};
            if (last)
                return fail(selector.describe() + " still shows what was noted after " + formatSeconds(timeout) +
                            " s: " + joined(noted_));
        }
        if (applicationEnded()) return fail("the application ended");
        pollStep(kPollStep);
    }
}

// Looks once after settle, with no waiting and no run loop turns.
Driver::Outcome Driver::expect(const Selector& selector, bool present) {
    settle();
    ui::View* view = ViewQuery::find(selector);
    if (present && !view) return fail("no visible view matches " + selector.describe());
    if (!present && view)
        return fail("a visible view matches " + selector.describe() + ": " + ViewQuery::describe(*view));
    return {};
}

// `point` is an output in window coordinates: `grab` is converted from the view's own points with
// convertPoint(…, nullptr), otherwise the centre of the visible rect is used. The hit view passes
// when it lies inside the target or around it.
Driver::Outcome Driver::pressPoint(ui::View& view, ui::Point& point, std::optional<ui::Point> grab) {
    ui::Rect visible = ViewQuery::visibleRect(view);
    if (visible.isEmpty()) return fail(ViewQuery::describe(view) + " cannot be seen");
    point = grab ? view.convertPoint(*grab, nullptr) : visible.center();
    if (!visible.contains(point)) return fail(ViewQuery::describe(view) + " cannot be seen at the point given");
    ui::View* hit = ViewQuery::hitView(point);
    std::string where = "(" + formatSeconds(point.x) + ", " + formatSeconds(point.y) + ")";
    if (!hit) return fail("nothing at " + where + " takes touches");
    // A finger on a label lands on the cell or button around it: that is the same target.
    if (hit->isDescendantOf(&view) || view.isDescendantOf(hit)) return {};
    std::string covering = ViewQuery::describe(*hit);
    const ui::View* container = hit;
    // Climbs until the container's superview is the root, giving the topmost view under the root;
    // it is named only when it differs from the hit view.
    while (container->superview() && container->superview()->superview())
        container = container->superview();
    if (container != hit) covering += " (in " + ViewQuery::describe(*container) + ")";
    // Where the covering view lies: a card left in the wrong place reads apart from one in flight.
    const ui::Rect lies = hit->convertRect(hit->bounds(), nullptr);
    covering += " lying at (" + formatSeconds(lies.origin.x) + ", " + formatSeconds(lies.origin.y) + ") " +
                formatSeconds(lies.size.width) + " x " + formatSeconds(lies.size.height);
    return fail(ViewQuery::describe(view) + " is covered at " + where + " by " + covering);
}

// Finds the view, checks that a finger would land on it, then sends Began and Ended at the same
// point with no run loop turn between them.
Driver::Outcome Driver::tap(const Selector& selector) {
    Outcome outcome;
    ui::View* view = locate(selector, outcome);
    if (!view) return outcome;
    ui::Point point;
    outcome = pressPoint(*view, point);
    if (!outcome.ok) return outcome;
    auto& app = ui::Application::shared();
    // Down and up in one step: work posted meanwhile (a reply that reloads a table and
    // makes its header buttons anew) runs after the up, so it cannot take the control
    // from under the finger and lose the tap whenever a reply happens to arrive then.
    app.dispatchTouch(ui::TouchPhase::Began, point);
    app.dispatchTouch(ui::TouchPhase::Ended, point);
    settle();
    return {};
}

// Tapping comes first so that the field becomes the first responder; the delete loop stops when
// there is no text left, when a Backspace leaves the text unchanged, or after 100000 presses. When
// the responder is not a View, `field` is null, so only hasText and the guard end the loop. TEXT
// is sent in one dispatchText call.
Driver::Outcome Driver::type(const Selector& selector, const std::string& text) {
    Outcome outcome = tap(selector);
    if (!outcome.ok) return outcome;
    ui::Responder* responder = ui::Responder::firstResponder();
    if (!responder || !responder->isTextInput())
        return fail("tapping " + selector.describe() + " did not start editing a text");
    auto* field = dynamic_cast<ui::View*>(responder);
    auto& app = ui::Application::shared();
    // Deletes what is there one character at a time, as the delete key does, and stops
    // when the field refuses (its delegate may keep some of the text).
    for (int guard = 0; responder->hasText() && guard < 100000; ++guard) {
        std::string before = field ? field->text() : std::string();
        app.dispatchKey(ui::Key::Backspace);
        if (field && field->text() == before) break;
        if (ui::Responder::firstResponder() != responder) return fail("the field stopped editing while deleting");
    }
    if (!text.empty()) app.dispatchText(text);
    settle();
    return {};
}

// Focuses the view directly instead of tapping it, so no cover check is made here.
Driver::Outcome Driver::pressReturn(const Selector& selector) {
    Outcome outcome;
    ui::View* view = locate(selector, outcome);
    if (!view) return outcome;
    if (!view->isFirstResponder() && !view->becomeFirstResponder())
        return fail(ViewQuery::describe(*view) + " does not take the focus");
    ui::Application::shared().dispatchKey(ui::Key::Return);
    settle();
    return {};
}

// Sequence of moves: with dx=30, dy=40 the length is 50, so the first move goes to (start.x+0.6,
// start.y+0.8); then, with 5 steps, to 0.2, 0.4 … 1.0 of the offset, ending at (+30, +40).
// runPending after each touch lets views handle each move before the next one arrives. A drag of
// at most one point skips the first nudge.
Driver::Outcome Driver::drag(const Selector& selector, std::optional<ui::Point> grab, double dx, double dy) {
    Outcome outcome;
    ui::View* view = locate(selector, outcome);
    if (!view) return outcome;
    ui::Point start;
    outcome = pressPoint(*view, start, grab);
    if (!outcome.ok) return outcome;
    auto& app = ui::Application::shared();
    app.dispatchTouch(ui::TouchPhase::Began, start);
    RunLoop::main().runPending();
    // A mouse reports its first motion a point or so from where it went down, as a finger
    // does: what a view makes of a drag's first move sees it there.
    if (const double length = std::hypot(dx, dy); length > 1) {
        app.dispatchTouch(ui::TouchPhase::Moved, {start.x + dx / length, start.y + dy / length});
        RunLoop::main().runPending();
    }
    for (int step = 1; step <= dragSteps_; ++step) {
        double part = static_cast<double>(step) / dragSteps_;
        app.dispatchTouch(ui::TouchPhase::Moved, {start.x + dx * part, start.y + dy * part});
        RunLoop::main().runPending();
    }
    app.dispatchTouch(ui::TouchPhase::Ended, {start.x + dx, start.y + dy});
    settle();
    return {};
}

// The final look comes before the ended and time-out checks, so a count reached at the last moment
// still passes. Unlike the other waits this one uses whole turns (pollTurn). The gate lives in the
// inner block, so it is closed before the half-second sleep.
Driver::Outcome Driver::waitForInputs(double count, double timeout) {
    if (!inputCount_) return fail("inputs needs a window that counts its inputs");
    {
        const WaitGate::Opened gate(timeout); // a wait for a state, as `wait`'s
        auto start = SteadyClock::now();
        for (platform::LookPace looks;;) {
            const bool last = secondsSince(start) >= timeout;
            if ((looks.due() || last) && double(inputCount_()) >= count) break;
            if (applicationEnded()) return fail("the application ended");
            if (last)
                return fail("the window took " + std::to_string(inputCount_()) + " inputs, not " +
                            formatSeconds(count) + ", in " + formatSeconds(timeout) + " s");
            pollTurn(kPollStep);
        }
    }
    // What the last input started (a sheet sliding away, a screen pushed) runs on before
    // the next control is looked for.
    return sleep(0.5);
}

// `left` is recomputed from the start time, so a turn that runs long shortens the rest instead of
// adding to it. A sleep of zero runs no turn but still settles.
Driver::Outcome Driver::sleep(double seconds) {
    auto start = SteadyClock::now();
    for (double left = seconds; left > 0 && !applicationEnded(); left = seconds - secondsSince(start))
        pollTurn(std::min(left, kPollStep));
    if (applicationEnded()) return fail("the application ended");
    settle();
    return {};
}

// Refused unless the current clock is manual; the run loop moves that clock, and settle then runs
// what came due.
Driver::Outcome Driver::advance(double seconds) {
    if (!Clock::current()->isManual()) return fail("advance needs the manual clock; this run uses the real clock");
    RunLoop::main().advance(seconds);
    settle();
    return {};
}

// Settles first so the picture shows the laid-out state; a "wrote PATH" line goes to the output on
// success.
Driver::Outcome Driver::shot(const std::string& path) {
    settle();
    if (!render::Renderer::writeScreenshot(path)) return fail("cannot write the screenshot " + path);
    if (output_) *output_ << "wrote " << path << "\n";
    return {};
}

// Finds the same point a tap would touch and fails in the same ways, a covered view included.
// std::endl flushes the line so a process reading the output sees it at once.
Driver::Outcome Driver::where(const Selector& selector, const std::string& text) {
    Outcome outcome;
    ui::View* view = locate(selector, outcome);
    if (!view) return outcome;
    ui::Point point;
    outcome = pressPoint(*view, point);
    if (!outcome.ok) return outcome;
    if (output_)
        *output_ << "where " << text << " at " << formatSeconds(point.x) << " " << formatSeconds(point.y) << std::endl;
    return {};
}

Driver::Outcome Driver::dump() {
    settle();
    if (output_) *output_ << TreeDump::dumpWindows();
    return {};
}

// Does not settle, so it reports the screen exactly as the failing line left it: at most
// kMaxTextsInMessage quoted texts, then "..." when there are more, or "(none)" when there are no
// texts.
std::string Driver::screenSummary() const {
    std::string top = ViewQuery::topScreenClass();
    std::string summary = "on screen: " + (top.empty() ? std::string("(no screen)") : top) + "; texts:";
    auto texts = ViewQuery::visibleTexts();
    for (size_t i = 0; i < texts.size() && i < kMaxTextsInMessage; ++i)
        summary += " \"" + texts[i] + "\"";
    if (texts.size() > kMaxTextsInMessage) summary += " ...";
    if (texts.empty()) summary += " (none)";
    return summary;
}

} // namespace platform::automation
