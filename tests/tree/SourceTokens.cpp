/*
 * Cuts C++ text into SourceToken values in one forward pass. Reader walks the text with an index
 * and a line counter, drops whitespace, comments, line continuations and `#include` lines, and
 * hands everything else to token(), which picks word, number, literal or punctuation by the first
 * character. String and character literals come back with their escapes resolved, each character
 * paired with its own line, and raw strings keep their text as written. textOf reads a whole file
 * and linesOf splits text at newlines; neither depends on the tokenizer.
 */
#include "tests/tree/SourceTokens.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace kavo::test {
namespace {

// The cast to unsigned char keeps a byte above 127 from reaching std::isalpha as a negative value.
// Such a byte is neither a word start nor a word part, so it becomes one character of punctuation.
bool wordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool wordPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Holds only a reference to the source, so it must not outlive it. read() moves its tokens out, so
// each Reader is read once.
class Reader {
public:
    explicit Reader(const std::string& source) : s_(source) {}

    std::vector<SourceToken> read() {
        while (at_ < s_.size()) {
            const char c = s_[at_];
            // Only a newline sets lineStart_, and plain whitespace leaves it set, so an indented `
            // #include` is still seen at a line start.
            if (c == '\n') {
                ++line_, ++at_, lineStart_ = true;
            } else if (c == '\\' && peek(1) == '\n') {
                at_ += 2, ++line_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (c == '/' && peek(1) == '/') {
                // A line comment runs to the newline, which is left for the loop to count. A
                // backslash-newline carries the comment onto the next line and counts that line
                // here.
                while (at_ < s_.size() && s_[at_] != '\n')
                    at_ += s_[at_] == '\\' && peek(1) == '\n' ? (++line_, 2) : 1;
            } else if (c == '/' && peek(1) == '*') {
                const size_t end = s_.find("*/", at_ + 2);
                const size_t stop = end == std::string::npos ? s_.size() : end + 2;
                countLines(at_, stop);
                at_ = stop;
            } else if (c == '#' && lineStart_ && isInclude()) {
                while (at_ < s_.size() && s_[at_] != '\n')
                    ++at_;
            } else {
                // After any token the line no longer counts as fresh, so a later `#` on the same
                // line is read as punctuation.
                lineStart_ = false;
                token();
            }
        }
        return std::move(tokens_);
    }

private:
    // Past the end this gives '\0', which matches no quote, newline or pair, so lookahead from the
    // last character never reads out of range.
    char peek(size_t ahead) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : '\0'; }
    void countLines(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            line_ += s_[i] == '\n';
    }
    // Spaces and tabs between `#` and the word are skipped, so `#  include` also counts. compare
    // with a start equal to the size gives nonzero.
    bool isInclude() const {
        size_t i = at_ + 1;
        while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t'))
            ++i;
        return s_.compare(i, 7, "include") == 0;
    }
    void add(SourceToken::Kind kind, std::string text, int line) {
        tokens_.push_back({kind, std::move(text), line, {}});
    }

    void token() {
        const char c = s_[at_];
        if (wordStart(c)) {
            const size_t start = at_;
            while (at_ < s_.size() && wordPart(s_[at_]))
                ++at_;
            const std::string word = s_.substr(start, at_ - start);
            // A prefix counts only when a quote follows at once: `u8"x"` is a String with text
            // `x`, while `L 'a'` gives the Word `L` and then a Char.
            const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            const bool raw = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if (peek(0) == '"' && raw) return rawString();
            if (peek(0) == '"' && prefix) return string('"', SourceToken::Kind::String);
            if (peek(0) == '\'' && prefix) return string('\'', SourceToken::Kind::Char);
            return add(SourceToken::Kind::Word, word, line_);
        }
        // A number starts with a digit or with `.` followed by a digit. It runs through word
        // characters, dots, a digit separator before a word character, and a sign after e, E, p or
        // P, so `1'000`, `1.5e-3` and `0x1p+4` are each one token.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
            const size_t start = at_;
            while (at_ < s_.size()) {
                const char d = s_[at_];
                const char before = at_ > start ? s_[at_ - 1] : '\0';
                if (wordPart(d) || d == '.' || (d == '\'' && wordPart(peek(1))) ||
                    ((d == '+' || d == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P')))
                    ++at_;
                else
                    break;
            }
            return add(SourceToken::Kind::Number, s_.substr(start, at_ - start), line_);
        }
        if (c == '"') return string('"', SourceToken::Kind::String);
        if (c == '\'') return string('\'', SourceToken::Kind::Char);
        // Two-character operators are tried before single ones, so `Foo::count` reads as Word,
        // `::`, Word. Anything not listed, such as `>>`, becomes one token per character, which
        // leaves nested template closers as two `>` tokens.
        static const char* const pairs[] = {"::", "->", "++", "--", "+=", "-=", "==", "!=", "&&", "||", "<=", ">="};
        for (const char* pair : pairs)
            if (c == pair[0] && peek(1) == pair[1]) {
                add(SourceToken::Kind::Punct, pair, line_);
                at_ += 2;
                return;
            }
        // Anything else is a one-character Punct, so unknown input never stops the read.
        add(SourceToken::Kind::Punct, std::string(1, c), line_);
        ++at_;
    }

    // A literal from its opening quote at `at_`: escapes read, each character's line kept.
    void string(char quote, SourceToken::Kind kind) {
        // Every put records line_ at that moment, so a character after an escaped newline carries
        // the later line.
        SourceToken literal{kind, "", line_, {}};
        auto put = [&](char ch) {
            literal.text.push_back(ch);
            literal.lines.push_back(line_);
        };
        ++at_;
        // The literal stops at an unescaped newline without consuming it, so an unterminated
        // literal ends at its line and the main loop still counts that newline.
        while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
            if (s_[at_] != '\\') {
                put(s_[at_++]);
                continue;
            }
            const char e = peek(1);
            at_ += 2;
            switch (e) {
            case 'n':
                put('\n');
                break;
            case 't':
                put('\t');
                break;
            case 'r':
                put('\r');
                break;
            // A backslash-newline inside a literal adds no character; it only advances the line.
            case '\n':
                ++line_;
                break;
            // A hex escape's digits are skipped and the character becomes one '?', so its value is
            // not kept; octal escapes are handled the same way below.
            case 'x':
                while (at_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[at_])))
                    ++at_;
                put('?');
                break;
            default:
                if (e >= '0' && e <= '7') {
                    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '7')
                        ++at_;
                    put('?');
                } else {
                    // Any other escaped character is kept as itself, so `\"` gives `"` and `\\`
                    // gives `\`.
                    put(e);
                }
            }
        }
        // The closing quote is consumed only when it is there.
        if (at_ < s_.size() && s_[at_] == quote) ++at_;
        tokens_.push_back(std::move(literal));
    }

    // R"delimiter( ... )delimiter", from its opening quote at `at_`.
    void rawString() {
        SourceToken literal{SourceToken::Kind::String, "", line_, {}};
        const size_t open = s_.find('(', at_);
        // With no `(` anywhere after the quote, the rest of the source is swallowed and no token
        // is added.
        if (open == std::string::npos) {
            at_ = s_.size();
            return;
        }
        // The closing sequence is `)`, then the delimiter between the quote and `(`, then a quote.
        // For `R"x(a)b)x"`, close is `)x"` and the text is `a)b`.
        const std::string close = ")" + s_.substr(at_ + 1, open - at_ - 1) + "\"";
        size_t end = s_.find(close, open + 1);
        if (end == std::string::npos) end = s_.size();
        // Raw text is copied as written, with no escapes read. Each character takes the current
        // line, and line_ advances after each newline it passes.
        for (size_t i = open + 1; i < end; ++i) {
            literal.text.push_back(s_[i]);
            literal.lines.push_back(line_);
            line_ += s_[i] == '\n';
        }
        // An unterminated raw string has end at the size, and min keeps at_ from passing the end.
        at_ = std::min(s_.size(), end + close.size());
        tokens_.push_back(std::move(literal));
    }

    const std::string& s_;
    size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    std::vector<SourceToken> tokens_;
};

} // namespace

// The Reader is a temporary, so its reference to `source` lives only for this call.
std::vector<SourceToken> tokenize(const std::string& source) {
    return Reader(source).read();
}

std::string textOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    // Inserting the stream buffer copies the whole file in one step, without splitting it into
    // lines.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n'. A last line without a newline is still kept, a trailing newline
    // adds no empty line, and "\n\n" gives two empty lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kavo::test
