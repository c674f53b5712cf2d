#pragma once

#include <string>
#include <vector>

namespace kavo::test {

// A state the whole process shares: a function-local `static` (or `thread_local`), a variable
// at namespace scope, or a static member, that is not wholly const (a pointer or a reference
// to something that is not const counts, whatever the pointer itself is).
struct ProcessState {
    std::string file;
    int line = 0;
    std::string name;
    std::string kind;     // "function-local static", "namespace-scope variable", "static member"
    bool watched = false; // registers itself with platform::WatchedStates
    std::string reason;   // what its "// not watched: <reason>" comment says, if it has one
};

// The process-wide states of a C++ source, `file` being the name the report gives it. A state
// is watched when its own declaration calls a `watch...` function (the helper that makes an
// instance and registers it), or when a later `watch...(...)` call in the same scope names it
// among its arguments. A state a test cannot leave changed says why on its declaration's lines
// (or on the comment lines right above them): "// not watched: <reason>".
// A state written through a macro (one the source defines, or one of `definitions`, the
// `#define` lines of the tree's other files) is found on the line where the macro is used.
std::vector<ProcessState> processStatesInSource(const std::string& file, const std::string& source,
                                               const std::string& definitions = "");

// The `#define` lines of a source (with their continuations).
std::string macroDefinitions(const std::string& source);

} // namespace kavo::test
