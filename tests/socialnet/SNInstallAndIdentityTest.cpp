/*
 * Tests the SDK's install announcement, the identity check made when a reauthorization brings back
 * a token, and how requests are logged and survive any answer. Each test drives the SDK through
 * the request fixture: `network_` registers the fake server's answers, `http_` records the
 * requests that actually went out, and `advance` plus `RunLoop::main().runUntil` let queued timers
 * and answers run. The install tests share a per-process chance to announce, which
 * `resetInstallPingForTesting` restores, and a date kept in user defaults under a key that ends
 * with the app id. The identity tests open a session with one token and then reauthorize with
 * another, and the server's three-part batch answer decides the outcome.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/Pasteboard.h"
#include "sdk/socialnet/SNLogger.h"
#include "sdk/socialnet/SNSettings.h"
#include "sdk/socialnet/json/SNDictionary.h"
#include "tests/socialnet/SNRequestTestSupport.h"
#include "tests/support/StateWaits.h"

#include <random>

namespace socialnet::test {
namespace {

using kavo::test::FakeSocialNetwork;

// Each install test starts with auto-publish on, the process's chance restored and no attribution
// or advertising id, so the only ids present are the ones the test sets itself.
class SNInstallTest : public RequestFixture {
protected:
    void SetUp() override {
        RequestFixture::SetUp();
        SNSettings::setShouldAutoPublishInstall(true);
        SNSettings::resetInstallPingForTesting();
        platform::Pasteboard::named("sn_app_attribution").clear();
        platform::AdvertisingId::setIdentifierForTesting("");
    }
    // The same clearing as in SetUp, so that an id set here cannot reach a fixture that runs later
    // in this process.
    void TearDown() override {
        platform::Pasteboard::named("sn_app_attribution").clear();
        platform::AdvertisingId::setIdentifierForTesting("");
        RequestFixture::TearDown();
    }
    // Schedules, lets the 0.1 s pass and waits for the requests the announcement makes.
    // The main loop keeps running meanwhile: the answer to the query reaches the
    // announcement there, and only then is the post sent.
    void announce(size_t requests) {
        SNSettings::autoPublishInstall(std::string("123"));
        advance(0.1);
        // The condition is `>=`, so with `requests` at 0 the wait ends at once. Extra requests are
        // not caught here; `nothingMoreComes` is what rules them out.
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return http_.requests().size() >= requests; }, 30));
    }
    // A negative check: while the main loop runs 0.3 s more, no request beyond the first
    // `requests` comes and, when `undated`, no date is stored.
    [[nodiscard]] bool nothingMoreComes(size_t requests, bool undated) {
        return kavo::test::nothingComesWithin(
            0.3, [&] { return http_.requests().size() > requests || (undated && !storedDate().isNull()); });
    }
    bool dateStored() {
        return platform::RunLoop::main().runUntil([this] { return !storedDate().isNull(); }, 30);
    }
    platform::Value storedDate() {
        // The key ends with the app id "123" that `announce` uses, so the date is stored for each
        // app id separately.
        return platform::UserDefaults::standard().objectForKey("com.socialnet.sdk:lastAttributionPing123");
    }
};

// Neither a pasteboard attribution nor an advertising id is set, so the announcement has nothing
// to send.
TEST_F(SNInstallTest, WithoutAnyIdNothingIsSentOrStored) {
    SNSettings::autoPublishInstall(std::string("123"));
    // 0.05 s is less than the 0.1 s delay, so the announcement is still a pending timer, which the
    // next line confirms.
    advance(0.05);
    EXPECT_TRUE(platform::RunLoop::main().nextTimerDate() >= 0);
    announce(0);
    EXPECT_TRUE(nothingMoreComes(0, true));
    EXPECT_TRUE(http_.requests().empty());
    EXPECT_TRUE(storedDate().isNull());
}

// The attribution id comes from the pasteboard. The app's answer allows attribution, so a query
// and then a post are expected.
TEST_F(SNInstallTest, AnAttributionIdIsQueriedThenPostedOnceAndTheDateStored) {
    platform::Pasteboard::named("sn_app_attribution").setString("ATTR-1");
    network_.answerGraph("/123", R"({"supports_attribution":true,"id":"123"})");
    network_.answerGraph("/123/activities", "true");
    announce(2);
    EXPECT_TRUE(dateStored());
    auto sent = http_.requests();
    ASSERT_EQ(sent.size(), 2u);
    // `rfind(prefix, 0) == 0` checks for a prefix, so parameters that follow the bundle are not
    // compared.
    EXPECT_EQ(sent[0].path.rfind("/123?fields=supports_attribution&migration_bundle=snsdk%3A20121003", 0), 0u)
        << sent[0].path;
    EXPECT_EQ(sent[1].method, "POST");
    std::vector<std::string> fields;
    // The post's form parts are compared as name=value pairs, in the order they were sent.
    for (auto& part : FakeSocialNetwork::readForm(sent[1].body))
        fields.push_back(part.name + "=" + part.content);
    EXPECT_EQ(fields, (std::vector<std::string>{"migration_bundle=snsdk:20121003", "format=json", "sdk=ios",
                                                "event=MOBILE_APP_INSTALL", "attribution=ATTR-1"}));
    // Once per process, and for good once a date is stored.
    announce(2);
    // Restoring the process's chance alone is not enough: the stored date still stops any further
    // request.
    SNSettings::resetInstallPingForTesting();
    announce(2);
    EXPECT_TRUE(nothingMoreComes(2, false));
    EXPECT_EQ(http_.requests().size(), 2u);
}

// The query fails with 500, so only one request goes out, no date is stored, and a second
// announcement in the same process sends nothing.
TEST_F(SNInstallTest, AQueryErrorStoresNothingAndSpendsTheProcessesChance) {
    platform::AdvertisingId::setIdentifierForTesting("ADV-1");
    network_.answerGraph("/123", R"({"error":{"code":1}})", 500);
    announce(1);
    // The error has reached the announcement before it is seen to store nothing.
    EXPECT_TRUE(answersHandled());
    EXPECT_TRUE(nothingMoreComes(1, true));
    EXPECT_EQ(http_.requests().size(), 1u);
    EXPECT_TRUE(storedDate().isNull());
    announce(1);
    EXPECT_TRUE(nothingMoreComes(1, false));
    EXPECT_EQ(http_.requests().size(), 1u);
}

TEST_F(SNInstallTest, APostErrorAllowsALaterAttempt) {
    platform::AdvertisingId::setIdentifierForTesting("ADV-1");
    network_.answerGraph("/123", R"({"supports_attribution":true})");
    network_.answerGraph("/123/activities", R"({"error":{"code":2}})", 500);
    announce(2);
    // The post's failure gives the process its chance back once its answer is handled:
    // until then a new announcement is not made. The third request is looked for before
    // each new announcement: the one that made it may have ended in a failed post, and so
    // given the chance back, before the wait looks again.
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [this] {
            if (http_.requests().size() >= 3) return true;
            SNSettings::autoPublishInstall(std::string("123"));
            advance(0.1);
            return http_.requests().size() >= 3;
        },
        30));
    // The third request is the second attempt's query and the fourth is its post. That post fails
    // against the same registered answer, which is why no date is stored afterwards.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([this] { return http_.requests().size() >= 4; }, 30));
    EXPECT_TRUE(nothingMoreComes(4, true));
    EXPECT_TRUE(storedDate().isNull());
    EXPECT_EQ(http_.requests().size(), 4u);
}

// When attribution is not supported, the query's answer alone is enough to store the date, and no
// post is made.
TEST_F(SNInstallTest, AnAppWithoutAttributionGetsTheDateAndNoPost) {
    platform::Pasteboard::named("sn_app_attribution").setString("ATTR-1");
    network_.answerGraph("/123", R"({"supports_attribution":false})");
    announce(1);
    EXPECT_TRUE(dateStored());
    EXPECT_TRUE(nothingMoreComes(1, false));
    EXPECT_EQ(http_.requests().size(), 1u);
}

// Reauthorization whose new token must belong to the same user as the old one.
class SNIdentityCheckTest : public RequestFixture {
protected:
    // Opens a session with OLD, asks for more and comes back with NEW.
    std::vector<std::string> reauthorize(std::shared_ptr<SNSession>& session) {
        platform_->multitasking = true;
        platform_->openableSchemes = {"snauth"};
        session = makeSession();
        session->openWithCompletionHandler(nullptr);
        EXPECT_TRUE(session->handleOpenURL("sn123://authorize#access_token=OLD&expires_in=3600"));
        std::vector<std::string> outcomes;
        session->reauthorizeWithPermissions(
            {"user_likes"}, SNSessionLoginBehavior::NoDialog, [&outcomes](SNSession&, const SNError& error) {
                // Records "ok" for success, or else the login-failed reason from the error, so
                // that outcomes compare as plain strings.
                outcomes.push_back(error.empty() ? "ok" : error.info(SNErrorLoginFailedReasonKey));
            });
        EXPECT_TRUE(session->handleOpenURL("sn123://authorize#access_token=NEW&expires_in=3600"));
        // The outcome comes only after the identity check's network round-trip, so the main loop
        // has to run until it arrives.
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !outcomes.empty(); }, kavo::test::kStateWait));
        return outcomes;
    }
};

TEST_F(SNIdentityCheckTest, TheSameUserTakesTheNewTokenAndItsPermissions) {
    // Both `id` parts are "42", so the user matches. The third part lists email and user_likes,
    // and these become the session's permissions.
    network_.answerGraph("/", R"([{"code":200,"body":"{\"id\":\"42\"}"},{"code":200,"body":"{\"id\":\"42\"}"},)"
                              R"({"code":200,"body":"{\"data\":[{\"email\":1,\"user_likes\":1}]}"}])");
    std::shared_ptr<SNSession> session;
    EXPECT_EQ(reauthorize(session), std::vector<std::string>{"ok"});
    EXPECT_EQ(session->stateValue(), 514);
    EXPECT_EQ(session->accessToken(), "NEW");
    EXPECT_EQ(session->permissions(), (std::vector<std::string>{"email", "user_likes"}));
    // The batch's form has two parts; the second carries the `me` lookup made with the NEW token.
    auto parts = FakeSocialNetwork::readForm(http_.requests().at(0).body);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[1].content.find("me?migration_bundle=snsdk%3A20121003&access_token=NEW&format=json&sdk=ios"),
              std::string::npos)
        << parts[1].content;
}

// Becoming active right after the callback must not be taken as a return without an answer while
// the identity check is still in flight.
TEST_F(SNIdentityCheckTest, ComingBackRightAfterTheCallbackIsNoCancelOfTheCheckInFlight) {
    network_.answerGraph("/", R"([{"code":200,"body":"{\"id\":\"42\"}"},{"code":200,"body":"{\"id\":\"42\"}"},)"
                              R"({"code":200,"body":"{\"data\":[{\"email\":1,\"user_likes\":1}]}"}])");
    platform_->multitasking = true;
    platform_->openableSchemes = {"snauth"};
    auto session = makeSession();
    session->openWithCompletionHandler(nullptr);
    ASSERT_TRUE(session->handleOpenURL("sn123://authorize#access_token=OLD&expires_in=3600"));
    // The session is made the active one so that `handleDidBecomeActive` acts on it, as at the end
    // of an app switch.
    SNSession::setActiveSession(session);
    std::vector<std::string> outcomes;
    session->reauthorizeWithPermissions(
        {"user_likes"}, SNSessionLoginBehavior::NoDialog, [&outcomes](SNSession&, const SNError& error) {
            outcomes.push_back(error.empty() ? "ok" : error.info(SNErrorLoginFailedReasonKey));
        });
    ASSERT_TRUE(session->handleOpenURL("sn123://authorize#access_token=NEW&expires_in=3600"));
    // The application becomes active as the callback is handled.
    session->handleDidBecomeActive();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !outcomes.empty(); }, kavo::test::kStateWait));
    EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
    EXPECT_EQ(session->accessToken(), "NEW");
}

// The first answer names another user ("43"); the second fails the lookup with 400 and a null
// third part. Both report the same wrong-user reason and keep the session open with OLD.
TEST_F(SNIdentityCheckTest, AnotherUserOrAFailedLookupKeepsTheOldToken) {
    for (const char* answer : {R"([{"code":200,"body":"{\"id\":\"42\"}"},{"code":200,"body":"{\"id\":\"43\"}"},)"
                               R"({"code":200,"body":"{\"data\":[]}"}])",
                               R"([{"code":200,"body":"{\"id\":\"42\"}"},{"code":400,"body":"{}"},null])"}) {
        network_.answerGraph("/", answer);
        std::shared_ptr<SNSession> session;
        EXPECT_EQ(reauthorize(session),
                  std::vector<std::string>{"com.socialnet.sdk:ErrorReauthorizeFailedReasonWrongUser"});
        EXPECT_EQ(session->accessToken(), "OLD");
        EXPECT_TRUE(session->isOpen());
        // Clears the active session so the next answer starts from none.
        SNSession::setActiveSession(nullptr);
    }
}

class SNRequestLogTest : public RequestFixture {};

TEST_F(SNRequestLogTest, NoLogLineHoldsATokenUnlessAskedTo) {
    for (bool includeTokens : {false, true}) {
        logLines.clear();
        // Resets the logger's class state so that each pass's behaviours take effect from the
        // start.
        SNLogger::resetClassStateForTesting();
        SNSettings::Behaviors behaviors{"sn_requests", "snurl_connections", "state_transitions",
                                        "perf_characteristics"};
        if (includeTokens) behaviors.insert("include_access_tokens");
        SNSettings::setLoggingBehavior(behaviors);
        auto session = openSession("TOKEN-SECRET", true);
        // The third part hands back a token, so TOKEN-FRESH can reach the log only through a
        // logged answer.
        network_.answerGraph("/",
                             R"([{"code":200,"body":"{\"id\":\"4\"}"},{"code":200,"body":"{}"},)"
                             R"({"code":200,"body":"{\"access_token\":\"TOKEN-FRESH\",\"expires_at\":2000000000}"}])");
        // The second request has no session and carries its token as a plain parameter, so a token
        // in the parameters is covered as well.
        auto other = SNDictionary::make();
        other->setObject("TOKEN-PLAIN", "access_token");
        std::vector<Outcome> outcomes;
        auto connection = std::make_shared<SNRequestConnection>();
        connection->addRequest(std::make_shared<SNRequest>(session, "me"), recordInto(outcomes));
        connection->addRequest(std::make_shared<SNRequest>(nullptr, "me", other), recordInto(outcomes));
        connection->start();
        ASSERT_TRUE(waitFor(outcomes, 2));
        std::string all;
        for (auto& line : logLines)
            all += line + "\n";
        // Each of the three tokens must appear in the log exactly when include_access_tokens is
        // set.
        for (const char* token : {"TOKEN-SECRET", "TOKEN-PLAIN", "TOKEN-FRESH"})
            EXPECT_EQ(all.find(token) != std::string::npos, includeTokens) << token << "\n" << all;
        EXPECT_NE(all.find("Request <#"), std::string::npos);
        SNSession::setActiveSession(nullptr);
        session->close();
        http_.serveTexts();
    }
}

TEST_F(SNRequestLogTest, RandomAnswersNeverCrashAndEveryHandlerHearsOnce) {
    // A fixed seed makes each of the 1000 rounds repeatable, and the failure message prints the
    // body that was used.
    std::mt19937 random(5);
    const std::vector<std::string> pieces{"[",       "]",         "{",
                                          "}",       "\"code\":", "200",
                                          "404",     "\"body\":", "\"{}\"",
                                          "\"[1]\"", "null",      ",",
                                          "\"x\"",   "true",      "\"{\\\"error\\\":{\\\"code\\\":190}}\""};
    const std::vector<std::string> types{"text/javascript", "image/png", "text/plain", "application/json"};
    const std::vector<int> statuses{200, 200, 400, 500, 302, 204};
    std::vector<std::string> paths{"a", "b", "c"};
    for (int round = 0; round < 1000; ++round) {
        std::string body;
        // A body has 0 to 11 random pieces, so it may be empty or not JSON at all.
        for (size_t n = random() % 12; n > 0; --n)
            body += pieces[random() % pieces.size()];
        size_t count = 1 + random() % 3;
        // Both the root and /a serve the same body, so the route a connection takes, alone or
        // batched, meets the same answer.
        network_.serveBody("/", types[random() % types.size()], body, statuses[random() % statuses.size()]);
        network_.serveBody("/a", types[random() % types.size()], body, statuses[random() % statuses.size()]);
        std::vector<Outcome> outcomes;
        auto connection = std::make_shared<SNRequestConnection>();
        for (size_t i = 0; i < count; ++i)
            connection->addRequest(std::make_shared<SNRequest>(nullptr, paths[i]), recordInto(outcomes));
        connection->start();
        ASSERT_TRUE(waitFor(outcomes, count)) << body;
        // `waitFor` ends once `count` outcomes are in; equality then shows that no handler was
        // heard twice.
        EXPECT_EQ(outcomes.size(), count);
    }
}

} // namespace
} // namespace socialnet::test
