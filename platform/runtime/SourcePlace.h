#pragma once

namespace platform {

// Where a call was written (file, line, function), taken as a default argument:
// `SourcePlace where = SourcePlace::current()` names the caller's place. The standard
// library's source_location needs a compiler builtin that the fuzzing build's clang lacks;
// these builtins both compilers have.
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION()) {
        return SourcePlace(file, line, function);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }
    constexpr const char* function_name() const { return function_; }

private:
    constexpr SourcePlace(const char* file, unsigned line, const char* function)
        : file_(file), line_(line), function_(function) {}
    const char* file_;
    unsigned line_;
    const char* function_;
};

} // namespace platform
