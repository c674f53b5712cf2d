/*
 * Caches the text widths used by wrapping chat labels, keyed by text, for one font and emoticon
 * table. wrap and wrapped repeat CustomLabel's wrapping and sizing with every measurement passed
 * through `of`, so results match the label's.
 */
#include "app/widgets/TextWidths.h"

#include "app/widgets/CustomLabel.h"

namespace kavo {

TextWidths::TextWidths(platform::ui::Font font, EmoticonTable emoticons)
    : font_(font), emoticons_(std::move(emoticons)) {}

void TextWidths::use(const platform::ui::Font& font, const EmoticonTable& emoticons) {
    // Keeps the cache when nothing changed; any change to the font or table drops every width.
    if (font == font_ && emoticons == emoticons_) return;
    font_ = font;
    emoticons_ = emoticons;
    widths_.clear();
}

double TextWidths::of(const std::string& text) const {
    if (const auto known = widths_.find(text); known != widths_.end()) return known->second;
    // On reaching the limit the whole map is cleared, not just one entry, and then refilled from
    // this text onwards.
    if (widths_.size() >= kMost) widths_.clear();
    const double width = CustomLabel::drawnWidth(text, font_, emoticons_);
    widths_.emplace(text, width);
    return width;
}

std::vector<std::string> TextWidths::wrap(const std::string& text, double width) const {
    return platform::ui::Font::wrap(text, width, [this](const std::string& piece) { return of(piece); });
}

platform::ui::Size TextWidths::wrapped(const std::string& text, double width) const {
    return CustomLabel::sizeOfLines(wrap(text, width), font_, [this](const std::string& line) { return of(line); });
}

} // namespace kavo
