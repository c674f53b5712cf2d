/*
 * Keeps a first-in, first-out queue of gifts waiting for the server's answer, each with a price
 * and a receiver name, in one process-wide deque. Each WaitingGifts method asserts that it runs on
 * the main thread. add appends a gift, takeGiven pops the oldest price, and dropRefusedBy removes
 * the first gift whose receiver a refusal notice names. textNames does that match as a whole word,
 * case-insensitively, over UTF-32 text.
 */
#include "account/WaitingGifts.h"

#include "platform/foundation/Text.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadCheck.h"
#include "platform/runtime/WatchedStates.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace kavo {

namespace {

struct Gift {
    int32_t price;
    std::string receiver;
};

std::deque<Gift>& gifts() {
    static std::deque<Gift> waiting;
    return waiting;
}

// Main thread only, as the checks between tests are.
[[maybe_unused]] const bool kGiftsWatched = platform::WatchedStates::watch("the gifts waiting", [] {
    std::string text;
    for (const auto& gift : gifts())
        text += std::to_string(gift.price) + " to " + gift.receiver + "\n";
    return text;
});

// A letter or a digit: what a name standing inside a longer word touches.
bool partOfWord(char32_t c) {
    // ASCII letters, digits and underscore count. Beyond ASCII, only characters whose lower and
    // upper cases differ count, so caseless scripts and non-ASCII digits do not.
    if (c < 0x80) return std::isalnum(int(c)) || c == U'_';
    return platform::toLowerCharacter(c) != platform::toUpperCharacter(c);
}

} // namespace

bool textNames(const std::string& text, const std::string& name) {
    const std::u32string haystack = platform::toUtf32(platform::toLower(text));
    // The name is trimmed, and an empty name after trimming never matches.
    const std::u32string needle = platform::toUtf32(platform::toLower(platform::trimWhitespace(name)));
    if (needle.empty()) return false;
    // The search resumes at at + 1, so later and overlapping hits are tried. For example, "ann" in
    // "joanna ann" first hits at 2, where the preceding 'o' rejects it. It hits again at 7, after
    // a space and at the end of the text, which matches.
    for (size_t at = haystack.find(needle); at != std::u32string::npos; at = haystack.find(needle, at + 1)) {
        const size_t end = at + needle.size();
        const bool startsWord = at == 0 || !partOfWord(haystack[at - 1]);
        const bool endsWord = end == haystack.size() || !partOfWord(haystack[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

void WaitingGifts::add(int32_t price, std::string receiver) {
    KAVO_ASSERT_MAIN_THREAD();
    gifts().push_back({price, std::move(receiver)});
}

std::optional<int32_t> WaitingGifts::takeGiven() {
    KAVO_ASSERT_MAIN_THREAD();
    // An empty queue gives nullopt.
    if (gifts().empty()) return std::nullopt;
    // Takes the front, the earliest gift added.
    const int32_t price = gifts().front().price;
    gifts().pop_front();
    return price;
}

bool WaitingGifts::dropRefusedBy(const std::string& notice) {
    KAVO_ASSERT_MAIN_THREAD();
    auto& waiting = gifts();
    const auto refused = std::find_if(waiting.begin(), waiting.end(),
                                      [&](const Gift& gift) { return textNames(notice, gift.receiver); });
    // Only the first matching gift is removed; with no match the queue is unchanged and the result
    // is false.
    if (refused == waiting.end()) return false;
    platform::log("gift of " + std::to_string(refused->price) + " refused; it costs nothing");
    waiting.erase(refused);
    return true;
}

void WaitingGifts::forget() {
    KAVO_ASSERT_MAIN_THREAD();
    gifts().clear();
}

size_t WaitingGifts::count() {
    KAVO_ASSERT_MAIN_THREAD();
    return gifts().size();
}

} // namespace kavo
