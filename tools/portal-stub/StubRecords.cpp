/*
 * Keeps each person's records beside his money in the stub store's SQLite database: friend
 * answers, notices had, shop history, credited receipts and cards, and lottery tickets. Reads go
 * through `eachRow`, which opens a transaction of its own for each query. `answer` and `firstTime`
 * also open their own transactions. `addHistory`, `firstReceipt`, `firstCard`, `addTicket` and
 * `settle` work on the `db` of a transaction their caller already holds. A write that fails is
 * logged by `done` and comes back as false (or as nothing), and the transaction lambdas return
 * that value.
 */
#include "tools/portal-stub/StubRecords.h"

#include "platform/foundation/SqliteDatabase.h"
#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubStore.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace portalstub {

using platform::SqliteDatabase;
using platform::SqliteStatement;

namespace {

// How many of a person's tickets his list shows, the newest.
constexpr int kListedTickets = 20;

// Only `kDone` counts as kept; any other step result, `kRow` included, is logged with the
// database's message and returns false.
bool done(SqliteStatement& statement, SqliteDatabase& db) {
    if (statement.step() == SqliteDatabase::kDone) return true;
    platform::log("portal-stub: a record could not be kept: " + db.errorMessage());
    return false;
}

// The rows of a query about one person (its first value), each read by `row`.
void eachRow(const std::string& sql, const std::string& person, const std::function<void(SqliteStatement&)>& row) {
    // The lambda returns true whatever the query yields, and the loop stops at the first step that
    // is not a row.
    StubStore::session().transaction([&](SqliteDatabase& db) {
        auto query = db.prepare(sql);
        if (!query.isValid()) platform::log("portal-stub: the records cannot be read: " + db.errorMessage());
        query.bindText(1, person);
        while (query.step() == SqliteDatabase::kRow)
            row(query);
        return true;
    });
}

} // namespace

std::vector<int32_t> StubRecords::acceptedFriends(const std::string& person) {
    std::vector<int32_t> friends;
    eachRow("SELECT friend FROM friends WHERE person = ? AND accepted = 1 ORDER BY rowid", person,
            [&](SqliteStatement& row) { friends.push_back(int32_t(row.columnInt(0))); });
    return friends;
}

// Every friend row of the person is scanned, accepted or not, so a refused invitation counts as
// answered just as an accepted one does.
bool StubRecords::answered(const std::string& person, int32_t from) {
    bool found = false;
    eachRow("SELECT friend FROM friends WHERE person = ?", person,
            [&](SqliteStatement& row) { found = found || row.columnInt(0) == from; });
    return found;
}

void StubRecords::answer(const std::string& person, int32_t from, bool accepted) {
    // The first answer stands: an accepted friend is not refused by a late second answer.
    StubStore::session().transaction([&](SqliteDatabase& db) {
        auto keep = db.prepare("INSERT OR IGNORE INTO friends (person, friend, accepted) VALUES (?, ?, ?)");
        keep.bindText(1, person);
        keep.bindInt(2, from);
        keep.bindInt(3, accepted ? 1 : 0);
        return done(keep, db);
    });
}

// The check and the insert run in one transaction. When a row is found the lambda returns true,
// with nothing to undo, while `first` stays false. A failed insert leaves `first` false and
// returns false.
bool StubRecords::firstTime(const std::string& person, const std::string& what) {
    bool first = false;
    StubStore::session().transaction([&](SqliteDatabase& db) {
        auto seen = db.prepare("SELECT 1 FROM had WHERE person = ? AND what = ?");
        seen.bindText(1, person);
        seen.bindText(2, what);
        if (seen.step() == SqliteDatabase::kRow) return true;
        auto keep = db.prepare("INSERT INTO had (person, what) VALUES (?, ?)");
        keep.bindText(1, person);
        keep.bindText(2, what);
        first = done(keep, db);
        return first;
    });
    return first;
}

// Every notice row of the person is read, and the match is made here by comparing the text.
bool StubRecords::had(const std::string& person, const std::string& what) {
    bool found = false;
    eachRow("SELECT what FROM had WHERE person = ?", person,
            [&](SqliteStatement& row) { found = found || row.columnText(0) == what; });
    return found;
}

// The time is local time formatted as hours:minutes day/month/year. A failed insert is only
// logged: nothing is returned, so the caller's transaction goes on without the line.
void StubRecords::addHistory(SqliteDatabase& db, const std::string& person, const HistoryEntry& what, int64_t amount) {
    char time[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%H:%M %d/%m/%Y", &local);
    auto keep = db.prepareKept("INSERT INTO history (person, time, kind, subject, amount) VALUES (?, ?, ?, ?, ?)");
    keep.bindText(1, person);
    keep.bindText(2, time);
    keep.bindText(3, what.kind);
    keep.bindText(4, what.subject);
    keep.bindInt(5, amount);
    done(keep, db);
}

// Rows come in insertion order (rowid), so the oldest line is first.
std::vector<StubRecords::HistoryLine> StubRecords::history(const std::string& person) {
    std::vector<HistoryLine> lines;
    eachRow("SELECT time, kind, subject, amount FROM history WHERE person = ? ORDER BY rowid", person,
            [&](SqliteStatement& row) {
                lines.push_back({row.columnText(0), {row.columnText(1), row.columnText(2)}, row.columnInt(3)});
            });
    return lines;
}

namespace {

// Whether the row of the `values` `key` binds is kept for the first time (`seen`, which
// `seenBy` binds, finds none): then `keep` (the values, then the person) keeps it inside the
// caller's transaction. Nothing when the file fails.
std::optional<bool> keptFirst(SqliteDatabase& db, const std::string& seen,
                              const std::function<void(SqliteStatement&)>& seenBy, const std::string& keep, int values,
                              const std::function<void(SqliteStatement&)>& key, const std::string& person) {
    // The result is false when `seen` finds a row and nothing when that step fails. It is true
    // only after `keep` is done.
    auto found = db.prepare(seen);
    seenBy(found);
    const int step = found.step();
    if (step == SqliteDatabase::kRow) return false;
    if (step != SqliteDatabase::kDone) return std::nullopt;
    auto kept = db.prepare(keep);
    key(kept);
    // The person follows the values. For receipts (1 value) he is bound at 2, and for cards (2
    // values) at 3.
    kept.bindText(values + 1, person);
    if (!done(kept, db)) return std::nullopt;
    return true;
}

} // namespace

std::optional<bool> StubRecords::firstReceipt(SqliteDatabase& db, const std::string& receipt,
                                              const std::string& person) {
    // One binder serves both statements, since each binds the receipt at position 1.
    const auto byReceipt = [&](SqliteStatement& statement) { statement.bindText(1, receipt); };
    return keptFirst(db, "SELECT 1 FROM receipts WHERE receipt = ?", byReceipt,
                     "INSERT INTO receipts (receipt, person) VALUES (?, ?)", 1, byReceipt, person);
}

std::optional<bool> StubRecords::firstCard(SqliteDatabase& db, int8_t carrier, const std::string& serial,
                                           const std::string& person) {
    // Seen by its serial alone, whatever kind it was credited under.
    return keptFirst(
        db, "SELECT 1 FROM cards WHERE serial = ?", [&](SqliteStatement& statement) { statement.bindText(1, serial); },
        "INSERT INTO cards (carrier, serial, person) VALUES (?, ?, ?)", 2,
        [&](SqliteStatement& statement) {
            statement.bindInt(1, carrier);
            statement.bindText(2, serial);
        },
        person);
}

void StubRecords::addTicket(SqliteDatabase& db, const std::string& person, const Ticket& ticket) {
    auto keep = db.prepareKept("INSERT INTO tickets (person, draw, number, stake) VALUES (?, ?, ?, ?)");
    keep.bindText(1, person);
    keep.bindInt(2, ticket.draw);
    keep.bindInt(3, ticket.number);
    keep.bindInt(4, ticket.stake);
    done(keep, db);
}

std::vector<StubRecords::Ticket> StubRecords::tickets(const std::string& person) {
    std::vector<Ticket> tickets;
    // The newest `kListedTickets` rows are taken by rowid, newest first. The reverse below
    // restores oldest first: with 25 tickets, the 6th through the 25th come back in that order.
    eachRow("SELECT draw, number, stake FROM tickets WHERE person = ? ORDER BY rowid DESC LIMIT " +
                std::to_string(kListedTickets),
            person, [&](SqliteStatement& row) {
                tickets.push_back({int32_t(row.columnInt(0)), int32_t(row.columnInt(1)), int32_t(row.columnInt(2))});
            });
    std::reverse(tickets.begin(), tickets.end());
    return tickets;
}

std::vector<StubRecords::Result> StubRecords::settle(SqliteDatabase& db, const std::string& person, int32_t openDraw,
                                                     const std::function<int32_t(int32_t)>& winningOf) {
    // Unsettled tickets of every draw before `openDraw` are read, and later draws are left for
    // another settlement.
    auto open = db.prepare("SELECT draw, number, stake FROM tickets WHERE person = ? AND settled = 0 AND draw < ?");
    open.bindText(1, person);
    open.bindInt(2, openDraw);
    std::map<int32_t, Result> byDraw;
    while (open.step() == SqliteDatabase::kRow) {
        const int32_t draw = int32_t(open.columnInt(0));
        // `try_emplace` calls `winningOf` only the first time a draw appears. A draw in which no
        // ticket won still yields a result, with `won` at 0.
        Result& result = byDraw.try_emplace(draw, Result{draw, winningOf(draw), 0}).first->second;
        // `kPrizeTimes` is int64_t, so the product is 64-bit. For example, a stake of 1000 on the
        // winning number adds 70000.
        if (open.columnInt(1) == result.winning) result.won += open.columnInt(2) * kPrizeTimes;
    }
    // The same conditions mark exactly the rows just read. If this fails, no results are returned,
    // so no winnings are paid for tickets still unsettled.
    auto mark = db.prepare("UPDATE tickets SET settled = 1 WHERE person = ? AND settled = 0 AND draw < ?");
    mark.bindText(1, person);
    mark.bindInt(2, openDraw);
    if (!done(mark, db)) return {};
    std::vector<Result> results;
    // The map is keyed by draw, so results come out in ascending draw order.
    for (const auto& entry : byDraw)
        results.push_back(entry.second);
    return results;
}

} // namespace portalstub
