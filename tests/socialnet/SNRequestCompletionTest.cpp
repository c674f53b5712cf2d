/*
 * Drives requests through SNRequestConnection against the fake graph network and checks what
 * completion handlers, legacy delegates, sessions, the token cache and the disk cache hold
 * afterwards. Each test has network_ answer a path with a body and status, starts requests with
 * send or a hand-built connection, then runs the main loop through waitFor or runUntil until the
 * expected outcomes or states arrive. The cases cover answers whose inner error code is 190, batch
 * answers that do not fit the request count, per-element checks, cancellation, token extension
 * after a completion, and which statuses are written to the disk cache.
 */
#include "platform/runtime/RunLoop.h"
#include "sdk/socialnet/SNDataDiskCache.h"
#include "sdk/socialnet/SNSessionTokenCachingStrategy.h"
#include "sdk/socialnet/json/SNArray.h"
#include "sdk/socialnet/json/SNDictionary.h"
#include "tests/socialnet/SNRequestTestSupport.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/StateWaits.h"

namespace socialnet::test {
namespace {

class SNRequestCompletionTest : public RequestFixture {
protected:
    // Compares results by their description text, for example "{id = 2; }".
    static std::string resultText(const Outcome& outcome) { return outcome.result.description(); }
};

TEST_F(SNRequestCompletionTest, AnInvalidTokenClosesTheSessionAndClearsItBeforeTheHandlerRuns) {
    auto session = openSession("TOKEN-1");
    // Status 400 with an error body whose inner code is 190. The test expects the session to be
    // closed and the cached token cleared before the handler runs.
    network_.answerGraph("/me", R"({"error":{"code":190,"message":"expired"}})", 400);
    SNSessionState seen = SNSessionState::Created;
    std::vector<Outcome> outcomes;
    auto request = std::make_shared<SNRequest>(session, "me");
    request->startWithCompletionHandler([&](SNRequestConnection&, const SNValue& result, const SNErrorPtr& error) {
        // Read inside the handler, not after waitFor, so it records the session state at the
        // moment the handler ran.
        seen = session->state();
        outcomes.push_back({result, error});
    });
    ASSERT_TRUE(waitFor(outcomes, 1));
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->code, 5);
    EXPECT_EQ(outcomes[0].error->info("com.socialnet.sdk:HTTPStatusCode"), "400");
    // The parsed response wraps the HTTP status and the decoded body together as {code = 400; body
    // = ...}.
    EXPECT_EQ(outcomes[0].error->parsedJSONResponse.description(),
              "{code = 400; body = {error = {code = 190; message = expired; }; }; }");
    EXPECT_TRUE(outcomes[0].result.isNull());
    EXPECT_EQ(seen, SNSessionState::Closed);
    // The default token cache must hold nothing afterwards.
    EXPECT_TRUE(SNSessionTokenCachingStrategy::defaultInstance()->fetchTokenInformation().isNull());
}

TEST_F(SNRequestCompletionTest, APlainTextBodyArrivesWrapped) {
    // The body is the text "true". It is expected to arrive as a dictionary that holds this text
    // as a string under SOCIALNET_NON_JSON_RESULT.
    network_.answerGraph("/me/likes", "true");
    auto outcomes = send(openSession(), {"me/likes"});
    EXPECT_EQ(outcomes[0].error, nullptr);
    ASSERT_TRUE(outcomes[0].result.isDictionary());
    EXPECT_EQ(outcomes[0].result.dictionary()->objectForKey("SOCIALNET_NON_JSON_RESULT").string(), "true");
}

TEST_F(SNRequestCompletionTest, BatchAnswersThatDoNotFitGiveEveryHandlerCodeFour) {
    auto session = openSession();
    // Two answers for three requests: every handler gets code 4. Each error's parsed response is
    // element 0 of the answer, as its body {id = 1; } shows.
    network_.answerGraph("/", R"([{"code":200,"body":"{\"id\":\"1\"}"},{"code":200,"body":"{}"}])");
    auto short_ = send(session, {"a", "b", "c"});
    ASSERT_EQ(short_.size(), 3u);
    for (auto& outcome : short_) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, 4);
        ASSERT_TRUE(outcome.error->parsedJSONResponse.isDictionary());
        EXPECT_EQ(outcome.error->parsedJSONResponse.dictionary()->objectForKey("body").description(), "{id = 1; }");
    }
    // An object instead of an array for a two-request batch also gives code 4, but with no parsed
    // response.
    network_.answerGraph("/", R"({"id":"1"})");
    auto object = send(session, {"a", "b"});
    for (auto& outcome : object) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, 4);
        EXPECT_TRUE(outcome.error->parsedJSONResponse.isNull());
    }
}

TEST_F(SNRequestCompletionTest, EachBatchElementIsCheckedOnItsOwn) {
    // Four elements: a 404 with an error body, a 200 object, a JSON null, and a 200 whose body
    // holds an error_msg key.
    network_.answerGraph("/", R"([{"code":404,"body":"{\"error\":{\"code\":803}}"},)"
                              R"({"code":200,"body":"{\"id\":\"2\"}"},null,)"
                              R"({"code":200,"body":"{\"error_msg\":\"no\"}"}])");
    auto outcomes = send(openSession(), {"a", "b", "c", "d"});
    ASSERT_EQ(outcomes.size(), 4u);
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->code, 5);
    EXPECT_EQ(outcomes[0].error->info("com.socialnet.sdk:HTTPStatusCode"), "404");
    // The parsed response for element 0 is the element itself, so its code reads "404".
    EXPECT_EQ(outcomes[0].error->parsedJSONResponse.dictionary()->objectForKey("code").description(), "404");
    EXPECT_EQ(outcomes[1].error, nullptr);
    EXPECT_EQ(resultText(outcomes[1]), "{id = 2; }");
    EXPECT_EQ(outcomes[2].error, nullptr);
    // A null element gives neither an error nor a result.
    EXPECT_TRUE(outcomes[2].result.isNull());
    // Only an element's own keys are checked, not those inside its body.
    EXPECT_EQ(outcomes[3].error, nullptr);
    EXPECT_EQ(resultText(outcomes[3]), "{error_msg = no; }");
}

TEST_F(SNRequestCompletionTest, AnImageAnswerIsCodeSixAndATransportFailureCodeFive) {
    // Serves image bytes at the picture path. The expected error is code 6 with status text "0".
    network_.serveImage("/me/picture", "\x89PNG");
    auto image = send(openSession(), {"me/picture"});
    ASSERT_TRUE(image[0].error);
    EXPECT_EQ(image[0].error->code, 6);
    EXPECT_EQ(image[0].error->info("com.socialnet.sdk:HTTPStatusCode"), "0");

    // The connection is built by hand so that its URL request can be pointed at the refused port.
    // The request has no session.
    const kavo::test::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    std::vector<Outcome> outcomes;
    auto connection = std::make_shared<SNRequestConnection>();
    connection->addRequest(std::make_shared<SNRequest>(nullptr, "me"), recordInto(outcomes));
    connection->setUrlRequest(platform::HttpRequest::get(closed.url() + "/me"));
    connection->start();
    ASSERT_TRUE(waitFor(outcomes, 1));
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->code, 5);
    // Even this transport failure is expected to report status "200", with the platform's own
    // error attached as inner in domain "platform.url".
    EXPECT_EQ(outcomes[0].error->info("com.socialnet.sdk:HTTPStatusCode"), "200");
    ASSERT_TRUE(outcomes[0].error->inner);
    EXPECT_EQ(outcomes[0].error->inner->domain, "platform.url");
}

TEST_F(SNRequestCompletionTest, CancellingGivesEveryHandlerCodeOne) {
    // Holding the server's connections keeps both requests in flight, so cancel runs before any
    // answer can arrive.
    http_.holdConnections();
    std::vector<Outcome> outcomes;
    auto connection = std::make_shared<SNRequestConnection>();
    connection->addRequest(std::make_shared<SNRequest>(nullptr, "a"), recordInto(outcomes));
    connection->addRequest(std::make_shared<SNRequest>(nullptr, "b"), recordInto(outcomes));
    connection->start();
    connection->cancel();
    // Checked right after cancel, without running the loop: both handlers must already have run
    // within cancel.
    ASSERT_EQ(outcomes.size(), 2u);
    for (auto& outcome : outcomes) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, 1);
        EXPECT_EQ(outcome.error->domain, "com.socialnet.sdk");
        EXPECT_TRUE(outcome.result.isNull());
    }
    EXPECT_EQ(connection->state(), SNRequestConnection::State::Cancelled);
}

TEST_F(SNRequestCompletionTest, MissingPermissionsOfASystemAccountRenewTheAuthorization) {
    // The fake platform reports a system account, and the session is opened with login type 1. A
    // 403 whose inner code is 200 must make the SDK call renewSystemAccountCredentials exactly
    // once. The fake answers that call at once, and the session stays open.
    platform_->systemAccount = true;
    auto session = openSession("TOKEN-1", false, 1);
    network_.answerGraph("/me/feed", R"({"error":{"code":200}})", 403);
    auto outcomes = send(session, {"me/feed"});
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].error->code, 5);
    EXPECT_EQ(platform_->renewals, 1);
    EXPECT_TRUE(session->isOpen());
}

// Records each delegate callback as a string in call order. The response entry shows -1 when there
// is no response, and the fail entry shows 0 when there is no error.
class LegacyDelegate : public SNRequestDelegate {
public:
    std::vector<std::string> calls;
    void requestLoading(SNRequest&) override { calls.push_back("loading"); }
    void requestDidReceiveResponse(SNRequest&, const std::optional<SNURLResponse>& response) override {
        calls.push_back("response " + std::to_string(response ? response->statusCode : -1));
    }
    void requestDidLoadRawResponse(SNRequest&, const std::string& data) override { calls.push_back("raw " + data); }
    void requestDidLoad(SNRequest&, const SNValue& result) override { calls.push_back("load " + result.description()); }
    void requestDidFailWithError(SNRequest&, const SNErrorPtr& error) override {
        calls.push_back("fail " + std::to_string(error ? error->code : 0));
    }
};

TEST_F(SNRequestCompletionTest, ALegacyDelegateHearsTheOutcomeInOrder) {
    network_.answerGraph("/me", R"({"id":"4"})");
    LegacyDelegate delegate;
    auto request = std::make_shared<SNRequest>(openSession(), "me");
    // The delegate is set before starting. With a delegate present, the completion handler given
    // to start must never be called, as handlerCalled checks below.
    request->setDelegate(&delegate);
    bool handlerCalled = false;
    auto connection = request->startWithCompletionHandler(
        [&](SNRequestConnection&, const SNValue&, const SNErrorPtr&) { handlerCalled = true; });
    // The request is already Loading when start returns, before the main loop has run.
    EXPECT_EQ(request->state(), SNRequest::State::Loading);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return request->state() == SNRequest::State::Complete; },
                                                   kavo::test::kStateWait));
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"loading", "response 200", "raw {\"id\":\"4\"}", "load {id = 4; }"}));
    EXPECT_FALSE(handlerCalled);

    LegacyDelegate failing;
    // The server now answers with status 500. This session-less request must produce only
    // "loading" then "fail 5", with no response or raw entries.
    http_.answerStatus(500);
    auto failed = std::make_shared<SNRequest>(nullptr, "me");
    failed->setDelegate(&failing);
    // A null handler, so the outcome reaches only the delegate and the request's own error().
    failed->startWithCompletionHandler(nullptr);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return failed->state() == SNRequest::State::Complete; },
                                                   kavo::test::kStateWait));
    EXPECT_EQ(failing.calls, (std::vector<std::string>{"loading", "fail 5"}));
    ASSERT_TRUE(failed->error());
    EXPECT_EQ(failed->error()->code, 5);
}

TEST_F(SNRequestCompletionTest, AnInvalidTokenInALaterElementOfAFailedBatchClosesThatRequestsSession) {
    auto first = openSession("TOKEN-A");
    auto second = openSession("TOKEN-B");
    // The whole batch comes back with status 400. Element 0 is a plain 200 object, and only
    // element 1 carries inner code 190.
    network_.answerGraph("/",
                         R"([{"code":200,"body":"{\"id\":\"1\"}"},)"
                         R"({"code":400,"body":"{\"error\":{\"code\":190}}"}])",
                         400);
    std::vector<Outcome> outcomes;
    auto connection = std::make_shared<SNRequestConnection>();
    connection->addRequest(std::make_shared<SNRequest>(first, "a"), recordInto(outcomes));
    connection->addRequest(std::make_shared<SNRequest>(second, "b"), recordInto(outcomes));
    connection->start();
    ASSERT_TRUE(waitFor(outcomes, 2));
    ASSERT_TRUE(outcomes[1].error);
    EXPECT_EQ(outcomes[1].error->code, 5);
    // Each element is judged on its own, so only the session of request "b" is closed.
    EXPECT_TRUE(first->isOpen()) << "element 0 carries no invalid token";
    EXPECT_EQ(second->state(), SNSessionState::Closed);
}

TEST_F(SNRequestCompletionTest, ACompletedRequestStartsATokenExtensionThatIsDue) {
    // Passing true stores the token as a login token, which the fixture makes due for extension.
    // Advancing the manual clock two days follows.
    auto session = openSession("TOKEN-1", true);
    network_.answerGraph("/me", R"({"id":"4"})");
    advance(2 * 86400);
    std::vector<Outcome> outcomes;
    // Answered through the cache road, which piggybacks nothing at the start.
    auto connection = std::make_shared<SNRequestConnection>();
    connection->addRequest(std::make_shared<SNRequest>(session, "me"), recordInto(outcomes));
    // Starting through the cache identity adds no extension request to this batch, as the single
    // request checked below shows.
    connection->startWithCacheIdentity(std::string("due"), false);
    ASSERT_TRUE(waitFor(outcomes, 1));
    ASSERT_EQ(connection->requests().size(), 1u);
    // Waits for a second HTTP request to the server, which must be the extension call, its path
    // beginning with "/method/auth.extendSSOAccessToken?".
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return http_.requests().size() >= 2; }, kavo::test::kStateWait));
    EXPECT_EQ(http_.requests()[1].path.rfind("/method/auth.extendSSOAccessToken?", 0), 0u) << http_.requests()[1].path;
    // Not again within the hour.
    std::vector<Outcome> later;
    auto again = std::make_shared<SNRequestConnection>();
    again->addRequest(std::make_shared<SNRequest>(session, "me"), recordInto(later));
    again->startWithCacheIdentity(std::string("due"), false);
    ASSERT_TRUE(waitFor(later, 1));
    // Runs posted work so any extension the second completion posted would have reached the server
    // before the count.
    platform::RunLoop::main().runPending();
    size_t extensions = 0;
    for (auto& request : http_.requests())
        extensions += request.path.rfind("/method/auth.extendSSOAccessToken?", 0) == 0;
    // Counts every recorded path beginning with the extension prefix. Exactly one is allowed
    // across both connections.
    EXPECT_EQ(extensions, 1u);
}

TEST_F(SNRequestCompletionTest, AnExtensionAnswerWithoutATokenKeepsTheTokenAndTakesTheDate) {
    auto session = openSession("TOKEN-1", true);
    // send goes through plain start, which adds the extension to the batch. Element 1 is therefore
    // the extension's answer: it carries expires_at but no access token.
    network_.answerGraph("/", R"([{"code":200,"body":"{\"id\":\"4\"}"},)"
                              R"({"code":200,"body":"{\"expires_at\":2000000000}"}])");
    advance(2 * 86400);
    auto outcomes = send(session, {"me"});
    platform::RunLoop::main().runPending();
    // The session is extended and keeps "TOKEN-1", but takes 2000000000 as its new expiration
    // date. The cached token stays the same.
    EXPECT_EQ(session->state(), SNSessionState::OpenTokenExtended);
    EXPECT_EQ(session->accessToken(), "TOKEN-1");
    EXPECT_EQ(session->expirationDate(), 2000000000.0);
    auto cached = SNSessionTokenCachingStrategy::defaultInstance()->fetchTokenInformation();
    EXPECT_EQ(cached.get(SNTokenInformationTokenKey).stringValue(), "TOKEN-1");
}

TEST_F(SNRequestCompletionTest, OnlyAStatus200AnswerIsKeptInTheCache) {
    auto session = openSession("TOKEN-1");
    const std::string query = "?migration_bundle=snsdk%3A20121003&format=json&sdk=ios&access_token=TOKEN-1";
    for (int status : {200, 201, 204, 304, 404, 500}) {
        // Each status gets its own path, for example 404 becomes "/s404", so no answer can come
        // from an earlier entry.
        const std::string path = "/s" + std::to_string(status);
        network_.answerGraph(path, R"({"id":"4"})", status);
        std::vector<Outcome> outcomes;
        auto connection = std::make_shared<SNRequestConnection>();
        // substr(1) drops the leading slash: "/s200" becomes "s200".
        connection->addRequest(std::make_shared<SNRequest>(session, path.substr(1)), recordInto(outcomes));
        connection->startWithCacheIdentity(std::string("kept"), true);
        ASSERT_TRUE(waitFor(outcomes, 1)) << status;
        // Lets any queued cache write finish before the lookup, so a missing entry is not just an
        // unfinished write.
        SNDataDiskCache::sharedCache().waitUntilIdle();
        const auto stored =
            SNDataDiskCache::sharedCache().dataForURL("SNRequestCache://kept/" + network_.graphBase() + path + query);
        // Only the status-200 answer may have stored data.
        EXPECT_EQ(stored.has_value(), status == 200) << status;
    }
}

TEST_F(SNRequestCompletionTest, AnInvalidTokenOnTheLegacyRoadExpiresTheRequestAndClosesTheSession) {
    // The same 400 answer with inner code 190, but through a delegate and a null handler.
    network_.answerGraph("/me", R"({"error":{"code":190,"message":"expired"}})", 400);
    LegacyDelegate delegate;
    auto session = openSession();
    auto request = std::make_shared<SNRequest>(session, "me");
    request->setDelegate(&delegate);
    request->startWithCompletionHandler(nullptr);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return request->state() == SNRequest::State::Complete; },
                                                   kavo::test::kStateWait));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"loading", "fail 5"}));
    // On this road the request reports the expiry itself through sessionDidExpire, and the session
    // is closed.
    EXPECT_TRUE(request->sessionDidExpire());
    EXPECT_FALSE(session->isOpen());

    // Any other failure leaves the session open.
    network_.answerGraph("/me", R"({"error":{"code":100,"message":"bad"}})", 400);
    LegacyDelegate other;
    // A new session with its own token, since the first one is now closed.
    auto open = openSession("TOKEN-2");
    auto second = std::make_shared<SNRequest>(open, "me");
    second->setDelegate(&other);
    second->startWithCompletionHandler(nullptr);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return second->state() == SNRequest::State::Complete; },
                                                   kavo::test::kStateWait));
    // Inner code 100 marks no expiry and keeps this session open.
    EXPECT_FALSE(second->sessionDidExpire());
    EXPECT_TRUE(open->isOpen());
}

} // namespace
} // namespace socialnet::test
