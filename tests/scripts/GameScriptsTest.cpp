// The player's roads: every game's script played as `scripts/run --drive` plays it, by
// the client in a process of its own, headless on the real clock, against a stub on free
// ports of its own, with the copy of the bundle scripts/run writes for them and a data
// folder of its own. Each road ends with the script's result.
#include "platform/runtime/LookPace.h"
#include "tests/e2e/StubRun.h"
#include "tests/support/client/ClientTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace kavo::test {
namespace {

// A game's script and the stub's pause it may shorten (the stub players' thinking, a Cao
// Rua hand's time limit): the roads stay the same, only the waits on the stub end sooner.
struct Road {
    const char* game;
    const char* pause = nullptr;
    const char* seconds = nullptr;
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.game;
}

class GameScripts : public ClientFixture, public ::testing::WithParamInterface<Road> {};

TEST_P(GameScripts, TheScriptPlaysItsHandsAgainstTheStub) {
    const Road& road = GetParam();
    // Read by the stub as it starts, in its environment alone: set in this process's, it stayed
    // for the scripts that ran after it in the same process.
    std::map<std::string, std::string> environment;
    if (road.pause) environment[road.pause] = road.seconds;
    // In the slow-look mode the stub players of the card tables play at once, as in the
    // reading tests: a turn that leaves the player comes back within one look, so that a step
    // that waits for it to leave, not for what stays, fails every run (the client, started
    // with this process's environment, looks slowly too).
    if (road.pause && std::string(road.seconds) == "0.3" && platform::LookPace::interval() > 0)
        environment[road.pause] = "0.05";
    StubProcess stub({}, environment);
    ASSERT_TRUE(stub.ready()) << "the stub did not start";
    const std::string bundle = dataPath() + "/bundle";
    ASSERT_TRUE(writeStubBundle(stub, bundle));
    const std::string script = std::string("scripts/") + road.game + ".drive";
    const auto run = driveClient(bundle, dataPath() + "/client", sourceDir() + "/" + script);
    EXPECT_TRUE(run.passed()) << script << ": " << run.failure() << "\n(exit status "
                              << (run.status ? std::to_string(*run.status) : "none") << "), the whole run:\n"
                              << run.output;
}

INSTANTIATE_TEST_SUITE_P(Games, GameScripts,
                         ::testing::Values(Road{"tienlen", "KAVO_STUB_TIENLEN_PAUSE", "0.3"},
                                           Road{"tienlenmb", "KAVO_STUB_TIENLEN_PAUSE", "0.3"},
                                           Road{"phom", "KAVO_STUB_PHOM_PAUSE", "0.3"}, Road{"baicao"}, Road{"xizach"},
                                           Road{"maubinh"}, Road{"caorua", "KAVO_STUB_CAORUA_PAUSE", "10"},
                                           Road{"cotuong"}, Road{"coup"}),
                         [](const auto& info) { return std::string(info.param.game); });

} // namespace
} // namespace kavo::test
