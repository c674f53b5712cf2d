// The check after each test (tests/support/main/LeftState.h) names each process-wide state a test
// changed and left: here each is changed, the check is asked, and the change is undone.
#include "tests/support/main/LeftState.h"

#include "app/Resources.h"
#include "app/UIController.h"
#include "lobby/ServerListText.h"
#include "lobby/ServerView.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemWords.h"
#include "portal/GlobalService.h"
#include "portal/model/Chat.h"
#include "sdk/socialnet/SNSettings.h"
#include "table/sheets/boardChat.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/StateWaits.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavo {
namespace {

using test::AppEnvironment;
using test::LeftState;

struct Plant {
    std::string state; // the name the check gives
    std::function<void()> change, undo;
    std::vector<std::string> alsoNamed = {}; // what the change carries with it
    bool madeByTheTest = false;              // first made by the change: compared with how it was made
};

// A state that registers as a test first makes it, as a single instance made on first use does.
std::atomic<int>& stateMadeByTheTest() {
    static std::atomic<int> made{0};
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch(
        "a state made by the test", [] { return std::to_string(made.load()); });
    return made;
}

// A thread that runs until it is told to end.
class Running {
public:
    void start() {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            woken_.wait(lock, [this] { return end_; });
        });
    }
    void end() {
        {
            std::lock_guard lock(mutex_);
            end_ = true;
        }
        woken_.notify_all();
        thread_.join();
        end_ = false;
    }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool end_ = false;
};

// Whether process `pid` has ended (waited for or not).
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.substr(close + 2, 1) == "Z";
}

// Whether process `pid` runs `program`, started: its environment is told from then on.
bool runs(pid_t pid, const std::string& program) {
    std::ifstream command("/proc/" + std::to_string(pid) + "/comm");
    std::ifstream environment("/proc/" + std::to_string(pid) + "/environ");
    std::string name;
    return std::getline(command, name) && name == program && environment.peek() != std::ifstream::traits_type::eof();
}

// Whether the check can tell what the process leaves in the system's temporary folder here
// (it needs the right to watch a whole folder).
bool systemTemporaryFolderTold() {
    for (const auto& state : platform::WatchedStates::look())
        if (state.name == "the system's temporary folder") return state.text.rfind("not watched", 0) != 0;
    return false;
}

TEST(LeftState, EachProcessWideStateChangedAndLeftIsNamed) {
    AppEnvironment environment;
    Resources& resources = Resources::getInstance();
    const std::string purchase = resources.currentPurchaseName();
    const std::string language = resources.currentLanguage();
    const auto chat = boardChat::getInstance()->historyChat();
    const std::string data = platform::chosenDataDirectory();
    const std::string folder = std::filesystem::current_path();
    const auto words = platform::ui::SystemWords::given();
    GlobalService::forgetAddress(); // made (and registered) before it is planted, and not read
    const std::string title = UIController::gameTitle();
    const auto idiom = platform::ui::Screen::idiom();
    const int buzzes = platform::Vibration::count();
    std::string made, leftInSystemFolder;
    int file = -1, server = -1;
    pid_t child = 0, grandchild = 0;
    Running running;
    const bool publishes = socialnet::SNSettings::shouldAutoPublishInstall();
    // A child that starts a grandchild (a copy of this program, or `sleep`) and then either
    // waits for it or ends at once.
    const auto startGrandchild = [&](bool childWaits, bool startsAProgram) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        child = fork();
        if (child == 0) {
            const pid_t started = fork();
            if (started == 0) {
                if (startsAProgram) execl("/bin/sleep", "sleep", "600", nullptr);
                pause();
                _exit(0);
            }
            (void)!write(ends[1], &started, sizeof started);
            int status = 0;
            if (childWaits) waitpid(started, &status, 0);
            _exit(0);
        }
        close(ends[1]);
        ASSERT_EQ(read(ends[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
        close(ends[0]);
    };
    const auto leaveGrandchild = [&](bool startsAProgram) {
        startGrandchild(false, startsAProgram);
        int status = 0;
        waitpid(child, &status, 0);
        // Named once it runs the program (a look while it starts it may find neither).
        if (startsAProgram) {
            EXPECT_TRUE(test::lookUntil([&] { return ended(grandchild) || runs(grandchild, "sleep"); }));
        }
    };
    const auto endGrandchild = [&] {
        kill(grandchild, SIGKILL);
        EXPECT_TRUE(test::lookUntil([&] { return ended(grandchild); }));
    };

    std::vector<Plant> plants = {
        {"Resources' language and names", [&] { resources.setCurrentPurchaseName("Goi Vang"); },
         [&] { resources.setCurrentPurchaseName(purchase); }},
        {"Resources' language and names",
         [&] {
             resources.setCurrentLanguage(language == "en" ? "vi" : "en");
             resources.loadLanguage();
         },
         [&] {
             resources.setCurrentLanguage(language);
             resources.loadLanguage();
             platform::ui::SystemWords::set(words);
         },
         {"the system's words"}},
        {"the board list's chat sheet", [&] { boardChat::getInstance()->setHistoryChat({std::make_shared<Chat>()}); },
         [&] { boardChat::getInstance()->setHistoryChat(chat); }},
        {"the server list's sheet",
         [] { ServerView::getInstance()->setListServers(ServerListText::parse("Thu|127.0.0.1:1")); },
         [] { ServerView::resetInstance(); }},
        {"the user defaults", [] { platform::UserDefaults::standard().setString("trong", "planted"); },
         [] {
             platform::UserDefaults::standard().removeObjectForKey("planted");
             platform::UserDefaults::standard().reset();
         }},
        {"the data folder", [&] { platform::setDataDirectory(data + "/elsewhere"); },
         [&] { platform::setDataDirectory(data); }},
        {"the run loop's timers and posted work", [] { platform::RunLoop::main().post([] {}); },
         [] { (void)platform::RunLoop::main().runPending(); }},
        {"the UI controller's state", [] { UIController::setGameTitle("Planted"); },
         [&] { UIController::setGameTitle(title); }},
        {"the portal's address", [] { GlobalService::setPORT(1); }, [] { GlobalService::forgetAddress(); }},
        {"the clock", [] { platform::Clock::setCurrent(std::make_shared<platform::ManualClock>()); },
         [] { platform::Clock::setCurrent(nullptr); }},
        {"the screen's idiom and scale",
         [&] {
             platform::ui::Screen::setIdiom(idiom == platform::ui::Idiom::Phone ? platform::ui::Idiom::Tablet
                                                                                : platform::ui::Idiom::Phone);
         },
         [&] { platform::ui::Screen::setIdiom(idiom); }},
        {"the vibrations", [] { platform::Vibration::vibrate(); },
         [&] {
             platform::Vibration::clearRecord();
             for (int i = 0; i < buzzes; ++i)
                 platform::Vibration::vibrate();
         }},
        {"the environment", [] { setenv("KAVO_PLANTED", "1", 1); }, [] { unsetenv("KAVO_PLANTED"); }},
        {"the working folder", [&] { std::filesystem::current_path(environment.data().path()); },
         [&] { std::filesystem::current_path(folder); }},
        {"the temporary folder",
         [&] {
             made = (std::filesystem::temp_directory_path() / "planted-XXXXXX").string();
             ASSERT_TRUE(mkdtemp(made.data()));
         },
         [&] { std::filesystem::remove_all(made); }},
        {"open files", [&] { file = open("/dev/null", O_RDONLY | O_CLOEXEC); }, [&] { close(file); }},
        {"child processes",
         [&] {
             child = fork();
             if (child == 0) {
                 pause();
                 _exit(0);
             }
         },
         [&] {
             kill(child, SIGKILL);
             int status = 0;
             waitpid(child, &status, 0);
         }},
        // A child that started its own: both are named.
        {"child processes", [&] { startGrandchild(true, false); },
         [&] {
             kill(grandchild, SIGKILL);
             int status = 0;
             waitpid(child, &status, 0);
         }},
        // A grandchild left running after the child that started it ended: it is no longer
        // under this program, but is named still, whether it stayed a copy of this program
        // or started one of its own.
        {"child processes", [&] { leaveGrandchild(false); }, [&] { endGrandchild(); }},
        {"child processes", [&] { leaveGrandchild(true); }, [&] { endGrandchild(); }},
        {"threads running", [&] { running.start(); }, [&] { running.end(); }},
        {"listening sockets",
         [&] {
             server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_in address{};
             address.sin_family = AF_INET;
             address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
             ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ASSERT_EQ(listen(server, 1), 0);
         },
         [&] { close(server); }},
        {"the social network's switches", [&] { socialnet::SNSettings::setShouldAutoPublishInstall(!publishes); },
         [&] { socialnet::SNSettings::setShouldAutoPublishInstall(publishes); }},
        {"a state made by the test", [] { stateMadeByTheTest() = 1; }, [] { stateMadeByTheTest() = 0; }, {}, true},
    };
    if (systemTemporaryFolderTold())
        plants.push_back({"the system's temporary folder",
                          [&] {
                              const auto own = std::filesystem::path(std::getenv("KAVO_TEST_TEMPORARY_FOLDER"));
                              leftInSystemFolder = (own.parent_path() / "planted-XXXXXX").string();
                              const int made = mkstemp(leftInSystemFolder.data());
                              ASSERT_GE(made, 0);
                              close(made);
                          },
                          [&] { std::filesystem::remove(leftInSystemFolder); }});
    for (const Plant& plant : plants) {
        const LeftState before;
        plant.change();
        std::vector<std::string> named{plant.state}, changed = before.changed();
        named.insert(named.end(), plant.alsoNamed.begin(), plant.alsoNamed.end());
        std::sort(named.begin(), named.end());
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, named);
        const std::string heading =
            "  " + plant.state + (plant.madeByTheTest ? " (made by this test, other than it was made)" : "") + ":\n";
        EXPECT_NE(before.report().find(heading), std::string::npos) << before.report();
        plant.undo();
        EXPECT_EQ(before.changed(), std::vector<std::string>{}) << "undone: " << plant.state;
    }
}

} // namespace
} // namespace kavo
