/*
 * Stateless helpers for the social network SDK. They parse and percent-encode URL query text,
 * derive millisecond timestamps and random intervals, pick graph objects out of arrays, and center
 * a view on a table's middle row. They also find the SDK's resource bundle and read localized
 * strings from it. The only shared state is the lazily found bundle path and the guarded random
 * generator; every other function depends only on its arguments.
 */
#include "sdk/socialnet/SNUtility.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "sdk/socialnet/SNGraphObject.h"
#include "sdk/socialnet/json/SNArray.h"
#include "sdk/socialnet/json/SNDictionary.h"
#include "sdk/socialnet/json/SNUtf8.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace socialnet {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool passesUnescaped(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

// Splits on '&', then on the first '=' of each piece, and decodes both halves. "a=1&b" gives a→"1"
// and b→"" (a piece with no '=' gets an empty value).
SNDictionaryPtr SNUtility::dictionaryByParsingURLQueryPart(std::string_view query) {
    auto result = SNDictionary::make();
    size_t start = 0;
    // The `<=` lets the last piece, which runs to the end of the text, be read. An empty query or
    // a trailing '&' then yields one empty piece, which is skipped, and start passes the end.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string_view::npos) amp = query.size();
        std::string_view piece = query.substr(start, amp - start);
        start = amp + 1;
        // Empty pieces, as in "a=1&&b=2", add nothing.
        if (piece.empty()) continue;
        size_t eq = piece.find('=');
        std::string_view name = eq == std::string_view::npos ? piece : piece.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        auto decodedName = stringByURLDecodingString(name);
        auto decodedValue = stringByURLDecodingString(value);
        // A pair whose name or value fails to decode (a bad escape or invalid UTF-8) is dropped
        // silently; the other pairs still go in. setObject takes the value first and the key
        // second.
        if (decodedName && decodedValue) result->setObject(SNValue(*decodedValue), SNValue(*decodedName));
    }
    return result;
}

// Decodes form-style text: '+' becomes a space and "%XX" becomes one byte. "a%20b+c" gives "a b
// c". Returns nullopt on a bad escape or when the decoded bytes are not valid UTF-8.
std::optional<std::string> SNUtility::stringByURLDecodingString(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            bytes.push_back(' ');
        } else if (c == '%') {
            // The escape needs both hex digits before the end. In "%4" or a trailing "%", the
            // indices are past the end, so the escape counts as bad.
            int hi = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes.push_back(char(hi * 16 + lo));
            i += 2;
        } else {
            bytes.push_back(c);
        }
    }
    if (!isValidUtf8(bytes)) return std::nullopt;
    return bytes;
}

// Percent-encodes every byte except letters, digits and "-._~", using uppercase hex. A space
// becomes "%20" and '+' becomes "%2B". Each byte of a multi-byte UTF-8 character is escaped on its
// own, so the output is at most three times the input, as reserved.
std::string SNUtility::stringByURLEncodingString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (passesUnescaped(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

// Truncates microseconds to whole milliseconds and reduces the sum modulo 2^32, so the value wraps
// around. Example: 5 s and 250999 µs give 5000 + 250 = 5250.
uint32_t SNUtility::millisecondsFromWallClock(int64_t seconds, int64_t microseconds) {
    return uint32_t(uint64_t(seconds) * 1000u + uint64_t(microseconds / 1000));
}

uint32_t SNUtility::currentTimeInMilliseconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since - seconds);
    return millisecondsFromWallClock(seconds.count(), micros.count());
}

// Maps r linearly from the full uint32 range onto [minValue, maxValue]: r = 0 gives minValue and r
// = 4294967295 gives maxValue. With min 1, max 3 and r = 2147483648, the result is about 2.0.
double SNUtility::randomTimeIntervalFor(double minValue, double maxValue, uint32_t r) {
    return minValue + (maxValue - minValue) * double(r) / 4294967295.0;
}

double SNUtility::randomTimeInterval(double minValue, double maxValue) {
    static std::mutex mutex; // not watched: a lock, free between tests
    // not watched: a source of random draws, none of which a test can ask for again
    static std::mt19937 generator{std::random_device{}()};
    // The generator is shared by all callers, so each draw happens under the lock.
    std::lock_guard lock(mutex);
    return randomTimeIntervalFor(minValue, maxValue, uint32_t(generator()));
}

// Returns the first element whose dictionary has the same graph-object id as sameIdAs. A null
// array or no match gives an empty SNValue.
SNValue SNUtility::graphObjectInArray(const SNArrayPtr& array, const SNDictionaryPtr& sameIdAs) {
    if (!array) return {};
    for (auto& element : array->allObjects())
        if (SNGraphObject::isGraphObjectID(element.dictionary(), sameIdAs)) return element;
    return {};
}

// A dictionary with a string "id" yields that id. Anything else, including a dictionary with a
// non-string id, falls back to the value's description.
std::string SNUtility::stringSNIDFromObject(const SNValue& object) {
    if (object.isDictionary()) {
        auto id = object.dictionary()->objectForKey("id");
        if (id.isString()) return id.string();
    }
    return object.description();
}

void SNUtility::centerView(platform::ui::View* view, platform::ui::TableView* tableView) {
    if (!view) return;
    platform::ui::Rect bounds = tableView ? tableView->bounds() : platform::ui::Rect{};
    double rowHeight = tableView ? tableView->rowHeight() : 0;
    // A table without row height (or no table) has no middle row.
    long rows = rowHeight > 0 ? long(std::floor(bounds.size.height / rowHeight)) / 2 : 0;
    // Example: height 460 and row height 44 give floor(10.45) = 10 rows; 10 / 2 = 5, so y = 44 × 5
    // + 22 = 242, the center of row 5. x is the table's horizontal middle.
    platform::ui::Point middle{bounds.origin.x + bounds.size.width / 2, rowHeight * double(rows) + rowHeight * 0.5};
    // A view outside any hierarchy cannot take converted coordinates; it is put at the origin
    // instead.
    if (!view->superview()) {
        view->setCenter({0, 0});
        return;
    }
    // The middle point is in the table's own coordinates, so it is converted into the superview's
    // coordinates before it is used as the view's center.
    view->setCenter(tableView ? tableView->convertPoint(middle, view->superview()) : middle);
}

std::optional<std::string> SNUtility::socialnetSDKBundle() {
    static std::once_flag once; // not watched: a once flag
    static std::optional<std::string> bundle; // not watched: read once from the bundle
    // The lookup runs once per process. An empty path leaves the bundle as nullopt, so later
    // localized lookups return their default text.
    std::call_once(once, [] {
        std::string path = platform::Bundle::main().pathForResource("SocialNetSDKResources", "bundle");
        if (!path.empty()) bundle = path;
    });
    return bundle;
}

std::string SNUtility::localizedStringForKey(const std::string& key, const std::string& defaultText) {
    return localizedStringForKey(key, defaultText, socialnetSDKBundle());
}

std::string SNUtility::localizedStringForKey(const std::string& key, const std::string& defaultText,
                                             const std::optional<std::string>& bundle) {
    if (!bundle) return defaultText;
    // The property list is read from disk on every call; nothing is cached. A missing key or a
    // non-string entry gives the default text.
    auto table = platform::PropertyList::readFile(*bundle + "/Localizable.plist");
    auto& text = table.get(key);
    return text.isString() ? text.stringValue() : defaultText;
}

} // namespace socialnet
