// Answers of unusual shapes, and what a failed graph request leaves in the log.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "sdk/socialnet/SNGraphObjectArray.h"
#include "sdk/socialnet/SNSettings.h"
#include "sdk/socialnet/json/SNArray.h"
#include "sdk/socialnet/json/SNDictionary.h"
#include "tests/socialnet/SNRequestTestSupport.h"
#include "tests/support/RefusingPort.h"

namespace socialnet::test {
namespace {

// Adds nothing to RequestFixture, so each test gets that fixture's bundle, fake network and fresh
// disk cache from its SetUp.
class SNRequestAnswersTest : public RequestFixture {};

TEST_F(SNRequestAnswersTest, AnArrayBodyReachesTheHandlerAsAWrappedArray) {
    // The body is a top-level JSON array for a single request. The expected description keeps both
    // elements in order, and the second element keeps only its id.
    network_.answerGraph("/me/friends", R"([{"id":"7","name":"Lan"},{"id":"8"}])");
    auto outcomes = send(openSession(), {"me/friends"});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].error, nullptr);
    ASSERT_TRUE(outcomes[0].result.isArray());
    EXPECT_EQ(outcomes[0].result.description(), "({id = 7; name = Lan; }, {id = 8; })");
}

TEST_F(SNRequestAnswersTest, ABatchElementWithAnArrayBodyGetsItsResult) {
    // Path "/" answers the whole batch. Each element's body is itself JSON inside a string, so
    // element 0 carries an array of two numbers and element 1 an object.
    network_.answerGraph("/", R"([{"code":200,"body":"[1,2]"},{"code":200,"body":"{\"id\":\"2\"}"}])");
    auto outcomes = send(openSession(), {"a", "b"});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].error, nullptr);
    ASSERT_TRUE(outcomes[0].result.isArray());
    EXPECT_EQ(outcomes[0].result.array()->count(), 2u);
    EXPECT_EQ(outcomes[1].result.description(), "{id = 2; }");
}

// One table row: the raw JSON text put in the first batch element's code, the error code expected
// for that element (0 for none), and the status text that error should carry.
struct TextualCode {
    const char* code;
    int expectedError; // 0: none
    const char* status;
};

TEST_F(SNRequestAnswersTest, ATextualCodeCountsByItsLeadingInteger) {
    const TextualCode cases[] = {
        {R"("404")", 5, "404"},
        {R"(" 500 Internal")", 5, "500"},
        {R"("200")", 0, ""},
        {R"("204 No Content")", 0, ""},
        {R"("abc")", 5, "0"},
        {R"("-3")", 5, "-3"},
        {R"("99999999999999")", 5, "2147483647"},
    };
    for (auto& c : cases) {
        // Builds a two-element batch answer whose first code is the row's text, for example
        // "code":" 500 Internal", which the table expects to read as status "500". The row "abc"
        // expects "0", and the 14-digit row expects the largest int, 2147483647.
        network_.answerGraph("/", std::string(R"([{"code":)") + c.code + R"(,"body":"{}"},{"code":200,"body":"{}"}])");
        auto outcomes = send(openSession(), {"x", "y"});
        ASSERT_EQ(outcomes.size(), 2u) << c.code;
        // Rows that expect no error stop after the null-error check, so their status column is
        // never compared.
        if (!c.expectedError) {
            EXPECT_EQ(outcomes[0].error, nullptr) << c.code;
            continue;
        }
        ASSERT_TRUE(outcomes[0].error) << c.code;
        EXPECT_EQ(outcomes[0].error->code, c.expectedError) << c.code;
        EXPECT_EQ(outcomes[0].error->info("com.socialnet.sdk:HTTPStatusCode"), c.status) << c.code;
    }
}

TEST_F(SNRequestAnswersTest, AGraphRequestToARefusedPortLeavesNoTokenInTheLog) {
    // Port 0 would mean no refusing port was obtained, so the test stops there instead of sending
    // requests nowhere.
    const kavo::test::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const std::string base = closed.url();
    // Overwrites the fixture's Info.plist so the graph and REST hosts both point at the refused
    // port, then reloads the bundle from that path.
    platform::writeFileAtomically(bundle_ + "/Info.plist",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                  "<key>SocialNetGraphURL</key><string>" +
                                      base + "</string>\n<key>SocialNetRestURL</key><string>" + base +
                                      "</string>\n</dict>\n</plist>\n");
    platform::Bundle::main().setMainPath(bundle_);
    // The first pass runs with request logging left as the fixture set it, and the second turns
    // logging of requests on. Lines from both passes are checked below.
    for (bool logRequests : {false, true}) {
        if (logRequests) SNSettings::setLoggingBehavior(SNSettings::Behaviors{SNLoggingBehaviorSNRequests});
        auto outcomes = send(openSession("SECRET-TOKEN-55"), {"me"});
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_TRUE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].error->code, 5);
        // A two-request batch to the same refused address, so the batch road is checked for the
        // token as well.
        outcomes = send(openSession("SECRET-TOKEN-56"), {"me", "me/friends"});
        ASSERT_EQ(outcomes.size(), 2u);
    }
    bool sawAddress = false;
    for (auto& line : logLines) {
        // No log line may hold the token text. At least one line must name the failed "/me"
        // address on the refused base.
        EXPECT_EQ(line.find("SECRET-TOKEN"), std::string::npos) << line;
        sawAddress = sawAddress || line.find(base + "/me failed") != std::string::npos;
    }
    EXPECT_TRUE(sawAddress);
}

} // namespace
} // namespace socialnet::test
