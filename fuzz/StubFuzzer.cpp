// Feeds arbitrary requests to the portal stub's command handlers, as one connection's
// requests reach them: any command id, any body, before and after a sign-in. A handler
// must drop what it cannot use; no number it reads may overflow, index or size past what
// it holds.
//
// Input: byte 0 (bit 0: the requests come after a sign-in), then requests, each a
// two-byte command id, a two-byte body length and the body (cut at the input's end). A
// change of money or ownership that the stub refuses is a crash too: a row that moves money
// without its mark, or a settlement that pays outside a hand a table dealt.
//
// Every row of the stub's table is seeded as it starts, read from the table itself: in the
// first corpus folder named, an input that signs in, chooses the row's game, sits at board
// 1 and sends a request that reaches the row (its sub where its requests hold it), so that
// the fuzzing reaches every row, a row added tomorrow too.

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubCommands.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubMoneyRefusal.h"
#include "tools/portal-stub/StubPortal.h"
#include "tools/portal-stub/StubSocialNet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// One stub for the whole run, without a connection: its replies go nowhere. Its tables are
// the program's: the social network's sign-in among them.
portalstub::StubPortal& stub() {
    static auto* portal = [] {
        static portalstub::StubSocialNet socialNet(1);
        auto* made = new portalstub::StubPortal(portalserver::Fd(), "Kavo Local|127.0.0.1:12346", 600);
        made->readyToServe({socialNet.signInCommand()});
        made->serve();
        return made;
    }();
    return *portal;
}

// Appends a request (its command, its body's length, its body) to an input.
void appendRequest(std::vector<uint8_t>& input, int16_t command, const std::vector<uint8_t>& body) {
    const auto length = uint16_t(body.size());
    for (const int byte : {command >> 8, command & 0xff, length >> 8, length & 0xff})
        input.push_back(uint8_t(byte));
    input.insert(input.end(), body.begin(), body.end());
}

// The input that reaches `row` at `game`: signed in, the game chosen, seated at board 1 of
// room 1 with `join`, then the row's request: its sub where the row's requests hold it
// (after the room and the board for a table's own game command), then a room and a board, a
// seat and an amount, and a text of digits.
std::vector<uint8_t> seedOf(const portalstub::StubCommands::Row& row, int game, int16_t join) {
    std::vector<uint8_t> input = {1};
    appendRequest(input, 61, {uint8_t(game)});
    appendRequest(input, join, {1, 1, 0, 0});
    std::vector<uint8_t> body(row.subAt, 1);
    for (size_t i = row.subSize; i > 0; --i)
        body.push_back(uint8_t(uint32_t(row.sub) >> (8 * (i - 1))));
    const std::vector<uint8_t> rest = {1, 1, 0, 0, 0x0f, 0xa1, 0, 0, 0x03, 0xe8, 0, 4, '1', '2', '3', '4'};
    body.insert(body.end(), rest.begin(), rest.end());
    appendRequest(input, row.command, body);
    return input;
}

// Writes a seed for every row of the stub's table into `folder` (one it already holds is
// left as it is). A row of every game is reached at a game no row names.
void seedEveryRow(const std::filesystem::path& folder) {
    using portalstub::StubCommand;
    const auto rows = stub().rows();
    std::set<int> games;
    std::set<int> ownJoins;
    for (const auto& row : rows) {
        if (row.game != StubCommand::kAnyGame) games.insert(row.game);
        if (row.command == 1900) ownJoins.insert(row.game);
    }
    int noTable = 0;
    while (games.count(noTable))
        ++noTable;
    for (const auto& row : rows) {
        const int game = row.game == StubCommand::kAnyGame ? noTable : row.game;
        const std::string name = "row-" + std::to_string(row.command) + "-" +
                                 (row.sub == StubCommand::kEverySub ? "every" : std::to_string(row.sub)) + "-" +
                                 std::to_string(game);
        if (std::filesystem::exists(folder / name)) continue;
        const auto seed = seedOf(row, game, ownJoins.count(game) ? 1900 : 8);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Every dropped request is logged, and the log is let go. A change of money or ownership
    // the stub refuses (a row without its mark, a settlement of a hand no table dealt) is a
    // fault to find: every refusal calls the hook, on the thread that refused.
    platform::setLogSink([](const std::string&) {});
    portalstub::StubMoneyRefusal::setHook([] { __builtin_trap(); });
    stub();
    // The first corpus folder named: the first argument that is no option and a folder.
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        if (argument.empty() || argument[0] == '-' || !std::filesystem::is_directory(argument)) continue;
        seedEveryRow(argument);
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    portalstub::StubPortal& portal = stub();
    portalstub::StubLedger::session().signOut();
    if (data[0] & 1) {
        kavo::Message signIn(1);
        signIn.writeUTF("fuzz");
        signIn.writeUTF("123");
        signIn.writeUTF("1.0");
        portal.answer(signIn);
    }
    for (size_t at = 1; at + 4 <= size;) {
        const auto command = int16_t(data[at] << 8 | data[at + 1]);
        const size_t length = std::min<size_t>(size_t(data[at + 2] << 8 | data[at + 3]), size - at - 4);
        at += 4;
        kavo::Message request(command, std::vector<uint8_t>(data + at, data + at + length));
        at += length;
        portal.answer(request);
    }
    return 0;
}
