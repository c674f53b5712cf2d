/*
 * Keeps the words the application hands in under a mutex in one watched instance, and falls back
 * to a fixed sign per word when a word was not given or was given empty. The lock is held only to
 * copy or look up; sign needs no lock.
 */
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/SystemWords.h"

#include <mutex>

namespace platform::ui {

namespace {

// The state shared by every call, reached only through kept().
struct Given {
    std::mutex mutex;
    std::map<SystemWord, std::string> words;
};

// Reports the stored words one per line, enum number then text, under the same lock as the
// accessors.
std::string told(Given& shared) {
    std::lock_guard lock(shared.mutex);
    std::string text;
    for (const auto& [word, said] : shared.words)
        text += std::to_string(int(word)) + " " + said + "\n";
    return text;
}

Given& kept() {
    // A local static: the instance is fetched once, even when first reached from several threads.
    static Given& shared = platform::watchedInstance<Given>("the system's words", told);
    return shared;
}

} // namespace

std::map<SystemWord, std::string> SystemWords::given() {
    std::lock_guard lock(kept().mutex);
    // Returns a copy made under the lock, so callers never read the map unlocked.
    return kept().words;
}

void SystemWords::set(std::map<SystemWord, std::string> words) {
    std::lock_guard lock(kept().mutex);
    kept().words = std::move(words);
}

std::string SystemWords::text(SystemWord word) {
    {
        std::lock_guard lock(kept().mutex);
        const auto found = kept().words.find(word);
        // An empty word counts as not given and falls through to the sign.
        if (found != kept().words.end() && !found->second.empty()) return found->second;
    }
    return sign(word);
}

std::string SystemWords::sign(SystemWord word) {
    switch (word) {
    case SystemWord::On:
        return "I"; // the marks of a power switch
    case SystemWord::Off:
        return "O";
    case SystemWord::Done:
        return "\u2713";
    case SystemWord::Cancel:
        return "\u2715";
    case SystemWord::Delete:
        return "\u232B";
    case SystemWord::Search:
        return "?";
    case SystemWord::Undo:
        return "\u21B6";
    case SystemWord::Edit:
        return "\u270E";
    case SystemWord::Save:
        return "\u2193";
    case SystemWord::Refresh:
        return "\u21BB";
    case SystemWord::Stop:
        return "\u25A0";
    case SystemWord::Share:
        return "\u2197";
    case SystemWord::Reply:
        return "\u21A9";
    case SystemWord::Play:
        return "\u25B6";
    case SystemWord::Pause:
        return "\u2016";
    case SystemWord::Redo:
        return "\u21B7";
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return "";
}

} // namespace platform::ui
