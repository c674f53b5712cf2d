/*
 * Holds one dynamically typed value (null, bool, integer, real, string, bytes, date, array or
 * dictionary) in a variant and converts between kinds on read: numeric reads parse strings
 * leniently and clamp out-of-range reals, and string reads format numbers and dates. Byte data can
 * instead live in a shared LazyBytes built from Base64 text, ready bytes or a maker function;
 * copies of the Value share it, and the first read of the bytes decodes or makes them once under
 * its mutex. A writer may stream the Base64 text through readBase64Text while a decode waits for
 * it to be given back, and a test hook runs when such a decode waits. Dictionaries are key/value
 * pairs kept in insertion order and searched linearly.
 */
#include "platform/foundation/Value.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/DateFormat.h"
#include "platform/runtime/WatchedStates.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// Allocated once and never destroyed, so the reference that get and at return for a missing key or
// index stays valid even during static destruction.
const Value& nullValue() {
    static const Value* const v = new Value();
    return *v;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Truncates toward zero and saturates at the type's bounds, with NaN giving 0; for int, 3e9 gives
// 2147483647 and -2.7 gives -2.
template <typename Int> Int clampReal(double v) {
    if (std::isnan(v)) return 0;
    // The bounds are compared as doubles; the upper bound of int64 is not exact in
    // a double, so anything at or past 2^63 saturates.
    constexpr double lo = double(std::numeric_limits<Int>::min());
    constexpr double hi = double(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return Int(v);
}

std::mutex decodeHookMutex; // not watched: a lock, free between tests
std::function<void()> decodeWaitsHook;
// Registers a description with WatchedStates that reports whether a hook is set; the bool exists
// only so that the registration runs at static initialization.
[[maybe_unused]] const bool kDecodeHookWatched = WatchedStates::watch("the decoder's test hook", [] {
    std::lock_guard<std::mutex> lock(decodeHookMutex);
    return std::string(decodeWaitsHook ? "set" : "none");
});

// Calls the tests' hook, if any.
void reachDecodeWaits() {
    // The hook is copied under the lock and called outside it, so a hook that calls
    // setDecodeWaitsTestHook does not deadlock on decodeHookMutex.
    std::function<void()> hook;
    {
        std::lock_guard lock(decodeHookMutex);
        hook = decodeWaitsHook;
    }
    if (hook) hook();
}

} // namespace

// An empty function clears the hook.
void Value::setDecodeWaitsTestHook(std::function<void()> hook) {
    std::lock_guard lock(decodeHookMutex);
    decodeWaitsHook = std::move(hook);
}

// Reads optional blanks, one optional sign and then decimal digits, stopping at the first other
// character; no digits gives 0, so "  -12abc" gives -12 and "abc" gives 0.
int64_t parseLeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that INT64_MIN is reachable.
    int64_t result = 0;
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Checked before the step: result * 10 - digit would fall below INT64_MIN exactly when
        // result is below (min + digit) / 10.
        if (result < (min + digit) / 10) {
            result = min;
            // Skips the rest of an overflowing number, so "99999999999999999999" saturates to
            // INT64_MAX, or to INT64_MIN with a leading '-'.
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            }
            break;
        }
        result = result * 10 - digit;
    }
    if (negative) return result;
    // A positive magnitude of 2^63 fits only as INT64_MIN: "9223372036854775808" accumulates to
    // INT64_MIN exactly and is returned as INT64_MAX.
    if (result == min) return std::numeric_limits<int64_t>::max();
    return -result;
}

// Takes the same blanks and sign as parseLeadingInteger, then the longest prefix from_chars
// accepts; text with nothing readable gives 0.
double parseLeadingReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign and no hex prefix; it reads the longest valid prefix.
    double value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // A second sign, as in "+-5", leaves the value at 0.
    if (i < text.size() && text[i] != '-' && text[i] != '+') {
        auto result = std::from_chars(first, last, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: infinity or zero by the exponent's sign.
            std::string_view number(first, size_t(result.ptr - first));
            // Only the characters from_chars matched are searched, so "1e-400" gives 0 and
            // "1e400x" gives infinity; the sign read earlier is applied afterwards.
            bool tiny = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
            value = tiny ? 0 : std::numeric_limits<double>::infinity();
        } else if (result.ec != std::errc()) {
            value = 0;
        }
    }
    return negative ? -value : value;
}

// to_chars without a precision writes the shortest text that reads back as the same double, such
// as "0.1" for 0.1.
std::string formatReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

Value Value::date(double secondsSince1970) {
    return Value(DateBox{secondsSince1970});
}

// Data shared by the copies of a value: Base64 text decoded when the bytes are first
// asked for (the text then goes), data made then, or bytes from the start. The maker of
// made data stays, so that a value without the bytes can be had again (Value::unmade).
struct Value::LazyBytes {
    using Maker = std::shared_ptr<const std::function<Value()>>;
    // Tags the Base64 constructor apart from the ready-bytes one, since both take Bytes.
    struct Base64 {
        Bytes chars;
    };
    // knownSize is declared before text, so it is initialized from base64.chars before text takes
    // them; the size is known without a decode.
    explicit LazyBytes(Base64 base64)
        : knownSize(base64DecodedSize(asText(base64.chars))), text(std::move(base64.chars)) {}
    explicit LazyBytes(Bytes ready) : knownSize(ready.size()), bytes(std::move(ready)), isDecoded(true) {}
    // A maker gives no known size, so size() has to make the data.
    explicit LazyBytes(Maker maker) : make(std::move(maker)) {}
    const Bytes& decoded() const {
        std::unique_lock lock(mutex);
        // A writer reads the text a slice at a time and gives it back under this lock: once
        // the slice it reads is out (a short write), its reads happened before, and the
        // text's megabytes become the bytes, with no second buffer beside them. The writer
        // encodes the rest from the bytes.
        if (textReaders > 0) {
            reachDecodeWaits();
            givenBack.wait(lock, [this] { return textReaders == 0; });
        }
        // Decoded once: a decoder that waited beside another finds the bytes made, and a
        // reference handed out before stays valid.
        if (!isDecoded) {
            if (make) {
                made = (*make)();
            } else {
                Bytes own = std::move(text);
                // A moved-from vector's contents are unspecified; the assignment makes sure the
                // text is empty.
                text = Bytes();
                // On a failed decode, bytes stays empty while the text is already gone, so the
                // value reads as empty data from then on.
                if (base64DecodeInPlace(own)) bytes = std::move(own);
            }
            isDecoded = true;
        }
        // A maker that returned a non-Data value leaves bytes empty, so an empty vector is
        // returned.
        return made.type() == ValueType::Data ? made.dataValue() : bytes;
    }
    // Reads the text without the lock (a writer putting it out must not hold up the other
    // slices' decodes or reads), then gives it back under the lock the decoder takes.
    bool readText(const std::function<void(std::string_view)>& read) const {
        std::unique_lock lock(mutex);
        // Once the bytes exist, or for made data, there is no text to read.
        if (isDecoded || make) return false;
        ++textReaders;
        lock.unlock();
        // Declared after the lock, so its destructor runs first and relocks; the unique_lock's
        // destructor then unlocks. If read throws, the count still drops and waiting decoders
        // wake.
        struct GiveBack {
            const LazyBytes& lazy;
            std::unique_lock<std::mutex>& lock;
            ~GiveBack() {
                lock.lock();
                if (--lazy.textReaders == 0) lazy.givenBack.notify_all();
            }
        } giveBack{*this, lock};
        read(asText(text));
        return true;
    }
    // Base64 and ready bytes give their size without a decode; made data is made here.
    size_t size() const { return knownSize ? *knownSize : decoded().size(); }
    bool isDeferred() const {
        std::lock_guard lock(mutex);
        return !isDecoded && make;
    }
    bool isMade() const {
        std::lock_guard lock(mutex);
        return isDecoded && make;
    }
    const std::optional<size_t> knownSize;
    mutable std::mutex mutex;
    // Until decoded; read by readText's readers, reused by the decode once they are done.
    mutable Bytes text;
    // Readers of the text between readText's taking and giving back (under the lock).
    mutable int textReaders = 0;
    mutable std::condition_variable givenBack;
    // Shared, so unmade can build a fresh LazyBytes around the same function.
    const Maker make;
    mutable Value made;
    mutable Bytes bytes;
    mutable bool isDecoded = false;
};

// The same shared LazyBytes is equal without decoding; otherwise both sides are decoded or made
// and their bytes compared.
bool Value::LazyBox::operator==(const LazyBox& other) const {
    return bytes == other.bytes || bytes->decoded() == other.bytes->decoded();
}

Value Value::lazyData(Bytes base64) {
    return Value(LazyBox{std::make_shared<const LazyBytes>(LazyBytes::Base64{std::move(base64)})});
}

Value Value::sharedData(Bytes bytes) {
    return Value(LazyBox{std::make_shared<const LazyBytes>(std::move(bytes))});
}

Value Value::deferredData(std::function<Value()> make) {
    return Value(
        LazyBox{std::make_shared<const LazyBytes>(std::make_shared<const std::function<Value()>>(std::move(make)))});
}

bool Value::isMadeData() const {
    auto lazy = std::get_if<LazyBox>(&data_);
    return lazy && lazy->bytes->isMade();
}

// The new LazyBytes shares the maker but is not made, so the next read of its bytes calls the
// maker again while this value keeps its bytes. A value that is not lazy or not yet made comes
// back as a plain copy.
Value Value::unmade() const {
    auto lazy = std::get_if<LazyBox>(&data_);
    if (!lazy || !lazy->bytes->isMade()) return *this;
    return Value(LazyBox{std::make_shared<const LazyBytes>(lazy->bytes->make)});
}

// True only for one shared LazyBytes, as copies of one lazy Value hold; equal bytes in separate
// objects give false.
bool Value::sharesDataWith(const Value& other) const {
    auto mine = std::get_if<LazyBox>(&data_);
    auto theirs = std::get_if<LazyBox>(&other.data_);
    return mine && theirs && mine->bytes == theirs->bytes;
}

bool Value::isDeferredData() const {
    auto lazy = std::get_if<LazyBox>(&data_);
    return lazy && lazy->bytes->isDeferred();
}

// False when the value is not lazy, is already decoded or is built by a maker; otherwise read gets
// the Base64 text.
bool Value::readBase64Text(const std::function<void(std::string_view)>& read) const {
    auto lazy = std::get_if<LazyBox>(&data_);
    return lazy && lazy->bytes->readText(read);
}

ValueType Value::type() const {
    // Indices 5 and 9 both report Data, one for plain bytes and one for a LazyBox, so code that
    // needs the storage uses get_if, as dataValue and size do. Index 0 and any other index report
    // Null.
    switch (data_.index()) {
    case 1:
        return ValueType::Bool;
    case 2:
        return ValueType::Integer;
    case 3:
        return ValueType::Real;
    case 4:
        return ValueType::String;
    case 5:
        return ValueType::Data;
    case 6:
        return ValueType::Date;
    case 7:
        return ValueType::Array;
    case 8:
        return ValueType::Dictionary;
    case 9:
        return ValueType::Data;
    default:
        return ValueType::Null;
    }
}

bool Value::isNumber() const {
    auto t = type();
    return t == ValueType::Bool || t == ValueType::Integer || t == ValueType::Real;
}

int Value::intValue() const {
    switch (type()) {
    case ValueType::Integer:
        return int(std::get<int64_t>(data_)); // wraps like a 32-bit cast
    case ValueType::Real:
        return clampReal<int>(std::get<double>(data_));
    // Strings saturate at int's bounds, while an Integer wraps: "5000000000" gives 2147483647.
    case ValueType::String: {
        int64_t v = parseLeadingInteger(std::get<std::string>(data_));
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return int(v);
    }
    case ValueType::Bool:
        return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Date:
        return clampReal<int>(std::get<DateBox>(data_).seconds);
    default:
        return 0;
    }
}

int64_t Value::int64Value() const {
    switch (type()) {
    case ValueType::Integer:
        return std::get<int64_t>(data_);
    case ValueType::Real:
        return clampReal<int64_t>(std::get<double>(data_));
    case ValueType::String:
        return parseLeadingInteger(std::get<std::string>(data_));
    case ValueType::Bool:
        return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Date:
        return clampReal<int64_t>(std::get<DateBox>(data_).seconds);
    default:
        return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case ValueType::Integer:
        return double(std::get<int64_t>(data_));
    case ValueType::Real:
        return std::get<double>(data_);
    case ValueType::String:
        return parseLeadingReal(std::get<std::string>(data_));
    case ValueType::Bool:
        return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Date:
        return std::get<DateBox>(data_).seconds;
    default:
        return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
    case ValueType::Bool:
        return std::get<bool>(data_);
    case ValueType::Integer:
        return std::get<int64_t>(data_) != 0;
    case ValueType::Real:
        return std::get<double>(data_) != 0;
    // Skips blanks, one sign and leading zeros, then looks at one character: Y, y, T, t or 1 to 9
    // mean true. " -007" and "yes" are true; "000", "0.5" and "no" are false.
    case ValueType::String: {
        const std::string& s = std::get<std::string>(data_);
        size_t i = 0;
        while (i < s.size() && isBlank(s[i]))
            ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && s[i] == '0')
            ++i;
        if (i >= s.size()) return false;
        char c = s[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
        return false;
    }
}

std::string Value::stringValue() const {
    switch (type()) {
    case ValueType::String:
        return std::get<std::string>(data_);
    case ValueType::Integer:
        return std::to_string(std::get<int64_t>(data_));
    case ValueType::Real:
        return formatReal(std::get<double>(data_));
    case ValueType::Bool:
        // Arrays, dictionaries, data and null fall through to an empty string.
        return std::get<bool>(data_) ? "1" : "0";
    case ValueType::Date:
        return formatIso8601(std::get<DateBox>(data_).seconds);
    default:
        return {};
    }
}

// Strings and bools are not converted and give 0.
double Value::dateValue() const {
    switch (type()) {
    case ValueType::Date:
        return std::get<DateBox>(data_).seconds;
    case ValueType::Integer:
        return double(std::get<int64_t>(data_));
    case ValueType::Real:
        return std::get<double>(data_);
    default:
        return 0;
    }
}

// Lazy data is decoded or made on the first call, blocking while a text reader holds the Base64
// text; non-data values get one shared empty vector that is never destroyed.
const Bytes& Value::dataValue() const {
    static const Bytes* const empty = new Bytes();
    if (auto p = std::get_if<Bytes>(&data_)) return *p;
    if (auto lazy = std::get_if<LazyBox>(&data_)) return lazy->bytes->decoded();
    return *empty;
}

const Value::Array& Value::arrayValue() const {
    static const Array* const empty = new Array();
    if (auto p = std::get_if<Array>(&data_)) return *p;
    return *empty;
}

const Value::Dictionary& Value::dictValue() const {
    static const Dictionary* const empty = new Dictionary();
    if (auto p = std::get_if<Dictionary>(&data_)) return *p;
    return *empty;
}

// Returns the first entry with the key; a missing key or a non-dictionary gives the shared null
// value.
const Value& Value::get(std::string_view key) const {
    if (auto dict = std::get_if<Dictionary>(&data_)) {
        for (auto& entry : *dict)
            if (entry.first == key) return entry.second;
    }
    return nullValue();
}

bool Value::contains(std::string_view key) const {
    if (auto dict = std::get_if<Dictionary>(&data_)) {
        for (auto& entry : *dict)
            if (entry.first == key) return true;
    }
    return false;
}

// Any non-dictionary value is replaced by an empty dictionary first, losing its content. An
// existing key keeps its position, and a new key goes at the end.
void Value::set(std::string_view key, Value value) {
    if (!isDictionary()) data_ = Dictionary{};
    auto& dict = std::get<Dictionary>(data_);
    for (auto& entry : dict) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    dict.emplace_back(std::string(key), std::move(value));
}

// Removes only the first entry with the key and leaves non-dictionaries unchanged.
void Value::remove(std::string_view key) {
    auto dict = std::get_if<Dictionary>(&data_);
    if (!dict) return;
    for (auto it = dict->begin(); it != dict->end(); ++it) {
        if (it->first == key) {
            dict->erase(it);
            return;
        }
    }
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> result;
    for (auto& entry : dictValue())
        result.push_back(entry.first);
    return result;
}

const Value& Value::at(size_t index) const {
    auto& array = arrayValue();
    return index < array.size() ? array[index] : nullValue();
}

void Value::append(Value value) {
    // As in set, a non-array value is replaced by an empty array before the append.
    if (!isArray()) data_ = Array{};
    std::get<Array>(data_).push_back(std::move(value));
}

size_t Value::size() const {
    switch (type()) {
    case ValueType::Array:
        return std::get<Array>(data_).size();
    case ValueType::Dictionary:
        return std::get<Dictionary>(data_).size();
    case ValueType::Data:
        // With no known size this makes the data.
        if (auto lazy = std::get_if<LazyBox>(&data_)) return lazy->bytes->size();
        return std::get<Bytes>(data_).size();
    default:
        return 0;
    }
}

bool Value::operator==(const Value& other) const {
    // Data kept as text and data kept as bytes are equal when their bytes are.
    if (type() == ValueType::Data && other.type() == ValueType::Data && data_.index() != other.data_.index())
        return dataValue() == other.dataValue();
    // Plain variant comparison; two LazyBoxes go through LazyBox::operator==, which may decode or
    // make both sides.
    return data_ == other.data_;
}

} // namespace platform
