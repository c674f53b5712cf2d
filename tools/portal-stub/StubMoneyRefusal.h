#pragma once

#include <string>

namespace portalstub {

// Every change of money or ownership the stub refuses (a balance the ledger's door will not
// move, a thing owned the profile will not keep) is told here and nowhere else: one line in
// the log that begins with kLine, and a call of the hook a watcher set. What watches for such
// a refusal (the fuzzer, the walk over every row of the table) so meets every refusal alike,
// whatever its words say of why.
class StubMoneyRefusal {
public:
    // How every refusal's line in the log begins.
    static constexpr const char* kLine = "portal-stub: refused by the money door: ";

    // Refuses `change` for `why` (the line names both), and calls the hook.
    static void refuse(const std::string& change, const std::string& why);
    // Called on the refusing thread at every refusal from now on (nullptr: none).
    static void setHook(void (*hook)());
};

} // namespace portalstub
