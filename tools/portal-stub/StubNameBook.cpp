/*
 * Claims user names so that no two accounts hold names with the same likeness. Each name is
 * entered in the names table under its likeness, and a stub player's name or "banned" is held back
 * from everyone else. claim sorts a sent name into the person's own, a stub player's, one too like
 * another's, not valid, or failed, and refusal turns that kind into the message shown.
 * enterKeptAccounts enters the names of accounts already kept, and socialName gives each social
 * user number one lasting generated name.
 */
#include "tools/portal-stub/StubNameBook.h"

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubLanguage.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubNames.h"
#include "tools/portal-stub/StubPortal.h"
#include "tools/portal-stub/StubRegistration.h"
#include "tools/portal-stub/StubRoster.h"
#include "tools/portal-stub/StubStore.h"

#include <optional>
#include <utility>
#include <vector>

namespace portalstub {

using platform::SqliteDatabase;

namespace {

// The name of no person whose likeness is `like`'s: a stub player's, or "banned".
std::optional<std::string> reservedAlike(const std::string& like) {
    // Built once, on the first call: "banned" first, then each stub player, each paired with its
    // likeness.
    static const auto reserved = [] {
        std::vector<std::pair<std::string, std::string>> names = {
            {likeness(StubPortal::kBannedUser), StubPortal::kBannedUser}};
        for (const StubPlayer& player : kStubPlayers)
            names.emplace_back(likeness(player.name), player.name);
        return names;
    }();
    // It returns the reserved name as written, so claim can tell an exact stub player's name from
    // one that only reads like it.
    for (const auto& [reservedLike, name] : reserved)
        if (like == reservedLike) return name;
    return std::nullopt;
}

// The account kept under `sent` as it came, or under its normal form `normal`.
std::optional<std::string> keptAccount(const std::string& sent, const std::string& normal) {
    std::optional<std::string> kept;
    // The name as sent is tried before its normal form, and the first one kept wins.
    StubStore::session().read([&](SqliteDatabase& db) {
        for (const std::string& name : {sent, normal})
            if (!kept && StubLedger::hasAccount(db, name)) kept = name;
    });
    return kept;
}

// Enters `name` under `like` inside the caller's transaction unless a name is entered
// there: the name entered there now.
std::optional<std::string> enterIn(SqliteDatabase& db, const std::string& like, const std::string& name) {
    // INSERT OR IGNORE leaves any name already entered under the likeness. The SELECT then reads
    // whichever name holds it, so the caller must compare it with `name` to know whether the entry
    // was its own; a failing step of either gives nothing.
    auto enter = db.prepareKept("INSERT OR IGNORE INTO names (likeness, name) VALUES (?, ?)");
    enter.bindText(1, like);
    enter.bindText(2, name);
    auto entered = db.prepareKept("SELECT name FROM names WHERE likeness = ?");
    entered.bindText(1, like);
    if (enter.step() != SqliteDatabase::kDone || entered.step() != SqliteDatabase::kRow) return std::nullopt;
    return entered.columnText(0);
}

} // namespace

StubNameBook::Found StubNameBook::claim(const std::string& sent) {
    const std::string normal = normalName(sent);
    // A kept account comes first, so an existing account is still found even if its name would not
    // pass the spacing check.
    if (const auto kept = keptAccount(sent, normal)) return {Kind::Person, *kept};
    if (!plainlySpaced(normal)) return {Kind::NotValid, ""};
    const std::string like = likeness(normal);
    if (const auto reserved = reservedAlike(like))
        return *reserved == normal ? Found{Kind::StubPlayer, normal} : Found{Kind::Alike, ""};
    std::optional<std::string> entered;
    StubStore::session().transaction([&](SqliteDatabase& db) {
        entered = enterIn(db, like, normal);
        // Returning false tells the transaction the entry failed.
        return entered.has_value();
    });
    if (!entered) return {Kind::Failed, ""};
    // The same name entered before, perhaps with its marks apart: his.
    if (normalName(*entered) == normal) return {Kind::Person, *entered};
    return {Kind::Alike, ""};
}

void StubNameBook::enterKeptAccounts() {
    size_t entered = 0;
    const bool kept = StubStore::session().transaction([&](SqliteDatabase& db) {
        // Keys from 'p' up to but not including 'q' are those beginning with 'p'; substr(key, 2)
        // drops that first character to leave the name.
        auto kept = db.prepare("SELECT substr(key, 2) FROM accounts WHERE key >= 'p' AND key < 'q' ORDER BY key");
        while (kept.step() == SqliteDatabase::kRow) {
            const std::string name = kept.columnText(0);
            // One failed entry ends the whole transaction with false, and the log reports failure
            // instead of a count.
            if (!enterIn(db, likeness(normalName(name)), name)) return false;
            ++entered;
        }
        return true;
    });
    platform::log(
        kept ? "portal-stub: the names of " + std::to_string(entered) + " kept accounts are in the name book"
             : std::string("portal-stub: the names of the kept accounts could not be entered in the name book"));
}

namespace {

// Whether `name` was entered now, inside the caller's transaction: when no name reads as it
// (entered, a stub player's or "banned") and no account is kept under it. Nothing when the
// file fails.
std::optional<bool> enteredNewIn(SqliteDatabase& db, const std::string& name) {
    const std::string like = likeness(name);
    // A reserved likeness or an account kept under the name is taken, not a failure: false.
    if (reservedAlike(like) || StubLedger::hasAccount(db, name)) return false;
    auto taken = db.prepareKept("SELECT 1 FROM names WHERE likeness = ?");
    taken.bindText(1, like);
    const int step = taken.step();
    if (step == SqliteDatabase::kRow) return false;
    if (step != SqliteDatabase::kDone) return std::nullopt;
    const auto entered = enterIn(db, like, name);
    if (!entered) return std::nullopt;
    // True only when the row now under the likeness holds this very name.
    return *entered == name;
}

} // namespace

std::optional<std::string> StubNameBook::socialName(int number) {
    // A bound far beyond the names anyone registers first: a name, not a loop without end.
    constexpr int kTries = 1000;
    std::optional<std::string> name;
    StubStore::session().transaction([&](SqliteDatabase& db) {
        auto given = db.prepareKept("SELECT name FROM social_names WHERE number = ?");
        given.bindInt(1, number);
        const int step = given.step();
        // A number that was already given a name always gets that same name back.
        if (step == SqliteDatabase::kRow) {
            name = given.columnText(0);
            return true;
        }
        if (step != SqliteDatabase::kDone) return false;
        const std::string base = "sn" + std::to_string(number);
        for (int k = 1; k <= kTries; ++k) {
            // For number 7 the candidates are "sn7", then "sn7_2", "sn7_3" and so on, up to
            // "sn7_1000".
            const std::string candidate = k == 1 ? base : base + "_" + std::to_string(k);
            const auto entered = enteredNewIn(db, candidate);
            if (!entered) return false;
            // A taken candidate moves on to the next suffix, while a failing file ends the
            // transaction.
            if (!*entered) continue;
            auto keep = db.prepareKept("INSERT INTO social_names (number, name) VALUES (?, ?)");
            keep.bindInt(1, number);
            keep.bindText(2, candidate);
            if (keep.step() != SqliteDatabase::kDone) return false;
            name = candidate;
            return true;
        }
        // When all 1000 candidates are taken, `name` stays empty and the failure is logged.
        return false;
    });
    if (!name) platform::log("portal-stub: no name could be given to social user " + std::to_string(number));
    return name;
}

std::string StubNameBook::refusal(const Found& found) {
    switch (found.kind) {
    case Kind::NotValid:
        return StubRegistration::notValid();
    case Kind::Alike:
        return say("Tên đăng nhập này dễ nhầm với tên của người chơi khác",
                   "This user name reads like another player's");
    case Kind::Failed:
        return StubLedger::tryAgainLater();
    case Kind::Person:
    // A person's own name and a stub player's are not refused, so they fall through to the empty
    // string.
    case Kind::StubPlayer:
        break;
    }
    return "";
}

} // namespace portalstub
