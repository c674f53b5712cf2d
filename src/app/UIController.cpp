/*
 * Keeps app-wide UI state for a singleton whose instance holds no fields. The signed-in player,
 * the titles, the switches and the mail button live in one SharedState, made on first use and
 * reached through state(). The strings and the player pointer are read and written under the
 * state's mutex. The switches are atomics used without it, and the mail button is for the main
 * thread only. Mailbox calls pass straight to MailStore, a stored mailbox is taken from
 * MailboxReadAhead, and the remaining calls wrap sound, fixed screen sizes and dialog lookups.
 */
#include "app/UIController.h"

#include "app/CustomAlertView.h"
#include "app/MailStore.h"
#include "app/MailboxReadAhead.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadCheck.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/SystemSound.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace kavo {

namespace {

// One instance for the process. The mutex guards the player and the two strings. The atomics are
// loaded and stored without it, so a reader of a switch never waits on a string copy.
struct SharedState {
    std::mutex mutex;
    // Starts as a default Player, and setMyInfo puts a default back in place of null, so myInfo()
    // returns a non-null player.
    std::shared_ptr<Player> myInfo = std::make_shared<Player>();
    std::string gameTitle;
    std::string serverInfo;

    std::atomic<int8_t> gameType{0};
    std::atomic<bool> rung{false};
    std::atomic<bool> inviting{false};
    std::atomic<bool> sound{false};

    // Main thread only.
    std::shared_ptr<platform::ui::Button> btnAlertMessage;
};

// The signed-in player, the titles and the switches, told between tests.
std::string told(SharedState& shared) {
    // Holds the lock for the whole text, so the player and both strings are read together. The
    // switches are loaded separately and may change meanwhile.
    std::lock_guard lock(shared.mutex);
    const auto& me = shared.myInfo;
    return "player " +
           (me ? std::to_string(me->IDDB()) + " " + me->name() + " " + std::to_string(me->money()) : "none") +
           "\ngame title " + shared.gameTitle + "\nserver " + shared.serverInfo + "\ngame type " +
           std::to_string(shared.gameType.load()) + "\nrung " + std::to_string(shared.rung.load()) + " inviting " +
           std::to_string(shared.inviting.load()) + " sound " + std::to_string(shared.sound.load()) + "\nmail button " +
           (shared.btnAlertMessage ? "set" : "none");
}

SharedState& state() {
    // Made on the first call and kept by reference. Function-local static initialization runs once
    // even when several threads call first, and told gives the text shown for it among the watched
    // states.
    static SharedState& shared = platform::watchedInstance<SharedState>("the UI controller's state", told);
    return shared;
}

} // namespace

UIController& UIController::getInstance() {
    static UIController instance; // not watched: it holds no fields; what it keeps is the state above
    return instance;
}

// Copies the shared pointer under the lock; the Player it points to is shared with the state, not
// copied.
std::shared_ptr<Player> UIController::myInfo() {
    std::lock_guard lock(state().mutex);
    return state().myInfo;
}

void UIController::setMyInfo(std::shared_ptr<Player> player) {
    std::lock_guard lock(state().mutex);
    // A null argument is replaced by a fresh default Player rather than stored.
    state().myInfo = player ? std::move(player) : std::make_shared<Player>();
}

std::string UIController::gameTitle() {
    std::lock_guard lock(state().mutex);
    return state().gameTitle;
}

void UIController::setGameTitle(std::string title) {
    std::lock_guard lock(state().mutex);
    state().gameTitle = std::move(title);
}

std::string UIController::serverInfo() {
    std::lock_guard lock(state().mutex);
    return state().serverInfo;
}

void UIController::setServerInfo(std::string info) {
    std::lock_guard lock(state().mutex);
    state().serverInfo = std::move(info);
}

void UIController::showNotice(const std::string& text) {
    startOKDlg(text);
}

void UIController::postNotice(std::string text) {
    // The text is moved into the closure so that it outlives the caller, and showNotice then runs
    // on the main thread, so this may be called from any thread.
    platform::runOnMainThread([text = std::move(text)] { showNotice(text); });
}

// Returns 1 when any visible alert is a CustomAlertView whose action code is kActionInvitation,
// and 0 otherwise; other kinds of dialog are not told apart.
int UIController::kindOfDialog() {
    KAVO_ASSERT_MAIN_THREAD();
    for (const auto& alert : platform::ui::AlertView::visibleAlerts()) {
        const auto dialog = std::dynamic_pointer_cast<CustomAlertView>(alert);
        if (dialog && dialog->action().code == kActionInvitation) return 1;
    }
    return 0;
}

// The switches are plain atomic loads and stores that need no lock, each with the default
// sequentially consistent ordering.
int8_t UIController::gameType() {
    return state().gameType.load();
}
void UIController::setGameType(int8_t type) {
    state().gameType.store(type);
}

bool UIController::rung() {
    return state().rung.load();
}
void UIController::setRung(bool on) {
    state().rung.store(on);
}
bool UIController::inviting() {
    return state().inviting.load();
}
void UIController::setInviting(bool on) {
    state().inviting.store(on);
}
bool UIController::sound() {
    return state().sound.load();
}
void UIController::setSound(bool on) {
    state().sound.store(on);
}

void UIController::playMusicBackground() {
    // With sound off nothing is registered or played, so registration waits for the first call
    // made with sound on.
    if (!sound()) return;
    // Registered once: the track's id lives as long as the process.
    static const platform::SoundId track = [] {
        const std::string path = platform::Bundle::main().pathForResource(std::string("sounds/") + kMusicFile, "");
        if (path.empty()) platform::log("no background music " + std::string(kMusicFile));
        // A missing resource gives id 0 and is logged once by the static's single initialization;
        // every later call then plays nothing.
        return path.empty() ? platform::SoundId(0) : platform::SystemSound::registerSound(path);
    }();
    if (track != 0) platform::SystemSound::playLooping(track);
}

void UIController::stopMusicBackgrond() {
    platform::SystemSound::stopLooping();
}

// Fixed sizes by device kind, not read from the screen: 1024 by 768 on a tablet, 480 by 320
// otherwise.
int UIController::screenWidth() {
    return platform::ui::Screen::isTablet() ? 1024 : 480;
}
int UIController::screenHeight() {
    return platform::ui::Screen::isTablet() ? 768 : 320;
}

KavoMessageList UIController::listMessage() {
    return MailStore::shared().list();
}

size_t UIController::listMessageCount() {
    return MailStore::shared().count();
}

void UIController::setListMessage(KavoMessageList messages) {
    MailStore::shared().replace(messages);
}

bool UIController::addItemIntoListMessage(std::shared_ptr<KavoMessage> message) {
    if (!message) return false;
    // A null message is refused before the store is called. Otherwise the message is wrapped in a
    // one-item list, and the result is true only when addToFront gives back a non-empty list.
    return !MailStore::shared().addToFront({std::move(message)}).empty();
}

KavoMessageList UIController::addItemsIntoListMessage(const KavoMessageList& messages) {
    return MailStore::shared().addToFront(messages);
}

void UIController::removeItemIntoListMessage(const std::shared_ptr<KavoMessage>& message) {
    if (message) MailStore::shared().removeMessages({message});
}

void UIController::removeItemsIntoListMessage(const KavoMessageList& messages) {
    MailStore::shared().removeMessages(messages);
}

void UIController::removeAllAddFriendMessagesIntoListMessage() {
    MailStore::shared().removeFriendRequests();
}

void UIController::markItemsReadIntoListMessage(const KavoMessageList& messages) {
    MailStore::shared().markRead(messages);
}

KavoMessageList UIController::listMessageWithFilter(int32_t type) {
    return MailStore::shared().withType(type);
}

// The mailbox for owner iddb is taken from the read-ahead rather than read here.
StoredMailbox UIController::readListMessage(int32_t iddb) {
    return MailboxReadAhead::shared().take(iddb);
}

bool UIController::isCurrentListMessage(const StoredMailbox& stored) {
    return MailStore::shared().isCurrent(stored);
}

bool UIController::restoreListMessage(StoredMailbox& stored) {
    return MailStore::shared().restore(stored);
}

// Inside this overload the named rvalue is an lvalue, so it calls the same restore as the other
// overload. It lets a temporary, such as readListMessage's result, be passed directly.
bool UIController::restoreListMessage(StoredMailbox&& stored) {
    return MailStore::shared().restore(stored);
}

void UIController::markAllListMessageSeen() {
    MailStore::shared().markAllSeen();
}

void UIController::signOutListMessage() {
    MailStore::shared().signOut();
}

bool UIController::flushListMessage() {
    return MailStore::shared().flush();
}

// Read without the mutex, so this getter and setBtnAlertMessage belong on the main thread.
std::shared_ptr<platform::ui::Button> UIController::btnAlertMessage() {
    return state().btnAlertMessage;
}

void UIController::setBtnAlertMessage(std::shared_ptr<platform::ui::Button> button) {
    state().btnAlertMessage = std::move(button);
}

std::optional<int32_t> UIController::listMessageOwner() {
    return MailStore::shared().owner();
}

// Per-owner keys: iddb 42 gives "SAVED_OLD_MESSAGE_OF_42", and readMailKey gives
// "READ_MESSAGE_OF_42" for the same owner.
std::string UIController::listMessageKey(int32_t iddb) {
    return "SAVED_OLD_MESSAGE_OF_" + std::to_string(iddb);
}

std::string UIController::readMailKey(int32_t iddb) {
    return "READ_MESSAGE_OF_" + std::to_string(iddb);
}

} // namespace kavo
