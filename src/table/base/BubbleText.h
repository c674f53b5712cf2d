// What a table's bubble holds of the lines waiting for it.
#pragma once

#include "app/widgets/EmoticonText.h"
#include "app/widgets/TextWidths.h"
#include "platform/ui/Font.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kavo {

struct BubbleText {
    // The mark a bubble ends a line with when it shows only the line's beginning.
    static constexpr const char* kMore = "…";
    // A line this long or shorter always shows whole when it is the newest.
    static constexpr size_t kWholeCharacters = 50;

    // What the bubble shows.
    std::string text;
    // Only the beginning of the newest line shows, marked.
    bool cut = false;
    // How many characters of the newest line show.
    size_t newestShown = 0;

    // Every line of `waiting` (a seat's lines, in the order said), joined by ", ", as
    // `lines` lines of `width` points hold them: all whole where they fit; else the newest
    // whole (where it is short or leaves the older lines a line; else its longest beginning
    // that does) and each older one cut to the same number of characters with the mark,
    // as many as fit and never less than its first. So a line waits at most one bubble's
    // time, however fast they come; the chat history keeps each whole. Where even the first
    // characters do not fit, the text runs onto more lines. It is measured as the bubble's
    // label draws it (emoticon codes of `emoticons` as their pictures).
    static BubbleText fit(const std::vector<std::string>& waiting, int lines, double width,
                          const platform::ui::Font& font, const EmoticonTable& emoticons);
    // The same, measured by `widths` (which remembers what it measured).
    static BubbleText fit(const std::vector<std::string>& waiting, int lines, double width, const TextWidths& widths);
};

} // namespace kavo
