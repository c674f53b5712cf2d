/*
 * Gives each shell test its own AppEnvironment and ScopedManualClock and clears the shared view,
 * responder, overlay and mail singletons both before and after the test. SetUp creates the
 * environment and clock before any reset, and TearDown destroys them last, in reverse order.
 * launch and push each finish by running the main run loop's pending work, so the screen they set
 * up is in place when they return, and advance moves that run loop forward by a number of seconds.
 */
#include "tests/app/ShellTestSupport.h"

#include "app/MailStore.h"
#include "app/MailboxReadAhead.h"
#include "app/UIController.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/client/SessionStates.h"

namespace kavo::test {

namespace {

// Puts the idiom back to Phone as well, so a test that switched to Tablet cannot leave later tests
// on the tablet layout.
void resetViews() {
    KavoOnlineAppDelegate::getInstance().reset();
    platform::ui::OverlayStack::reset();
    platform::ui::Window::resetAll();
    platform::ui::Application::shared().reset();
    platform::ui::Responder::forgetFirstResponder();
    platform::ui::Screen::setIdiom(platform::ui::Idiom::Phone);
}

} // namespace

void ShellTest::SetUp() {
    environment_ = std::make_unique<AppEnvironment>();
    clock_ = std::make_unique<platform::ScopedManualClock>();
    resetViews();
    UIController::signOutListMessage();
    MailStore::shared().reset(); // no save timing carried over from another test
    MailboxReadAhead::shared().reset();
}

void ShellTest::TearDown() {
    resetViews();
    UIController::signOutListMessage();
    // Session states go back before the run loop is reset, and the clock and environment are
    // destroyed only after everything that may use them.
    putBackSessionStates();
    platform::RunLoop::main().reset();
    clock_.reset();
    environment_.reset();
}

void ShellTest::resetForRelaunch() {
    resetViews();
    platform::RunLoop::main().reset();
}

void ShellTest::launch(platform::ui::ViewControllerPtr root) {
    // A null root falls back to a fresh KavoViewController.
    if (!root) root = std::make_shared<KavoViewController>();
    // The lambda holds the shared pointer, so every call to the maker returns this same root
    // rather than a new one.
    delegate().setRootScreenMaker([root] { return root; });
    platform::ui::Application::shared().setDelegate(&delegate());
    platform::ui::Application::shared().launch();
    // Runs the work that launch queued, so the root screen exists before the test looks at it.
    platform::RunLoop::main().runPending();
}

void ShellTest::push(const platform::ui::ViewControllerPtr& screen) {
    delegate().navigationController()->pushViewController(screen, false);
    platform::RunLoop::main().runPending();
}

platform::ui::ViewControllerPtr ShellTest::top() const {
    return KavoOnlineAppDelegate::getInstance().topViewController();
}

void ShellTest::advance(double seconds) {
    platform::RunLoop::main().advance(seconds);
}

} // namespace kavo::test
