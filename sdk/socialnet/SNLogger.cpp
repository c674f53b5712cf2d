/*
 * Builds log entries for named logging behaviors: a logger is active only if its behavior was on
 * when it was made, collects text, and emitToNSLog masks registered strings, caps the entry's
 * length in characters, writes it and clears it. Class-wide state sits behind one mutex: a serial
 * counter for active loggers, the ordered mask table, and start times by tag. registerCurrentTime
 * and singleShotLogEntryTimestamp pair up through that tag to log elapsed milliseconds.
 * registerAccessTokensIn walks parsed values to register every access_token it finds as a mask.
 */
#include "sdk/socialnet/SNLogger.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "sdk/socialnet/SNSettings.h"
#include "sdk/socialnet/SNUtility.h"
#include "sdk/socialnet/json/SNArray.h"
#include "sdk/socialnet/json/SNDictionary.h"
#include "sdk/socialnet/json/SNJSON.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace socialnet {

namespace {

struct ClassState {
    std::mutex mutex;
    // Each active logger takes the next value; resetClassStateForTesting sets it back.
    uint32_t serialCounter = SNLogger::kFirstSerialNumber;
    // In registration order, which is the order the masks are applied in.
    std::vector<std::pair<std::string, std::string>> replacements;
    // Tag to start time in milliseconds; registering a tag again overwrites its time, and logging
    // its timestamp erases the entry.
    std::map<uint64_t, uint32_t> startTimes;
};

ClassState& classState() {
    static ClassState shared;
    // The serial numbers only name the log's entries; what masks a text and what is timed are told.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the social network's log", [] {
        std::lock_guard lock(shared.mutex);
        std::string text = std::to_string(shared.startTimes.size()) + " timed\nmasks";
        for (const auto& [replace, with] : shared.replacements)
            text += " " + replace + "=" + with;
        return text;
    });
    return shared;
}

// Two passes: a copy of the list measures the length, since a va_list is used up by a call, then
// the buffer holds length + 1 bytes for the terminator, which the resize drops. For "%d" with 42
// the length is 2, the buffer 3, the result "42". A length of 0 or an error gives an empty string.
std::string formatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(length));
    return text;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// matched again: "a" to "aa" in "a" gives "aa" and stops. An empty pattern is skipped since it
// would match everywhere.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Depth is capped at 32 to bound recursion. Every dictionary value and array item is visited; a
// string starting with '{' or '[' is parsed as JSON and walked too, so tokens inside embedded JSON
// text are also masked.
void registerTokens(const SNValue& value, int depth) {
    if (depth > 32) return;
    if (value.isDictionary()) {
        auto& dictionary = value.dictionary();
        for (auto& key : dictionary->keys()) {
            SNValue item = dictionary->objectForKey(key);
            if (key.isString() && key.string() == "access_token" && item.isString() && !item.string().empty())
                SNLogger::registerStringToReplace(item.string(), std::string("ACCESS_TOKEN_REMOVED"));
            registerTokens(item, depth + 1);
        }
    } else if (value.isArray()) {
        for (auto& item : value.array()->allObjects())
            registerTokens(item, depth + 1);
    } else if (value.isString() && !value.string().empty() &&
               (value.string().front() == '{' || value.string().front() == '[')) {
        SNJSON json;
        if (auto inner = json.objectWithString(std::string_view(value.string()))) registerTokens(*inner, depth + 1);
    }
}

} // namespace

void SNLogger::registerAccessTokensIn(const SNValue& value) {
    // With access-token logging on, tokens are meant to stay visible, so none are registered.
    if (SNSettings::isLoggingBehaviorOn(SNLoggingBehaviorAccessTokens)) return;
    registerTokens(value, 0);
}

SNLogger::SNLogger(std::string loggingBehavior)
    : isActive_(SNSettings::isLoggingBehaviorOn(loggingBehavior)), loggingBehavior_(std::move(loggingBehavior)) {
    if (isActive_) loggerSerialNumber_ = newSerialNumber();
}

std::optional<std::string> SNLogger::contents() const {
    // Empty optional for an inactive logger, so callers can tell it from an active one with no
    // text yet.
    if (!isActive_) return std::nullopt;
    return internalContents_;
}

void SNLogger::setContents(const std::string& text) {
    if (isActive_) internalContents_ = text;
}

void SNLogger::appendString(const std::string& text) {
    if (isActive_) internalContents_ += text;
}

void SNLogger::appendFormat(const char* format, ...) {
    if (!isActive_) return;
    va_list args;
    va_start(args, format);
    internalContents_ += formatV(format, args);
    va_end(args);
}

void SNLogger::appendKey(const std::string& key, const std::string& value) {
    // Empty values add nothing; others add a line "  key:\tvalue".
    if (isActive_ && !value.empty()) internalContents_ += "  " + key + ":\t" + value + "\n";
}

void SNLogger::emitToNSLog() {
    if (!isActive_) return;
    // Masks are applied to a copy in registration order, so a later mask sees text already changed
    // by earlier ones.
    std::string entry = internalContents_;
    {
        std::lock_guard lock(classState().mutex);
        for (auto& [from, to] : classState().replacements)
            replaceAll(entry, from, to);
    }
    // Characters, not bytes: an entry is never cut inside a UTF-8 sequence.
    size_t characters = 0;
    size_t cut = entry.size();
    for (size_t i = 0; i < entry.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted. With a limit
        // of 2, "héllo" is cut at byte 3 and gives "hé".
        if ((static_cast<unsigned char>(entry[i]) & 0xC0) == 0x80) continue;
        if (characters == kMaxEntryLength) {
            cut = i;
            break;
        }
        ++characters;
    }
    if (cut == entry.size())
        platform::log("SNSDKLog: " + entry);
    else
        platform::log("SNSDKLog: TRUNCATED: " + entry.substr(0, cut));
    // Cleared after each emit so the logger can collect a new entry.
    internalContents_.clear();
}

uint32_t SNLogger::newSerialNumber() {
    std::lock_guard lock(classState().mutex);
    return classState().serialCounter++;
}

void SNLogger::singleShotLogEntry(const std::string& behavior, const std::string& logEntry) {
    // Checked first so no logger is built when the behavior is off.
    if (!SNSettings::isLoggingBehaviorOn(behavior)) return;
    SNLogger logger(behavior);
    logger.appendString(logEntry);
    logger.emitToNSLog();
}

void SNLogger::singleShotLogEntryFormat(const std::string& behavior, const char* format, ...) {
    if (!SNSettings::isLoggingBehaviorOn(behavior)) return;
    va_list args;
    va_start(args, format);
    std::string entry = formatV(format, args);
    va_end(args);
    singleShotLogEntry(behavior, entry);
}

void SNLogger::registerCurrentTime(const std::string& behavior, uint64_t tag) {
    if (!SNSettings::isLoggingBehaviorOn(behavior)) return;
    bool tooMany;
    {
        std::lock_guard lock(classState().mutex);
        // Measured before the insert, so the warning starts once kOutstandingTagWarning tags are
        // already outstanding; it is logged outside the lock.
        tooMany = classState().startTimes.size() >= kOutstandingTagWarning;
        classState().startTimes[tag] = SNUtility::currentTimeInMilliseconds();
    }
    if (tooMany)
        platform::log("SNConditionalLog: Unexpectedly large number of outstanding perf logging start times, "
                      "something is likely wrong.");
}

void SNLogger::singleShotLogEntryTimestamp(const std::string& behavior, uint64_t tag, const char* format, ...) {
    if (!SNSettings::isLoggingBehaviorOn(behavior)) return;
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    uint32_t start;
    {
        std::lock_guard lock(classState().mutex);
        auto found = classState().startTimes.find(tag);
        // Without a registered start the entry is dropped, formatted text included.
        if (found == classState().startTimes.end()) return;
        start = found->second;
        classState().startTimes.erase(found);
    }
    // For a start of 1000 and a current time of 1250 the entry ends "250 msec".
    uint32_t elapsed = SNUtility::currentTimeInMilliseconds() - start;
    singleShotLogEntry(behavior, text + std::to_string(elapsed) + " msec");
}

void SNLogger::registerStringToReplace(const std::string& text, std::optional<std::string> replacement) {
    auto behaviors = SNSettings::loggingBehavior();
    // When no logging behavior is set at all nothing is registered or removed.
    if (!behaviors || behaviors->empty()) return;
    std::lock_guard lock(classState().mutex);
    auto& table = classState().replacements;
    // A known text keeps its place in the order: a replacement updates it and an empty optional
    // removes it. An unknown text is appended only when a replacement is given.
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->first != text) continue;
        if (replacement)
            it->second = *replacement;
        else
            table.erase(it);
        return;
    }
    if (replacement) table.emplace_back(text, *replacement);
}

void SNLogger::resetClassStateForTesting() {
    std::lock_guard lock(classState().mutex);
    classState().serialCounter = kFirstSerialNumber;
    classState().replacements.clear();
    classState().startTimes.clear();
}

} // namespace socialnet
