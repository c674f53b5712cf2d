/*
 * Gives each table test a fresh process-wide world and puts it back afterwards. SetUp first saves
 * the bundle path, data folder and system words, then sets up a new data folder, the source tree's
 * resources, a manual clock, fixed device facts, the fixture's idiom and language, and `client` as
 * the session. Only then does it launch the app on a new KavoViewController. The helpers act the
 * way a user or the server would: pushing screens, running driver scripts, tapping dialog buttons,
 * and feeding replies in through GlobalMessageHandler. Each helper then drains the main run loop,
 * so the test sees what the action posted. TearDown drains once more, resets, and restores the
 * saved values.
 */
#include "tests/table/TableTestSupport.h"

#include "app/KavoViewController.h"
#include "app/Resources.h"
#include "app/UIController.h"
#include "platform/automation/Driver.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/Device.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemWords.h"
#include "platform/ui/Window.h"
#include "portal/GlobalMessageHandler.h"
#include "portal/GlobalService.h"
#include "portal/model/KavoMessage.h"
#include "table/registry/GameController.h"
#include "tests/support/SourceDir.h"
#include "tests/support/client/KeptSheets.h"
#include "tests/support/client/ReadableScreen.h"
#include "tests/support/client/SessionStates.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace kavo::test {

namespace {

// Resources are read from the source tree, not from an installed bundle, so tests use the
// checked-in images and texts.
std::string sourceResources() {
    return sourceDir() + "/resources";
}

// Shared by SetUp and TearDown, and it leaves the phone idiom behind; SetUp then sets the
// fixture's own idiom() after calling it.
void resetViews() {
    KavoOnlineAppDelegate::getInstance().reset();
    platform::ui::OverlayStack::reset();
    platform::ui::Window::resetAll();
    platform::ui::Application::shared().reset();
    platform::ui::Responder::forgetFirstResponder();
    // A desktop test's window leaves no keyboard model behind for the next test.
    platform::ui::Keyboard::setModel(platform::ui::KeyboardModel::OnScreen);
    platform::ui::Keyboard::reset();
    platform::ui::Screen::setIdiom(platform::ui::Idiom::Phone);
}

// Leaves "vi" loaded, like resetViews' idiom; SetUp then loads language() after it, so a fixture's
// language is never overwritten.
void resetAppState() {
    UIController::setMyInfo(nullptr);
    UIController::signOutListMessage();
    UIController::setGameType(0);
    GameController::reset();
    forgetKeptSheets();
    // What a session's replies told, and the language a test spoke: each test starts as the first.
    Resources::getInstance().setListMyFriends({});
    Resources::getInstance().setListReportCategory({});
    Resources::getInstance().setCurrentLanguage("vi");
    Resources::getInstance().loadLanguage();
}

} // namespace

::testing::AssertionResult SentMessages::sentOnce(int16_t commandId, const ByteVector& body) const {
    // A command sent twice fails with "sent 2 times" even when both bodies match, and one never
    // sent fails with "sent 0 times". The body is compared only once exactly one message matches.
    std::vector<RecordedMessage> matching;
    for (const auto& message : sent()) {
        if (message.commandId == commandId) matching.push_back(message);
    }
    if (matching.size() != 1)
        return ::testing::AssertionFailure() << "command " << commandId << " sent " << matching.size() << " times";
    if (matching.front().body != body)
        return ::testing::AssertionFailure() << "command " << commandId << " carried " << toHex(matching.front().body)
                                             << ", expected " << toHex(body);
    return ::testing::AssertionSuccess();
}

namespace {

// The system's words the language load hands the platform, as the test found them: given back
// as it ends.
std::map<platform::ui::SystemWord, std::string>& wordsFound() {
    // Static, so the words SetUp takes survive until TearDown gives them back.
    static std::map<platform::ui::SystemWord, std::string> words;
    return words;
}

} // namespace

void TableTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavo-table-test-XXXXXX").string();
    // When mkdtemp fails, dataFolder_ is left unset, and TearDown then has no folder to remove.
    if (mkdtemp(pattern.data())) dataFolder_ = pattern;
    // Taken before anything is changed, so that TearDown can restore them.
    previousBundle_ = platform::Bundle::main().path();
    previousDataFolder_ = platform::chosenDataDirectory();
    wordsFound() = platform::ui::SystemWords::given();
    platform::Bundle::main().setMainPath(sourceResources());
    platform::setDataDirectory(dataFolder_);
    platform::UserDefaults::standard().reset();
    platform::RunLoop::main().reset();
    // The test's own thread becomes the main loop's thread, the one runMainThread drains from.
    platform::RunLoop::main().bindToCurrentThread();
    clock_ = std::make_unique<platform::ScopedManualClock>();
    platform::DeviceFacts facts;
    facts.model = "iPhone";
    facts.systemVersion = "6.1";
    platform::Device::setForTesting(facts);
    platform::UrlOpener::clearRecord();
    platform::UrlOpener::setBrowserLauncher([](const std::string&) { return false; });
    platform::Pasteboard::general().clear();
    resetViews();
    platform::ui::Screen::setIdiom(idiom());
    resetAppState();
    Resources::getInstance().setCurrentLanguage(language());
    Resources::getInstance().loadLanguage();
    // Set before launch, so whatever launching sends goes through `client`.
    GlobalService::getInstance().setSession(&client);
    launch();
    UIController::setInviting(true);
}

void TableTest::launch() {
    // The maker captures one controller, so every call hands back the same root.
    auto root = std::make_shared<KavoViewController>();
    auto& delegate = KavoOnlineAppDelegate::getInstance();
    delegate.setRootScreenMaker([root] { return root; });
    platform::ui::Application::shared().setDelegate(&delegate);
    platform::ui::Application::shared().launch();
    // Runs what launching posted, so the root screen is up before the test begins.
    runMainThread();
}

// Only the windows, overlays, application and delegate are rebuilt; the session, the app state and
// the language stay as the test left them.
void TableTest::relaunchAs(platform::ui::Idiom device) {
    platform::ui::Window::resetAll();
    platform::ui::OverlayStack::reset();
    platform::ui::Application::shared().reset();
    KavoOnlineAppDelegate::getInstance().reset();
    platform::ui::Screen::setIdiom(device);
    launch();
}

void TableTest::TearDown() {
    // Drained first, so work the test posted runs while its views and session still exist.
    runMainThread();
    resetViews();
    resetAppState();
    putBackSessionStates();
    GlobalService::getInstance().setSession(nullptr);
    platform::RunLoop::main().reset();
    clock_.reset();
    platform::UrlOpener::setBrowserLauncher(nullptr);
    platform::Device::resetForTesting();
    platform::UserDefaults::standard().reset();
    platform::Bundle::main().setMainPath(previousBundle_);
    platform::setDataDirectory(previousDataFolder_);
    platform::ui::SystemWords::set(wordsFound());
    std::error_code ignored;
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
}

void TableTest::push(const platform::ui::ViewControllerPtr& screen) {
    KavoOnlineAppDelegate::getInstance().navigationController()->pushViewController(screen, false);
    runMainThread();
}

platform::ui::ViewControllerPtr TableTest::top() const {
    return KavoOnlineAppDelegate::getInstance().topViewController();
}

void TableTest::drive(const std::string& script) {
    std::ostringstream log;
    platform::automation::Driver driver(&log);
    auto result = driver.run(script);
    // On failure, ASSERT_TRUE returns from drive with the driver's log attached and skips the
    // drain.
    ASSERT_TRUE(result.ok) << result.message << "\n" << log.str();
    runMainThread();
}

void TableTest::press(const std::string& title) {
    auto dialog = UIController::currentDialog();
    ASSERT_TRUE(dialog) << "no dialog on screen to press " << title;
    // Taps the first button whose title matches: a touch begins and ends at its centre, converted
    // out of the button's own coordinates.
    for (int index = 0; index < dialog->numberOfButtons(); ++index) {
        if (dialog->buttonTitleAtIndex(index) != title) continue;
        auto button = dialog->buttonAtIndex(index);
        ASSERT_TRUE(button);
        const platform::ui::Point point = button->convertPoint(button->bounds().center(), nullptr);
        auto& app = platform::ui::Application::shared();
        app.dispatchTouch(platform::ui::TouchPhase::Began, point);
        app.dispatchTouch(platform::ui::TouchPhase::Ended, point);
        runMainThread();
        return;
    }
    // Reached only when no button's title matched.
    FAIL() << "the dialog \"" << dialog->message() << "\" has no button " << title;
}

std::string TableTest::dialogText() const {
    auto dialog = UIController::currentDialog();
    return dialog ? dialog->message() : std::string();
}

void TableTest::expectReadable(const std::string& screen, const platform::ui::View* only,
                               const std::vector<std::string>& forced) {
    // The picture is written and read back in the program's temporary folder, never where the
    // program was started (the source tree, when run by hand), and goes once it is read.
    const std::string file = (std::filesystem::temp_directory_path() / screen).string();
    ASSERT_TRUE(platform::render::Renderer::writeScreenshot(file)) << screen;
    auto image = platform::ui::Image::fromFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << screen;
    EXPECT_EQ(image->width(), int(platform::ui::Screen::size().width)) << screen;
    std::vector<std::string> findings = unreadableTexts(only);
    // Drops every finding that contains any of the `forced` strings; a forced text of "Bàn"
    // removes each finding that mentions it.
    std::erase_if(findings, [&](const std::string& finding) {
        return std::any_of(forced.begin(), forced.end(), [&](auto& own) { return finding.find(own) != finding.npos; });
    });
    EXPECT_EQ(describe(findings), "") << screen;
}

void TableTest::receiveReply(int16_t command, const Bytes& body) {
    // Handled as if it came from the server, then drained so the screens react.
    Message message = body.message(command);
    GlobalMessageHandler::getInstance().onMessage(message);
    runMainThread();
}

void TableTest::receiveGift(int32_t from, int32_t item, int32_t to) {
    const auto png = platform::readFile(sourceResources() + "/images/av0.png");
    ASSERT_TRUE(png);
    // The picture comes first, carrying the item, the 16-bit byte length and the PNG itself; the
    // gift that names the same item follows it.
    receiveReply(79, Bytes().byte(4).int32(item).int16(int16_t(png->size())).raw(*png));
    receiveReply(101, Bytes().byte(7).byte(0).int32(from).int32(item).int32(to));
    platform::RunLoop::main().advance(1.05); // the flight to the seat's gift button
    runMainThread();
}

void TableTest::receiveUnreadMail() {
    auto mail = std::make_shared<KavoMessage>();
    mail->setType(4);
    mail->setTime(1);
    mail->setFromName("admin");
    mail->setMessage("Chào mừng");
    UIController::addItemsIntoListMessage({mail});
    // As a mail's arrival does: the screen on top counts it.
    if (auto screen =
            std::dynamic_pointer_cast<KavoViewController>(KavoOnlineAppDelegate::getInstance().topViewController()))
        screen->reloadMessages();
    runMainThread();
}

std::string TableTest::text(const char* key) {
    // Looked up in whichever language is loaded at the time, which is language() during a test.
    return Resources::getInstance().textWithKey(key);
}

void TableTest::runMainThread() {
    // Repeats until a pass runs nothing, so work posted by other work also runs. For example,
    // passes running 3, then 1, then 0 tasks end after the third pass.
    while (platform::RunLoop::main().runPending() > 0) {
    }
}

} // namespace kavo::test
