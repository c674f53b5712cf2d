/*
 * Helpers for the end-to-end tests that restore a stored mailbox: builders for mails and portal
 * replies, readers of what the user defaults hold, and watchers that let a test see or hold work
 * done on other threads. LogWatch puts itself in as the log sink and keeps every line with whether
 * the main thread wrote it. TextHold keeps a background thread inside the callback of a base64
 * text read until the main loop has turned a set number of times. WaitingHops counts the run
 * loop's AwaitsMain moments. ReadWatch hooks StoredMailbox, records its looks and give-backs, and
 * can hold the first look until released. MailRestoreRoad stores mailboxes, connects to the portal
 * and answers questions about the screen and the list.
 */
#include "tests/e2e/restore/MailRestoreSupport.h"

#include "app/KavoOnlineAppDelegate.h"
#include "app/MailboxReadAhead.h"
#include "app/StoredMailbox.h"
#include "app/UIController.h"
#include "lobby/GameView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WaitGate.h"
#include "portal/GlobalService.h"
#include "tests/support/Bytes.h"

#include <algorithm>
#include <chrono>

namespace kavo::test {

// Every mail comes from sender id 7 named "admin"; only the type, time and text vary.
std::shared_ptr<KavoMessage> mail(int32_t type, int64_t time, const std::string& text) {
    auto m = std::make_shared<KavoMessage>();
    m->setType(type);
    m->setTime(time);
    m->setFromID(7);
    m->setFromName("admin");
    m->setMessage(text);
    return m;
}

// Mail i is type 1 at kStoredTime - i, so a higher i is older: i = 3 gives kStoredTime - 3 and the
// text "thu 3".
std::shared_ptr<KavoMessage> storedMail(int i) {
    return mail(1, kStoredTime - i, "thu " + std::to_string(i));
}

// Mails 1 to count, newest first; a count of zero or less gives an empty list.
KavoMessageList storedMails(int count) {
    KavoMessageList mails;
    for (int i = 1; i <= count; ++i)
        mails.push_back(storedMail(i));
    return mails;
}

// Each mail is written in list order as type (int32), time (int64), sender id (int32), then sender
// name and text as UTF strings, all in one message of command 1701; an empty list gives an empty
// body.
Message mailboxReply(const KavoMessageList& mails) {
    Bytes body;
    for (const auto& m : mails)
        body.int32(m->type()).int64(m->time()).int32(m->fromID()).utf(m->fromName()).utf(m->message());
    return body.message(1701);
}

// The reply carries the player id, ClientWorld::kPlayerMoney as an int64, then an int16 3 and an
// int32 1500, as command 3.
Message signInReply(int32_t iddb) {
    return Bytes().int32(iddb).int64(ClientWorld::kPlayerMoney).int16(3).int32(1500).message(3);
}

std::vector<std::string> texts(const KavoMessageList& list) {
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->message());
    return out;
}

// Reads the archive kept under the mailbox key of this player; when unarchiveList yields nothing,
// the result is an empty vector rather than a failure.
std::vector<std::string> storedTexts(int32_t iddb) {
    const platform::Value value = platform::UserDefaults::standard().objectForKey(UIController::listMessageKey(iddb));
    return texts(KavoMessage::unarchiveList(value.dataValue()).value_or(KavoMessageList{}));
}

// Matches both a finished read and a dropped one, because readStopped's text also ends in "not
// read"; for player 5, "stored mailbox of 5: 3 mails read" matches.
std::function<bool(const std::string&)> readEnded(int32_t iddb) {
    const std::string whose = "stored mailbox of " + std::to_string(iddb) + ": ";
    return [whose](const std::string& line) {
        return line.starts_with(whose) && (line.ends_with(" mails read") || line.ends_with("not read"));
    };
}

std::string readBegins(int32_t iddb) {
    return "stored mailbox of " + std::to_string(iddb) + ": reading";
}

std::string readStopped(int32_t iddb) {
    return "stored mailbox of " + std::to_string(iddb) + ": dropped, not read";
}

// ---------------------------------------------------------------- the log

LogWatch::LogWatch() {
    // Each line is passed on to the normal log first, then kept under the mutex; waiters are woken
    // after the lock is let go.
    platform::setLogSink([this](const std::string& line) {
        platform::writeLogLine(line);
        {
            std::lock_guard lock(mutex_);
            // Whether the main thread wrote the line is taken at the moment of writing, for
            // writtenOnMainThread.
            lines_.push_back({line, platform::isMainThread()});
        }
        written_.notify_all();
    });
}

// Clearing the sink keeps later lines from reaching a watch that no longer exists.
LogWatch::~LogWatch() {
    platform::setLogSink(nullptr);
}

bool LogWatch::waitFor(const std::function<bool(const std::string&)>& wanted, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a wait for a state
    std::unique_lock lock(mutex_);
    // The predicate is checked before any wait, so a line logged before this call already counts;
    // false comes only after the whole timeout passes with no match.
    return written_.wait_for(lock, std::chrono::duration<double>(timeout), [&] {
        return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) { return wanted(line.text); });
    });
}

// Counts lines, not matches: a line holding the part twice counts once.
size_t LogWatch::count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(lines_.begin(), lines_.end(),
                                [&](const Line& line) { return line.text.find(part) != std::string::npos; }));
}

bool LogWatch::writtenOnMainThread(const std::string& part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.onMainThread && line.text.find(part) != std::string::npos;
    });
}

// ---------------------------------------------------------------- the hold

TextHold::TextHold(const platform::Value& stored) {
    // On its own thread the read enters the callback, marks the text as held, wakes the
    // constructor, then waits up to kPatience for kTurns main turns; forTurns_ records whether
    // they came. Once the read returns, givenBack_ is set.
    thread_ = std::thread([this, stored] {
        stored.readBase64Text([this](std::string_view) {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            forTurns_ =
                changed_.wait_for(lock, std::chrono::duration<double>(kPatience), [this] { return turns_ >= kTurns; });
        });
        std::lock_guard lock(mutex_);
        givenBack_ = true;
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    // The constructor returns either once the callback is entered or once the read has returned
    // without calling it; holding_ tells the two apart.
    changed_.wait(lock, [this] { return held_ || givenBack_; });
    holding_ = held_;
}

TextHold::~TextHold() {
    {
        std::lock_guard lock(mutex_);
        // Setting the turns to kTurns frees a callback still waiting, so the join does not sit
        // through the whole patience.
        turns_ = kTurns;
    }
    changed_.notify_all();
    thread_.join();
}

void TextHold::mainTurned() {
    {
        std::lock_guard lock(mutex_);
        ++turns_;
    }
    changed_.notify_all();
}

// Waits with no bound until the read has returned, then tells whether the main loop turned kTurns
// times within kPatience.
bool TextHold::givenBackForTurns() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return givenBack_; });
    return forTurns_;
}

// ---------------------------------------------------------------- the hops

WaitingHops::WaitingHops() {
    // The hook captures a copy of count_, not this, and counts only AwaitsMain moments.
    platform::RunLoop::main().setTestHook([count = count_](platform::RunLoop::TestMoment moment) {
        if (moment != platform::RunLoop::TestMoment::AwaitsMain) return;
        {
            std::lock_guard lock(count->mutex);
            ++count->hops;
        }
        count->changed.notify_all();
    });
}

// Counts every hop since the watch was made, not only those after this call; false after
// kStateWait.
bool WaitingHops::reached(int count) {
    const platform::WaitGate::Opened gate(kStateWait); // a wait for a state
    std::unique_lock lock(count_->mutex);
    return count_->changed.wait_for(lock, std::chrono::duration<double>(kStateWait),
                                    [&] { return count_->hops >= count; });
}

// ---------------------------------------------------------------- the reads

namespace {

// A bound for what never comes: far above what any load makes of a read's step.
constexpr auto kReadWait = std::chrono::seconds(30);

} // namespace

// Shared through a shared_ptr with the StoredMailbox hook, which holds its own copy.
struct ReadWatch::State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    std::vector<size_t> looks;
    std::vector<GivenBack> givenBack;
};

ReadWatch::ReadWatch(Hold hold) : state_(std::make_shared<State>()) {
    // Only kHoldFirstLook holds; any other value lets every look pass at once.
    state_->holding = hold == kHoldFirstLook;
    StoredMailbox::setTestHook([state = state_](StoredMailbox::TestMoment moment, size_t mails) {
        std::unique_lock lock(state->mutex);
        // A give-back is recorded with its mail count and thread and is never held.
        if (moment == StoredMailbox::TestMoment::GivenBack) {
            state->givenBack.push_back({mails, platform::isMainThread()});
            state->changed.notify_all();
            return;
        }
        state->looks.push_back(mails);
        state->changed.notify_all();
        // Bounded: a test that fails before it lets go does not leave the read there for good.
        if (state->looks.size() == 1) state->changed.wait_for(lock, kReadWait, [&] { return !state->holding; });
    });
}

ReadWatch::~ReadWatch() {
    // Releasing first lets a held read finish before the hook is taken away.
    release();
    StoredMailbox::setTestHook(nullptr);
}

bool ReadWatch::waitForLook() {
    const platform::WaitGate::Opened gate(kReadWait.count()); // a wait for a state
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kReadWait, [&] { return !state_->looks.empty(); });
}

// Clearing holding twice does no harm; looks after the first never wait in any case.
void ReadWatch::release() {
    {
        std::lock_guard lock(state_->mutex);
        state_->holding = false;
    }
    state_->changed.notify_all();
}

std::vector<size_t> ReadWatch::looks() const {
    std::lock_guard lock(state_->mutex);
    return state_->looks;
}

bool ReadWatch::waitForGivenBack() {
    const platform::WaitGate::Opened gate(kReadWait.count()); // a wait for a state
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kReadWait, [&] { return !state_->givenBack.empty(); });
}

std::vector<ReadWatch::GivenBack> ReadWatch::givenBack() const {
    std::lock_guard lock(state_->mutex);
    return state_->givenBack;
}

// ---------------------------------------------------------------- the fixture

void MailRestoreRoad::storeInFile(int32_t iddb, const KavoMessageList& mailbox, const KavoMessageList& read,
                                  bool remembered) {
    auto& defaults = platform::UserDefaults::standard();
    // The mailbox archive always replaces what is under the player's key; an empty read list
    // writes nothing under readMailKey.
    defaults.setData(KavoMessage::archiveList(mailbox), UIController::listMessageKey(iddb));
    if (!read.empty()) defaults.setData(KavoMessage::archiveList(read), UIController::readMailKey(iddb));
    // Remembering stores the name "an" and the player id under the keys the read-ahead looks for.
    if (remembered) {
        defaults.setString("an", "KAVO_LOGIN_USERNAME_SUCCESS");
        defaults.setInt(iddb, MailboxReadAhead::kPlayerIdKey);
    }
    // The values are flushed before the defaults are reset.
    defaults.flush();
    defaults.reset();
}

::testing::AssertionResult MailRestoreRoad::connect() {
    // The count is taken before connecting, so only a connection newer than this call is waited
    // for.
    const int connections = portal().connectionCount();
    GlobalService::getInstance().connect();
    if (!portal().waitForConnections(connections + 1, kStateWait))
        return ::testing::AssertionFailure() << "no connection";
    return ::testing::AssertionSuccess();
}

bool MailRestoreRoad::runUntil(const std::function<bool()>& done, double timeout) {
    return platform::RunLoop::main().runUntil(done, timeout);
}

bool MailRestoreRoad::gridOnTop() {
    // True only when the top view controller is a GameView.
    return bool(std::dynamic_pointer_cast<GameView>(KavoOnlineAppDelegate::getInstance().topViewController()));
}

bool MailRestoreRoad::listed(const std::string& text) {
    const auto list = UIController::listMessage();
    // Needs an exact match with a mail's text, not a part of it.
    return std::any_of(list.begin(), list.end(), [&](const auto& m) { return m->message() == text; });
}

std::optional<int32_t> MailRestoreRoad::owner() {
    return UIController::listMessageOwner();
}

bool MailRestoreRoad::portalGot(int16_t command) {
    return portal().waitFor(command, kStateWait).has_value();
}

} // namespace kavo::test
