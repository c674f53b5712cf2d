// The finder of process-wide states on small sources: each spelling of a state is found with
// its name and line, what is const or not a variable is not, and a registration or a stated
// reason is read where it stands.
#include "tests/tree/ProcessStates.h"

#include <gtest/gtest.h>
#include <string>

namespace kavo::test {
namespace {

// "line kind name [watched] [(reason)]" of each state found, one a line.
std::string found(const std::string& source) {
    std::string list;
    for (const ProcessState& state : processStatesInSource("src/x/Planted.cpp", source)) {
        list += std::to_string(state.line) + " " + state.kind + " " + state.name;
        if (state.watched) list += " watched";
        if (!state.reason.empty()) list += " (" + state.reason + ")";
        list += "\n";
    }
    return list;
}

TEST(ProcessStatesScanner, FindsEachSpellingOfAStateAtItsLine) {
    struct Planted {
        const char* source;
        const char* found;
    } const planted[] = {
        {"int& count() {\n    static int count = 0;\n    return count;\n}\n", "2 function-local static count\n"},
        {"Foo& Foo::getInstance() {\n    static Foo instance;\n    return instance;\n}\n",
         "2 function-local static instance\n"},
        {"Foo& Foo::shared() {\n    static Foo* made = new Foo(); // lives for the process\n    return *made;\n}\n",
         "2 function-local static made\n"},
        {"Foo& f() { static Foo* const made = new Foo(); return *made; }\n", "1 function-local static made\n"},
        {"const std::shared_ptr<Foo>& f() {\n    static const std::shared_ptr<Foo> one = std::make_shared<Foo>();\n"
         "    return one;\n}\n",
         "2 function-local static one\n"},
        {"Foo& f() { static const auto made = new Foo(); return *made; }\n", "1 function-local static made\n"},
        {"void f() {\n    if (x) {\n        static thread_local std::vector<int> rows;\n    }\n}\n",
         "3 function-local static rows\n"},
        {"namespace {\nint counter = 0;\nstd::mutex lock;\n}\n",
         "2 namespace-scope variable counter\n3 namespace-scope variable lock\n"},
        {"namespace a::b {\nFoo made(\"x\", 3);\nBar other{1};\nstd::atomic<int> next{1};\n}\n",
         "2 namespace-scope variable made\n3 namespace-scope variable other\n4 namespace-scope variable next\n"},
        {"const char* kName = \"x\";\n", "1 namespace-scope variable kName\n"},
        {"thread_local std::vector<Bytes>* cut = nullptr;\n", "1 namespace-scope variable cut\n"},
        {"void (*hook)(int) = nullptr;\n", "1 namespace-scope variable hook\n"},
        {"int Foo::count = 0;\nstd::string Foo::name;\n", "1 static member count\n2 static member name\n"},
        {"class Foo {\npublic:\n    static inline int made = 0;\n    static int declared;\n};\n",
         "3 static member made\n"},
        {"const auto kMake = [] {\n    static int calls = 0;\n    return ++calls;\n};\n",
         "2 function-local static calls\n"},
        {"struct Foo {\n    void f() const {\n        static std::string last;\n    }\n};\n",
         "3 function-local static last\n"},
        {"Foo::Foo() : a_{1}, b_(2) {\n    static int made = 0;\n}\nint after = 0;\n",
         "2 function-local static made\n4 namespace-scope variable after\n"},
        {"template <class T>\nT zero = T();\ntemplate <class T, int N> inline std::vector<T> rows{};\n",
         "2 variable template zero\n3 variable template rows\n"},
        {"#define KEEP(name, type) static type name##_kept;\nvoid f() {\n    KEEP(last,\n         int)\n}\n"
         "int after = 0;\n",
         "3 function-local static last_kept\n6 namespace-scope variable after\n"},
        {"#define SWITCH(x) bool x = false\n#define ON SWITCH(on)\nnamespace n {\nON;\n}\n",
         "4 namespace-scope variable on\n"},
    };
    for (const auto& p : planted)
        EXPECT_EQ(found(p.source), p.found) << p.source;
}

TEST(ProcessStatesScanner, LeavesOutWhatIsConstAndWhatIsNoVariable) {
    const char* const sources[] = {
        "const int kCount = 3;\nconstexpr double kWait = 0.5;\nconst char* const kName = \"x\";\n",
        "void f() {\n    static const std::string kName = \"x\";\n    static constexpr int kMax = 9;\n"
        "    static const Foo& one = Foo::shared();\n    static const std::shared_ptr<const Foo> kept;\n}\n",
        "int f(int a);\nvoid g(Foo);\nstd::shared_ptr<Label> label(Rect frame, double size, std::function<void()> tap "
        "= "
        "nullptr);\n",
        "static int helper(int x) {\n    return x;\n}\nint Foo::get() const { return 1; }\n",
        "class Foo {\n    int count_ = 0;\n    static int declared;\n    static int make(int x);\n"
        "    static std::function<void()> hook();\n    bool operator<(const Foo& other) const;\n};\n",
        "extern int elsewhere;\nusing Name = std::string;\ntypedef int Count;\nstatic_assert(sizeof(int) == 4);\n",
        "void f() {\n    auto x = static_cast<int>(y);\n    const char* text = \"static int x;\";\n}\n",
        "#define KEEP(x) static int x = 0;\n// static int commented;\n/* static int also; */\n",
        "struct S {\n    int a;\n};\nenum class E { A, B };\ntemplate <class T> T make();\n",
        "namespace n {\nstd::function<void(int)> handler(int a);\nFoo::Foo() = default;\n}\n",
        "template <class T> constexpr T kPi = T(3.14);\ntemplate <class T> struct Box { T x; };\n"
        "template <typename T> T twice(T x) { return x + x; }\n#define NAMED(x) const int x = 1;\nNAMED(one)\n",
    };
    for (const char* source : sources)
        EXPECT_EQ(found(source), "") << source;
}

TEST(ProcessStatesScanner, FindsAStateWrittenThroughAMacroAnotherFileDefines) {
    const std::string definitions = macroDefinitions("#pragma once\n#define KAVO_FLAG(name) \\\n    bool name = false\n");
    std::string list;
    for (const ProcessState& state :
         processStatesInSource("src/x/Planted.cpp", "namespace {\nKAVO_FLAG(verbose);\n}\n", definitions))
        list += std::to_string(state.line) + " " + state.kind + " " + state.name + "\n";
    EXPECT_EQ(list, "2 namespace-scope variable verbose\n");
}

TEST(ProcessStatesScanner, ReadsARegistrationInTheSameScope) {
    // Registered by its neighbour, which names it.
    EXPECT_EQ(
        found("const Screen& f() {\n    static const std::shared_ptr<Screen> instance = std::make_shared<Screen>();\n"
              "    [[maybe_unused]] static const bool watched = watchKeptScreen(\"the screen\", instance.get());\n"
              "    return *instance;\n}\n"),
        "2 function-local static instance watched\n");
    // Made and registered in one statement.
    EXPECT_EQ(found("Foo& f() {\n    static Foo& shared = platform::watchedInstance<Foo>(\"the foo\", describe);\n"
                    "    return shared;\n}\n"),
              "2 function-local static shared watched\n");
    EXPECT_EQ(found("namespace {\nint count = 0;\nstd::string name;\n"
                    "[[maybe_unused]] const bool kWatched = platform::WatchedStates::watch(\"the count\", [] {\n"
                    "    return std::to_string(count) + name;\n});\n}\n"),
              "2 namespace-scope variable count watched\n3 namespace-scope variable name watched\n");
    // Kept by an accessor, registered after it through the accessor.
    EXPECT_EQ(found("namespace {\nFoo& shared() {\n    static Foo one;\n    return one;\n}\n"
                    "const bool kWatched = watch(\"the foo\", [] { return shared().told(); });\n}\n"),
              "3 function-local static one watched\n");
    // A watch that does not name it, one in another function, one before it: not registered.
    EXPECT_EQ(
        found(
            "void f() {\n    static int count = 0;\n    static const bool w = watch(\"x\", [] { return other; });\n}\n"
            "void g() {\n    static const bool w = watch(\"y\", [] { return std::to_string(count); });\n}\n"),
        "2 function-local static count\n");
    EXPECT_EQ(found("const bool kWatched = watch(\"x\", [] { return std::to_string(count); });\nint count = 0;\n"),
              "2 namespace-scope variable count\n");
}

TEST(ProcessStatesScanner, ReadsAStatedReasonOnTheDeclarationOrRightAboveIt) {
    EXPECT_EQ(found("void f() {\n    static std::mutex mutex; // not watched: a lock, free between tests\n}\n"),
              "2 function-local static mutex (a lock, free between tests)\n");
    EXPECT_EQ(
        found("// The fonts, read once.\n// not watched: read once from the bundle\nstd::map<int, Font> fonts;\n"),
        "3 namespace-scope variable fonts (read once from the bundle)\n");
    EXPECT_EQ(
        found("Foo& f() {\n    static Foo* made = new Foo(1,\n                               2); // not watched: holds "
              "no field\n    return *made;\n}\n"),
        "2 function-local static made (holds no field)\n");
    // An empty reason is none, and a reason on another declaration's line covers only that one.
    EXPECT_EQ(found("int a = 0; // not watched:\n"), "1 namespace-scope variable a\n");
    EXPECT_EQ(found("std::mutex m; // not watched: a lock\nint b = 0;\n"),
              "1 namespace-scope variable m (a lock)\n2 namespace-scope variable b\n");
}

} // namespace
} // namespace kavo::test
