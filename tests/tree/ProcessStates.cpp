#include "tests/tree/ProcessStates.h"

#include "tests/tree/SourceTokens.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace kavo::test {
namespace {

using Kind = SourceToken::Kind;

const std::string kReasonMark = "// not watched:";

// The source with each preprocessor line (and its continuations) left blank: a macro's body is
// not a declaration, and the lines keep their numbers.
std::string withoutDirectives(const std::string& source) {
    std::string out;
    std::istringstream in(source);
    bool continued = false;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        const bool directive = continued || (first != std::string::npos && line[first] == '#');
        continued = directive && !line.empty() && line.back() == '\\';
        out += directive ? "" : line;
        out += '\n';
    }
    return out;
}

// A macro a source defines: a declaration written through one is found where it is used.
struct Macro {
    bool function = false;
    std::vector<std::string> params;
    bool variadic = false;
    std::string body;
};
using Macros = std::map<std::string, Macro>;

bool wordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool wordPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The `#define` lines of a source (their continuations joined), by the macro's name.
Macros macrosOf(const std::string& source) {
    Macros macros;
    std::istringstream in(source);
    std::string whole;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\\') {
            whole += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        whole += line;
        std::string text = trimmed(whole);
        whole.clear();
        if (text.empty() || text[0] != '#') continue;
        text = trimmed(text.substr(1));
        if (text.compare(0, 6, "define") != 0 || text.size() < 7 || !std::isspace(static_cast<unsigned char>(text[6])))
            continue;
        text = trimmed(text.substr(6));
        size_t at = 0;
        while (at < text.size() && wordPart(text[at]))
            ++at;
        if (at == 0) continue;
        Macro macro;
        const std::string name = text.substr(0, at);
        if (at < text.size() && text[at] == '(') {
            macro.function = true;
            const size_t close = text.find(')', at);
            if (close == std::string::npos) continue;
            std::istringstream params(text.substr(at + 1, close - at - 1));
            for (std::string param; std::getline(params, param, ',');) {
                param = trimmed(param);
                if (param == "...") macro.variadic = true;
                else if (!param.empty()) macro.params.push_back(param);
            }
            at = close + 1;
        }
        std::string body = text.substr(at);
        if (const size_t comment = body.find("//"); comment != std::string::npos) body.resize(comment);
        macro.body = trimmed(body);
        macros[name] = std::move(macro);
    }
    return macros;
}

// Copies a string or character literal, or a comment, from `at` in `text` to `out`; false when
// none begins there.
bool copyLiteral(const std::string& text, size_t& at, std::string& out) {
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    size_t end = at;
    if (c == '"' || c == '\'') {
        end = at + 1;
        while (end < text.size() && text[end] != c && text[end] != '\n')
            end += text[end] == '\\' ? 2 : 1;
        end = std::min(end + 1, text.size());
    } else if (c == '/' && next == '/') {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
    } else if (c == '/' && next == '*') {
        end = text.find("*/", at + 2);
        end = end == std::string::npos ? text.size() : end + 2;
    } else {
        return false;
    }
    out += text.substr(at, end - at);
    at = end;
    return true;
}

// The arguments of a call whose '(' is at `open`, split at its top-level commas; `end` is set
// past its ')'. False when the parentheses do not close.
bool callArgumentsAt(const std::string& text, size_t open, std::vector<std::string>& args, size_t& end) {
    int depth = 0;
    std::string arg, ignored;
    for (size_t at = open; at < text.size();) {
        if (copyLiteral(text, at, arg)) continue;
        const char c = text[at++];
        if (c == '(' || c == '[' || c == '{') {
            if (depth++ == 0) continue;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                args.push_back(trimmed(arg));
                end = at;
                return true;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back(trimmed(arg));
            arg.clear();
            continue;
        }
        arg += c;
    }
    return false;
}

// A function-like macro's body with its parameters put in: `#x` made a literal, `a ## b` pasted.
std::string substituted(const Macro& macro, const std::vector<std::string>& args) {
    auto argument = [&](const std::string& word) -> const std::string* {
        for (size_t i = 0; i < macro.params.size(); ++i)
            if (macro.params[i] == word) return i < args.size() ? &args[i] : nullptr;
        return nullptr;
    };
    std::string rest;
    for (size_t i = macro.params.size(); i < args.size(); ++i)
        rest += (rest.empty() ? "" : ", ") + args[i];
    std::string out;
    const std::string& body = macro.body;
    for (size_t at = 0; at < body.size();) {
        if (copyLiteral(body, at, out)) continue;
        if (body[at] == '#' && at + 1 < body.size() && body[at + 1] == '#') {
            while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
                out.pop_back();
            at += 2;
            while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at])))
                ++at;
            continue;
        }
        const bool stringize = body[at] == '#';
        size_t start = stringize ? at + 1 : at;
        while (stringize && start < body.size() && body[start] == ' ')
            ++start;
        if (start < body.size() && wordStart(body[start])) {
            size_t end = start;
            while (end < body.size() && wordPart(body[end]))
                ++end;
            const std::string word = body.substr(start, end - start);
            const std::string* value = word == "__VA_ARGS__" && macro.variadic ? &rest : argument(word);
            if (value) {
                out += stringize ? "\"" + *value + "\"" : *value;
                at = end;
                continue;
            }
            out += body.substr(at, end - at);
            at = end;
            continue;
        }
        out += body[at++];
    }
    return out;
}

// The text with each use of a macro replaced by what it stands for (again within, a few levels
// deep), on the line of its use: the lines after it keep their numbers.
std::string expanded(const std::string& text, const Macros& macros, int depth = 0) {
    if (macros.empty() || depth > 8) return text;
    std::string out;
    bool any = false;
    for (size_t at = 0; at < text.size();) {
        if (copyLiteral(text, at, out)) continue;
        if (!wordStart(text[at]) || (at > 0 && wordPart(text[at - 1]))) {
            out += text[at++];
            continue;
        }
        size_t end = at;
        while (end < text.size() && wordPart(text[end]))
            ++end;
        const auto macro = macros.find(text.substr(at, end - at));
        if (macro == macros.end()) {
            out += text.substr(at, end - at);
            at = end;
            continue;
        }
        if (!macro->second.function) {
            out += " " + macro->second.body + " ";
            at = end, any = true;
            continue;
        }
        size_t open = end;
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open])))
            ++open;
        std::vector<std::string> args;
        size_t after = open;
        if (open >= text.size() || text[open] != '(' || !callArgumentsAt(text, open, args, after)) {
            out += text.substr(at, end - at);
            at = end;
            continue;
        }
        if (args.size() == 1 && args[0].empty()) args.clear();
        out += " " + substituted(macro->second, args) + " ";
        out += std::string(size_t(std::count(text.begin() + long(at), text.begin() + long(after), '\n')), '\n');
        at = after, any = true;
    }
    return any ? expanded(out, macros, depth + 1) : out;
}

// Words after which a '{' opens a function's (or a lambda's) body rather than a brace-init.
const std::set<std::string> kBeforeBody = {"const",    "noexcept", "override", "final", "mutable",
                                           "volatile", "try",      "else",     "do"};
// Words that begin a statement declaring no variable.
const std::set<std::string> kNotVariables = {"using",     "typedef", "template", "friend",  "static_assert",
                                             "extern",    "class",   "struct",   "union",   "enum",
                                             "namespace", "concept", "return",   "operator"};
// Words whose parentheses belong to a type or an attribute, not to a declarator.
const std::set<std::string> kTypeParens = {"decltype", "alignas", "__attribute__", "noexcept",
                                           "sizeof",   "alignof", "__declspec",    "typeof"};
// A first token of call arguments that no parameter list begins with.
const std::set<std::string> kExpressionWords = {"nullptr", "true", "false", "this", "new", "NULL"};

class Scan {
public:
    Scan(std::string file, const std::string& source, const Macros& macros)
        : file_(std::move(file)), lines_(linesOf(source)), t_(tokenize(expanded(withoutDirectives(source), macros))) {}

    std::vector<ProcessState> run() {
        pair();
        scope(0, t_.size(), Scope::Namespace);
        return std::move(found_);
    }

private:
    enum class Scope { Namespace, Class, Code };

    bool is(size_t i, const char* text) const { return i < t_.size() && t_[i].is(text); }
    bool word(size_t i) const { return i < t_.size() && t_[i].kind == Kind::Word; }
    bool opens(size_t i) const { return is(i, "(") || is(i, "[") || is(i, "{"); }

    // Each bracket's partner, and each token's innermost '{' (or none).
    void pair() {
        match_.assign(t_.size(), t_.size());
        parent_.assign(t_.size(), t_.size());
        std::vector<size_t> open, braces;
        for (size_t i = 0; i < t_.size(); ++i) {
            parent_[i] = braces.empty() ? t_.size() : braces.back();
            if (opens(i)) {
                open.push_back(i);
                if (is(i, "{")) braces.push_back(i);
            } else if ((is(i, ")") || is(i, "]") || is(i, "}")) && !open.empty()) {
                match_[open.back()] = i;
                match_[i] = open.back();
                if (is(open.back(), "{") && !braces.empty()) braces.pop_back();
                open.pop_back();
            }
        }
    }
    size_t after(size_t open) const { return match_[open] < t_.size() ? match_[open] + 1 : t_.size(); }

    // The statements of a namespace's or a class's body, or the declarations of a block of code.
    void scope(size_t begin, size_t end, Scope kind) {
        if (kind == Scope::Code) return code(begin, end);
        size_t i = begin;
        while (i < end) {
            const size_t start = i;
            bool assigned = false, parens = false, initList = false, done = false;
            int angles = 0;
            size_t j = i;
            for (; j < end && !is(j, ";"); ++j) {
                if (is(j, "=") && angles == 0) assigned = true;
                if (!assigned && is(j, "<") && j > start && word(j - 1) && !is(j - 1, "operator")) ++angles;
                if (!assigned && is(j, ">") && angles > 0) --angles;
                if (is(j, ":") && parens && !assigned && angles == 0) initList = true;
                if (is(j, "(") || is(j, "[")) {
                    if (is(j, "(") && angles == 0 && !(j > 0 && word(j - 1) && kTypeParens.count(t_[j - 1].text)))
                        parens = true;
                    j = after(j) - 1;
                    continue;
                }
                if (!is(j, "{")) continue;
                const size_t close = std::min(after(j), end);
                if (startsWith(start, j, "namespace") ||
                    (startsWith(start, j, "extern") && j > start && t_[j - 1].kind == Kind::String)) {
                    scope(j + 1, close - 1, Scope::Namespace);
                    i = close, done = true;
                    break;
                }
                if (!assigned && !parens && holdsClassKeyword(start, j)) {
                    scope(j + 1, close - 1, Scope::Class);
                    j = close - 1;
                    continue;
                }
                const bool body = !assigned && parens &&
                                  (!initList || is(j - 1, ")") || is(j - 1, "}") || kBeforeBody.count(t_[j - 1].text));
                if (body) {
                    // A state inside an accessor (`Foo& shared() { static Foo one; return one; }`)
                    // may be registered after it, through the accessor's name.
                    const Function outer = function_;
                    function_ = {functionName(start, j), close};
                    scope(j + 1, close - 1, Scope::Code);
                    function_ = outer;
                    i = close, done = true;
                    break;
                }
                // A brace-init or an initializer's braces: a lambda among them has code.
                scope(j + 1, close - 1, Scope::Code);
                j = close - 1;
            }
            if (done) continue;
            declaration(start, j, kind);
            i = j + 1;
        }
    }

    // The name a function's definition [begin, body) gives it: the word before its parameters.
    std::string functionName(size_t begin, size_t body) const {
        int angles = 0;
        for (size_t k = begin; k < body; ++k) {
            if (is(k, "<") && k > begin && word(k - 1)) ++angles;
            if (is(k, ">") && angles > 0) --angles;
            if (angles == 0 && is(k, "(")) return k > begin && word(k - 1) ? t_[k - 1].text : "";
        }
        return "";
    }

    bool startsWith(size_t begin, size_t end, const char* text) const {
        const size_t first = skipAttributes(begin, end);
        return is(first, text) || (is(first, "inline") && is(first + 1, text));
    }
    bool holdsClassKeyword(size_t begin, size_t end) const {
        for (size_t k = pastTemplateHead(begin, end); k < end; ++k)
            if (is(k, "class") || is(k, "struct") || is(k, "union") || is(k, "enum")) return true;
        return false;
    }
    // Past a `template <...>` head (each of them), or `begin` when there is none.
    size_t pastTemplateHead(size_t begin, size_t end) const {
        size_t k = skipAttributes(begin, end);
        while (is(k, "template") && is(k + 1, "<")) {
            int angles = 0;
            size_t n = k + 1;
            for (; n < end; ++n) {
                if (opens(n)) {
                    n = after(n) - 1;
                    continue;
                }
                if (is(n, "<")) ++angles;
                if (is(n, ">") && --angles == 0) break;
            }
            if (n >= end) return begin;
            k = skipAttributes(n + 1, end);
        }
        return k;
    }

    // Past `[[...]]`, `alignas(...)`, `__attribute__((...))` and an access specifier's label.
    size_t skipAttributes(size_t begin, size_t end) const {
        size_t k = begin;
        while (k < end) {
            if (is(k, "[") && is(k + 1, "[")) {
                k = after(k);
            } else if ((is(k, "alignas") || is(k, "__attribute__")) && is(k + 1, "(")) {
                k = after(k + 1);
            } else if ((is(k, "public") || is(k, "private") || is(k, "protected")) && is(k + 1, ":")) {
                k += 2;
            } else {
                break;
            }
        }
        return k;
    }

    // A block of code: each `static` or `thread_local` declaration in it, nested blocks and
    // lambdas included.
    void code(size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (!is(i, "static") && !is(i, "thread_local")) continue;
            if (is(i, "thread_local") && i > 0 && is(i - 1, "static")) continue;
            size_t start = i;
            while (start > begin && word(start - 1) &&
                   (is(start - 1, "const") || is(start - 1, "constexpr") || is(start - 1, "inline") ||
                    is(start - 1, "constinit")))
                --start;
            size_t stop = i;
            while (stop < end && !is(stop, ";") && !is(stop, "}"))
                stop = opens(stop) ? after(stop) : stop + 1;
            declaration(start, std::min(stop, end), Scope::Code);
        }
    }

    // A statement [begin, end) (its ';' left out) of the given scope: a state when it declares
    // a variable that is not wholly const (at class scope, a static member defined there).
    void declaration(size_t begin, size_t end, Scope kind) {
        // A variable template is a state of each type it is made for.
        size_t k = pastTemplateHead(begin, end);
        const bool templated = k != skipAttributes(begin, end);
        const size_t typeBegin = k;
        if (k >= end || (word(k) && kNotVariables.count(t_[k].text))) return;
        if (!word(k) && !is(k, "::")) return;
        bool isStatic = false;
        // The declarator's name: the last word before the first '=', '{', '[', ',' or a '(' of
        // call arguments, outside template arguments.
        int angles = 0;
        size_t name = t_.size(), stopAt = end;
        bool qualified = false;
        for (; k < end; ++k) {
            if (is(k, "operator")) return; // an operator's declaration
            if (is(k, "static")) isStatic = true;
            if (is(k, "<") && k > begin && word(k - 1)) ++angles;
            if (is(k, ">") && angles > 0) --angles;
            if (angles > 0) continue;
            if (word(k) && kTypeParens.count(t_[k].text) && is(k + 1, "(")) {
                k = after(k + 1) - 1;
                continue;
            }
            if (is(k, "=") || is(k, "{") || is(k, "[") || is(k, ",")) {
                stopAt = k;
                break;
            }
            if (is(k, "(")) {
                if (is(k + 1, "*") || is(k + 1, "&")) { // a pointer to a function: `void (*hook)(int)`
                    for (size_t n = k + 1; n < after(k) - 1; ++n)
                        if (word(n)) name = n;
                    break;
                }
                if (!callArguments(k)) return; // a function's declaration
                break;
            }
            if (word(k)) name = k;
        }
        if (name >= t_.size()) return;
        if (kind == Scope::Class && !isStatic) return;
        qualified = name >= 2 && is(name - 1, "::") && word(name - 2);
        // A static member declared in its class and defined outside is found where it is defined.
        if (kind == Scope::Class && !holds(begin, name, "inline") && !holds(begin, name, "constexpr")) return;
        size_t typeEnd = name;
        while (typeEnd >= 2 && is(typeEnd - 1, "::") && word(typeEnd - 2))
            typeEnd -= 2;
        if (whollyConst(typeBegin, typeEnd, stopAt, end)) return;

        ProcessState state;
        state.file = file_;
        state.line = t_[name].line;
        state.name = t_[name].text;
        state.kind = kind == Scope::Code                 ? "function-local static"
                     : templated                         ? "variable template"
                     : kind == Scope::Class || qualified ? "static member"
                                                         : "namespace-scope variable";
        state.reason = reason(t_[begin].line, t_[end < t_.size() ? end : t_.size() - 1].line);
        state.watched =
            registers(begin, end) || namedByLaterWatch(end, t_[name].text) ||
            (kind == Scope::Code && !function_.name.empty() && namedByLaterWatch(function_.end, function_.name));
        found_.push_back(std::move(state));
    }

    bool holds(size_t begin, size_t end, const char* text) const {
        for (size_t k = begin; k < end; ++k)
            if (is(k, text)) return true;
        return false;
    }

    // Whether the parentheses opened at `open` hold a call's arguments rather than parameters.
    bool callArguments(size_t open) const {
        const size_t first = open + 1;
        if (is(first, ")")) return false;
        if (t_[first].kind == Kind::Number || t_[first].kind == Kind::String || t_[first].kind == Kind::Char)
            return true;
        if (is(first, "{") || is(first, "&") || is(first, "-") || is(first, "!") || is(first, "[")) return true;
        if (word(first) && kExpressionWords.count(t_[first].text)) return true;
        // `name(a.b)`, `name(f(x))`: the first argument is an expression (a parameter's default
        // value, after its '=', is not read; nor are template arguments).
        int angles = 0;
        for (size_t k = first; k < after(open) - 1; ++k) {
            if (is(k, "<") && word(k - 1)) ++angles;
            if (is(k, ">") && angles > 0) --angles;
            if (angles > 0) continue;
            if (is(k, ",") || is(k, "=")) break;
            if (is(k, ".") || is(k, "->")) return true;
            if (word(k) && is(k + 1, "(") && !kTypeParens.count(t_[k].text)) return true;
            if (opens(k)) k = after(k) - 1;
        }
        return false;
    }

    // Whether the type [begin, end) (before the declarator's name) is const at every level: its
    // specifiers say const or constexpr, and every '*' is followed by const.
    bool whollyConst(size_t begin, size_t end, size_t initializer, size_t stop) const {
        int angles = 0;
        bool constNow = false, constexprAny = false, deduced = false;
        for (size_t k = begin; k < end; ++k) {
            if (angles == 0 && smartPointer(k) && !is(k + 2, "const")) return false;
            if (is(k, "<") && k > begin && word(k - 1)) ++angles;
            if (is(k, ">") && angles > 0) --angles;
            if (angles > 0) continue;
            if (is(k, "constexpr")) constexprAny = true;
            if (is(k, "const")) constNow = true;
            if (is(k, "auto")) deduced = true;
            if (is(k, "*")) {
                if (!constNow) return false;
                constNow = false;
                deduced = false;
            }
        }
        // `const auto x = new T` or `= std::make_shared<T>()`: a const pointer to what is not.
        if (deduced && is(initializer, "="))
            for (size_t k = initializer + 1; k < stop; ++k)
                if (is(k, "new") || ((is(k, "make_shared") || is(k, "make_unique")) && !is(k + 2, "const")))
                    return false;
        return constNow || constexprAny;
    }
    // `shared_ptr<`, `unique_ptr<`, `weak_ptr<` at `k`: a pointer whatever the spelling.
    bool smartPointer(size_t k) const {
        return (is(k, "shared_ptr") || is(k, "unique_ptr") || is(k, "weak_ptr")) && is(k + 1, "<");
    }

    std::string reason(int first, int last) const {
        auto said = [&](int line) -> std::string {
            if (line < 1 || size_t(line) > lines_.size()) return "";
            const std::string& text = lines_[line - 1];
            const size_t at = text.find(kReasonMark);
            if (at == std::string::npos) return "";
            const std::string why = text.substr(at + kReasonMark.size());
            const size_t from = why.find_first_not_of(" \t");
            return from == std::string::npos ? "" : why.substr(from);
        };
        for (int line = first; line <= last; ++line)
            if (auto why = said(line); !why.empty()) return why;
        // The comment lines right above the declaration.
        for (int line = first - 1; line >= 1; --line) {
            const std::string& text = lines_[line - 1];
            const size_t at = text.find_first_not_of(" \t");
            if (at == std::string::npos || text.compare(at, 2, "//") != 0) break;
            if (auto why = said(line); !why.empty()) return why;
        }
        return "";
    }

    // A call of a `watch...` function (its name, perhaps template arguments, then '(') at `k`.
    bool watchCall(size_t k) const {
        if (!word(k) || t_[k].text.rfind("watch", 0) != 0) return false;
        return is(k + 1, "(") || is(k + 1, "<");
    }
    bool registers(size_t begin, size_t end) const {
        for (size_t k = begin; k < end; ++k)
            if (watchCall(k)) return true;
        return false;
    }
    // Whether a `watch...(...)` call after `from`, in the scope that holds it, names `name`.
    bool namedByLaterWatch(size_t from, const std::string& name) const {
        const size_t scopeOpen = from < t_.size() ? parent_[from] : t_.size();
        const size_t scopeEnd = scopeOpen < t_.size() ? std::min(match_[scopeOpen], t_.size()) : t_.size();
        for (size_t k = from; k < scopeEnd; ++k) {
            if (!watchCall(k)) continue;
            size_t open = k + 1;
            while (open < scopeEnd && !is(open, "("))
                ++open;
            for (size_t n = open; n < std::min(after(open), scopeEnd); ++n)
                if (word(n) && t_[n].text == name) return true;
        }
        return false;
    }

    // The function whose body is being read: its name, and the token after its body.
    struct Function {
        std::string name;
        size_t end = 0;
    };
    Function function_;

    std::string file_;
    std::vector<std::string> lines_;
    std::vector<SourceToken> t_;
    std::vector<size_t> match_, parent_;
    std::vector<ProcessState> found_;
};

} // namespace

std::vector<ProcessState> processStatesInSource(const std::string& file, const std::string& source,
                                               const std::string& definitions) {
    Macros macros = macrosOf(definitions);
    for (auto& [name, macro] : macrosOf(source))
        macros[name] = std::move(macro);
    return Scan(file, source, macros).run();
}

std::string macroDefinitions(const std::string& source) {
    std::string lines;
    std::istringstream in(source);
    bool continued = false;
    for (std::string line; std::getline(in, line);) {
        const std::string text = trimmed(line);
        const bool define = continued || (!text.empty() && text[0] == '#' && trimmed(text.substr(1)).rfind("define", 0) == 0);
        continued = define && !line.empty() && line.back() == '\\';
        if (define) lines += line + "\n";
    }
    return lines;
}

} // namespace kavo::test
