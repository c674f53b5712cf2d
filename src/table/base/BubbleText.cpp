#include "table/base/BubbleText.h"

#include "platform/foundation/Text.h"

#include <algorithm>

namespace kavo {

namespace {

struct Measure {
    const TextWidths& widths;
    int lines;
    double width;

    // No character is narrower than two points: the lines hold fewer characters than this,
    // so a text as long as the wire carries is never wrapped whole.
    size_t mostCharacters() const { return size_t(double(lines) * width / 2) + 1; }

    bool holds(const std::string& text) const {
        return platform::characterCount(text) <= mostCharacters() && widths.wrap(text, width).size() <= size_t(lines);
    }
};

// A text cut before `characters` characters, without the blanks and commas it would end on.
std::string beginning(const std::string& text, size_t characters) {
    std::string start = text.substr(0, platform::characterIndexToByteOffset(text, characters));
    while (!start.empty() && (start.back() == ' ' || start.back() == ',' || start.back() == '\n'))
        start.pop_back();
    return start;
}

// The longest beginning of `line` that fits with the mark.
std::string longestBeginning(const std::string& line, const Measure& measure) {
    const size_t most = std::min(platform::characterCount(line), measure.mostCharacters());
    size_t low = 0, high = most;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (measure.holds(beginning(line, middle) + BubbleText::kMore))
            low = middle;
        else
            high = middle - 1;
    }
    return beginning(line, low) + BubbleText::kMore;
}

} // namespace

BubbleText BubbleText::fit(const std::vector<std::string>& waiting, int lines, double width,
                           const platform::ui::Font& font, const EmoticonTable& emoticons) {
    return fit(waiting, lines, width, TextWidths(font, emoticons));
}

BubbleText BubbleText::fit(const std::vector<std::string>& waiting, int lines, double width, const TextWidths& widths) {
    BubbleText fitted;
    if (waiting.empty()) return fitted;
    const Measure measure{widths, lines, width};
    std::string all;
    for (const std::string& line : waiting)
        all += all.empty() ? line : ", " + line;
    const std::string& newest = waiting.back();
    fitted.newestShown = platform::characterCount(newest);
    if (measure.holds(all)) {
        fitted.text = std::move(all);
        return fitted;
    }
    // The newest whole where it fits and leaves the older lines a line, or is short; else
    // its beginning.
    const bool older = waiting.size() > 1;
    const Measure forNewest{widths, older && lines > 1 ? lines - 1 : lines, width};
    const bool whole = forNewest.holds(newest) ||
                       (platform::characterCount(newest) <= kWholeCharacters && measure.holds(newest));
    std::string last = newest;
    if (!whole) {
        last = longestBeginning(newest, forNewest);
        fitted.cut = true;
        fitted.newestShown = platform::characterCount(last) - platform::characterCount(kMore);
    }
    const auto joined = [&](size_t most) {
        std::string text;
        for (size_t i = 0; i + 1 < waiting.size(); ++i) {
            const std::string& line = waiting[i];
            const std::string piece = platform::characterCount(line) <= most ? line : beginning(line, most) + kMore;
            text += piece + ", ";
        }
        return text + last;
    };
    size_t longest = 0;
    for (size_t i = 0; i + 1 < waiting.size(); ++i)
        longest = std::max(longest, platform::characterCount(waiting[i]));
    longest = std::min(longest, measure.mostCharacters());
    // The older lines share what is left alike: the most characters each that still fit.
    size_t low = 1, high = longest;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (measure.holds(joined(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    fitted.text = joined(std::max<size_t>(low, 1));
    return fitted;
}

} // namespace kavo
