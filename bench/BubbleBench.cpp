// What a chat line costs the main thread at a Tien Len table with a hand dealt, four players
// seated, on the phone and on the tablet: the line said (the chat reply read as the reader
// thread reads it, then its main-thread twin timed: the table check, the speaker's seat, the
// bubble laid out and shown), and each bubble's time ending (the lines that waited shown, or
// the bubble hidden). The deal and the lines come as the server's replies, through the reply
// dispatcher and the table's message handler, and the table is drawn between them as the
// window draws it (offscreen, off the clock). Four scenes,
// each repeated: a table opened anew, where one player says the first line of 90 characters;
// one player says a line of 90 characters; every player says one at once; one player says
// five lines of 50 characters 0.4 s apart. Prints the median and the highest cost of a line
// and of a bubble's time ending, in the main thread's own CPU time, and whether every step
// (each line, the process's first at a table among them, and each bubble's time ending with
// the lines that waited shown) cost under 2 ms.
//
//   kavo_bubble_bench [rounds]
//   kavo_bubble_bench --scene
//
// The second form prints what the phone shows between hands when the right-hand and the
// across player each say 90 characters at once: each bubble's frame and text.

#include "app/Resources.h"
#include "app/UIController.h"
#include "bench/SeatedTable.h"
#include "games/tienlen/TienLenMessageHandler.h"
#include "games/tienlen/TienLenView.h"
#include "net/Message.h"
#include "platform/foundation/Bundle.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "portal/GlobalMessageHandler.h"
#include "table/registry/GameController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double timed(const std::function<void()>& work) {
    const double start = threadMilliseconds();
    work();
    return threadMilliseconds() - start;
}

void runPending() {
    while (platform::RunLoop::main().runPending() > 0) {
    }
}

// The player's screen, drawn offscreen: the table is drawn between the replies as the window
// draws it (its names and labels measured, their fonts opened), off the clock, so that a line's
// cost is its own and not that of a table never drawn.
class Frames {
public:
    Frames()
        : target_(int(std::lround(platform::ui::Screen::size().width)),
                  int(std::lround(platform::ui::Screen::size().height))),
          renderer_(target_.renderer()) {}

    void draw() {
        if (!target_.isValid()) return;
        const auto windows = platform::ui::Window::visibleWindows();
        for (const auto& window : windows)
            if (window) window->layoutIfNeeded();
        renderer_.render(windows, platform::ui::Screen::size());
    }

private:
    platform::render::OffscreenTarget target_;
    platform::render::Renderer renderer_;
};

// The screen of the device measured (none in the scene printed).
std::unique_ptr<Frames> frames;

void drawFrame() {
    if (frames) frames->draw();
}

// The room and board the seated table is at.
constexpr int8_t kRoom = 1;
constexpr int8_t kBoard = 4;

// A reply read as the connection's reader thread reads it: its main-thread twin is posted.
void arrive(kavo::Message message) {
    kavo::GlobalMessageHandler::getInstance().onMessage(message);
}

// The table's chat reply: `id` says `line`.
kavo::Message chatReply(int32_t id, const std::string& line) {
    kavo::Message m(9);
    m.writeByte(kRoom);
    m.writeByte(kBoard);
    m.writeInt(id);
    m.writeUTF(line);
    return m;
}

// The deal: my thirteen cards, 20 s a turn, player 8 first.
kavo::Message dealReply() {
    kavo::Message m(20);
    m.writeByte(kRoom);
    m.writeByte(kBoard);
    m.writeByte(20);
    for (const int8_t card : {47, 2, 9, 15, 51, 18, 22, 26, 29, 33, 36, 40, 44})
        m.writeByte(card);
    m.writeInt(8);
    return m;
}

// The seated table as the table the server's replies reach, its game's handler in force.
std::shared_ptr<kavo::TienLenView> tableOnScreen(std::shared_ptr<platform::ui::Window>& window) {
    auto table = bench::seatedTable(window, "minh");
    kavo::GameController::setTableView(table);
    kavo::GlobalMessageHandler::getInstance().setGameMessageHandler(kavo::TienLenMessageHandler::getInstance());
    return table;
}

// What the main thread spends on `id`'s line: the reply is read first, and the screen drawn
// after, off the clock.
double said(int32_t id, const std::string& line) {
    arrive(chatReply(id, line));
    const double cost = timed(runPending);
    drawFrame();
    return cost;
}

// A line of `characters` characters, Vietnamese words as players type them.
std::string lineOf(size_t characters, int tag) {
    const std::string words = "Ván này mình đánh chậm thôi nhé các bạn, đợi mình một chút rồi chơi tiếp nha. ";
    std::string line = std::to_string(tag) + " ";
    size_t count = line.size();
    for (size_t at = 0; count < characters; ++count) {
        const unsigned char lead = static_cast<unsigned char>(words[at % words.size()]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        line += words.substr(at % words.size(), length);
        at += length;
    }
    return line;
}

struct Costs {
    std::vector<double> lines, timeEnds;
};

void print(const char* device, const char* scene, std::vector<double> costs, const char* what) {
    if (costs.empty()) return;
    std::sort(costs.begin(), costs.end());
    std::printf("%-7s %-22s %-9s n=%-4zu median %.3f ms  highest %.3f ms\n", device, scene, what, costs.size(),
                costs[costs.size() / 2], costs.back());
}

// Lets `seconds` pass a tenth at a time; what each tenth's timers cost is a bubble's time ending.
void pass(double seconds, Costs& costs) {
    for (double passed = 0; passed < seconds - 1e-9; passed += 0.1) {
        const double cost = timed([] {
            platform::RunLoop::main().advance(0.1);
            runPending();
        });
        // A tenth in which no timer ran costs next to nothing: only the ends are counted, and
        // only they change what the screen shows.
        if (cost > 0.02) {
            costs.timeEnds.push_back(cost);
            drawFrame();
        }
    }
}

// The table off the screen, and the player off it.
void closeTable() {
    kavo::GameController::reset();
    platform::ui::Window::resetAll();
    kavo::UIController::setMyInfo(nullptr);
}

// The table opened and its hand dealt, as a player finds it before the first line is said.
std::shared_ptr<kavo::TienLenView> dealtTable(std::shared_ptr<platform::ui::Window>& window) {
    auto table = tableOnScreen(window);
    drawFrame();
    arrive(dealReply());
    runPending();
    drawFrame();
    Costs settle;
    pass(3, settle);
    return table;
}

// The highest cost of a line and of a bubble's time ending, over every scene and device measured.
double highestLine = 0;
double highestEnd = 0;

void measure(platform::ui::Idiom idiom, int rounds) {
    platform::ui::Screen::setIdiom(idiom);
    const char* device = idiom == platform::ui::Idiom::Tablet ? "tablet" : "phone";
    frames = std::make_unique<Frames>();
    // First, before any other line of the process: what a table costs its first line comes
    // on top of the line's own (the phone's first round is the process's first line too).
    Costs first;
    for (int round = 0; round < rounds; ++round) {
        std::shared_ptr<platform::ui::Window> window;
        auto table = dealtTable(window);
        first.lines.push_back(said(8, lineOf(90, round)));
        pass(7, first);
        closeTable();
    }

    std::shared_ptr<platform::ui::Window> window;
    auto table = dealtTable(window);
    const int32_t everyone[] = {8, 9, 10, 7};
    Costs one, all, quick;
    for (int round = 0; round < rounds; ++round) {
        one.lines.push_back(said(8, lineOf(90, round)));
        pass(7, one);
    }
    for (int round = 0; round < rounds; ++round) {
        for (int32_t id : everyone)
            all.lines.push_back(said(id, lineOf(90, round)));
        pass(13, all);
    }
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 5; ++k) {
            quick.lines.push_back(said(9, lineOf(50, k)));
            pass(0.4, quick);
        }
        pass(16, quick);
    }
    print(device, "first line at a table", first.lines, "line");
    print(device, "first line at a table", first.timeEnds, "time end");
    print(device, "one line", one.lines, "line");
    print(device, "one line", one.timeEnds, "time end");
    print(device, "every seat at once", all.lines, "line");
    print(device, "every seat at once", all.timeEnds, "time end");
    print(device, "five quick lines", quick.lines, "line");
    print(device, "five quick lines", quick.timeEnds, "time end");
    for (const Costs* costs : {&first, &one, &all, &quick}) {
        for (const double cost : costs->lines)
            highestLine = std::max(highestLine, cost);
        for (const double cost : costs->timeEnds)
            highestEnd = std::max(highestEnd, cost);
    }
    closeTable();
    frames.reset();
}

void scene() {
    platform::ui::Screen::setIdiom(platform::ui::Idiom::Phone);
    std::shared_ptr<platform::ui::Window> window;
    auto table = tableOnScreen(window);
    const std::string right =
        "Chơi tiếp ván nữa nhé mọi người, lần này mình sẽ đánh cẩn thận hơn một chút, hứa đó nha!";
    const std::string across =
        "Ok mình cũng chơi tiếp, nhưng mà đợi mình đi lấy nước một chút rồi quay lại ngay nhé các bạn";
    arrive(chatReply(8, right));
    arrive(chatReply(9, across));
    runPending();
    for (const double at : {0.0, 3.05}) {
        if (at > 0) {
            platform::RunLoop::main().advance(at);
            runPending();
        }
        std::printf("at %.2f s:\n", at);
        for (int slot = 0; slot < 5; ++slot) {
            const auto& bubble = table->chat(slot);
            if (bubble->isHidden()) continue;
            const auto frame = bubble->frame();
            const std::string text = bubble->subviews().empty() ? "" : bubble->subviews().front()->text();
            std::printf("  bubble %d at (%.0f, %.0f) %.0f x %.0f: \"%s\"\n", slot, frame.x(), frame.y(), frame.width(),
                        frame.height(), text.c_str());
        }
        const auto waiting = table->chatPlayers();
        for (int slot = 0; slot < 5; ++slot)
            if (!waiting[size_t(slot)].empty())
                std::printf("  bubble %d waits: \"%s\"\n", slot, waiting[size_t(slot)].c_str());
    }
    closeTable();
}

} // namespace

int main(int argc, char** argv) {
    const bool showScene = argc > 1 && std::string(argv[1]) == "--scene";
    const int rounds = argc > 1 && !showScene ? std::max(1, std::atoi(argv[1])) : 20;
    platform::Bundle::main().setMainPath(std::string(KAVO_SOURCE_DIR) + "/resources");
    platform::RunLoop::main().bindToCurrentThread();
    platform::ScopedManualClock clock;
    // Each reply's log line is the reader thread's, and written out would flood the figures.
    platform::setLogSink([](const std::string&) {});
    auto& resources = kavo::Resources::getInstance();
    resources.setCurrentLanguage("vi");
    resources.loadLanguage();
    if (showScene) {
        scene();
        return 0;
    }
    measure(platform::ui::Idiom::Phone, rounds);
    measure(platform::ui::Idiom::Tablet, rounds);
    // The goal: no step costs the main thread 2 ms, a table's first line, every seat's at once
    // and the end of a bubble's time that shows the lines waiting included.
    const bool met = highestLine < 2.0 && highestEnd < 2.0;
    std::printf("every line and bubble's end under 2 ms of main thread: %s (highest line %.3f ms, end %.3f ms)\n",
                met ? "yes" : "no", highestLine, highestEnd);
    return met ? 0 : 1;
}
