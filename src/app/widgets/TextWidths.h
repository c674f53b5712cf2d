// The widths a wrapping chat label draws texts at, each text measured once.
#pragma once

#include "app/widgets/EmoticonText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kavo {

// Wrapping a text measures each of its lines again with every word added, and laying a bubble
// out wraps the same words for each way of holding them it tries and again each time its turn
// comes: measuring (shaping every glyph) is what that costs, so each text is measured once and
// remembered. Measures as `CustomLabel::drawnWidth` and wraps as `CustomLabel::wrapLines`, to
// the point. Main thread only (one owner).
class TextWidths {
public:
    TextWidths() = default;
    TextWidths(platform::ui::Font font, EmoticonTable emoticons);

    // Measures for `font` and `emoticons` from now on (what it remembered goes if they differ).
    void use(const platform::ui::Font& font, const EmoticonTable& emoticons);

    double of(const std::string& text) const;
    std::vector<std::string> wrap(const std::string& text, double width) const;
    // What a wrapping label's `sizeThatFits` gives for `text` within `width`.
    platform::ui::Size wrapped(const std::string& text, double width) const;

private:
    // The texts remembered at most: a long line's bubble measures a few hundred.
    static constexpr size_t kMost = 4096;

    platform::ui::Font font_;
    EmoticonTable emoticons_;
    mutable std::unordered_map<std::string, double> widths_;
};

} // namespace kavo
