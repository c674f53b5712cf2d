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
#include "platform/services/Vibration.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemWords.h"
#include "portal/GlobalService.h"
#include "portal/model/Chat.h"
#include "table/sheets/boardChat.h"
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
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
};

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
    std::string made;
    int file = -1;
    pid_t child = 0;

    const std::vector<Plant> plants = {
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
    };
    for (const Plant& plant : plants) {
        const LeftState before;
        plant.change();
        std::vector<std::string> named{plant.state}, changed = before.changed();
        named.insert(named.end(), plant.alsoNamed.begin(), plant.alsoNamed.end());
        std::sort(named.begin(), named.end());
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, named);
        EXPECT_NE(before.report().find("  " + plant.state + ":\n"), std::string::npos) << before.report();
        plant.undo();
        EXPECT_EQ(before.changed(), std::vector<std::string>{}) << "undone: " << plant.state;
    }
}

} // namespace
} // namespace kavo
