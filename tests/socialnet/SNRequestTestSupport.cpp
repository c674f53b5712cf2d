/*
 * Implements RequestFixture on top of SessionFixture. SetUp swaps the login-only bundle for one
 * whose graph and REST hosts are the FakeSocialNetwork's base and whose dialog host stays the
 * login host, and gives the shared disk cache a folder inside the test's data directory. Tests
 * open sessions from a stored token, start requests and collect each handler's result and error
 * into an Outcome vector that waitFor polls on the main run loop. TearDown drains the cache,
 * restores settings and the bundle, and checks that every HTTP request has finished before
 * SessionFixture tears down the rest.
 */
#include "tests/socialnet/SNRequestTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Url.h"
#include "platform/runtime/RunLoop.h"
#include "sdk/socialnet/SNDataDiskCache.h"
#include "sdk/socialnet/SNLogger.h"
#include "sdk/socialnet/SNSettings.h"
#include "tests/support/StateWaits.h"

namespace socialnet::test {

void RequestFixture::SetUp() {
    // Must run first, because it sets the data directory that the bundle and cache paths here are
    // built from.
    SessionFixture::SetUp();
    bundle_ = platform::joinPath(platform::dataDirectory(), "bundle");
    platform::createDirectories(bundle_);
    const std::string base = network_.graphBase();
    platform::writeFileAtomically(
        bundle_ + "/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>SocialNetDialogURL</key><string>" +
            loginHostBase() +
            "</string>\n"
            "<key>SocialNetGraphURL</key><string>" +
            base +
            "</string>\n"
            "<key>SocialNetRestURL</key><string>" +
            base +
            "</string>\n"
            "<key>SocialNetCDNHostSuffixes</key><array><string>localhost</string><string>cdn.invalid</string></array>\n"
            "</dict>\n</plist>\n");
    // This is the login bundle SessionFixture installed. TearDown puts it back before
    // SessionFixture::TearDown restores the original one.
    previousBundle_ = platform::Bundle::main().path();
    platform::Bundle::main().setMainPath(bundle_);
    SNDataDiskCache::resetSharedCacheForTesting(platform::joinPath(platform::dataDirectory(), "DataDiskCache"));
    // Turned off for each test and turned back on in TearDown.
    SNSettings::setShouldAutoPublishInstall(false);
}

void RequestFixture::TearDown() {
    // Lets pending cache work finish while the bundle and data folder still exist.
    SNDataDiskCache::sharedCache().waitUntilIdle();
    SNSettings::setLoggingBehavior(std::nullopt);
    SNSettings::setShouldAutoPublishInstall(true);
    SNLogger::resetClassStateForTesting();
    platform::Bundle::main().setMainPath(previousBundle_);
    http_.reset(); // closes a connection a test left held: its request ends before the next test
    // Its completion runs here, before the main loop's reset drops it: a request's connection
    // keeps itself until its completion has run, and one whose completion was dropped is never
    // freed (a test whose answer was still held back at its end leaked it).
    EXPECT_TRUE(answersHandled()) << platform::HttpClient::requestsUnderway() << " requests still underway";
    SessionFixture::TearDown();
}

bool RequestFixture::answersHandled() {
    // Real-time limit of 30 seconds. The result is false if requests are still underway then.
    const bool answered =
        platform::RunLoop::main().runUntil([] { return platform::HttpClient::requestsUnderway() == 0; }, 30);
    // The last completion is posted just before its request stops counting.
    platform::RunLoop::main().runPending();
    return answered;
}

std::shared_ptr<SNSession> RequestFixture::openSession(const std::string& token, bool dueForExtension, int loginType) {
    // The token expires an hour after the manual clock's now and carries the permission "email".
    // dueForExtension is passed as isLoginToken.
    storeToken(token, SNSession::now() + 3600, {"email"}, loginType, dueForExtension);
    auto session = makeSession();
    // Opens from the cached token with no handler.
    session->openWithCompletionHandler(nullptr);
    return session;
}

SNRequest::CompletionHandler RequestFixture::recordInto(std::vector<Outcome>& outcomes) {
    // Captures the vector by reference, so it must outlive every request that may still call this
    // handler.
    return [&outcomes](SNRequestConnection&, const SNValue& result, const SNErrorPtr& error) {
        outcomes.push_back({result, error});
    };
}

bool RequestFixture::waitFor(const std::vector<Outcome>& outcomes, size_t count) {
    // Returns false if kStateWait passes first. At least count outcomes is enough, so extra ones
    // do not fail the wait.
    return platform::RunLoop::main().runUntil([&] { return outcomes.size() >= count; }, kavo::test::kStateWait);
}

std::vector<Outcome> RequestFixture::send(const std::shared_ptr<SNSession>& session,
                                          const std::vector<std::string>& paths) {
    std::vector<Outcome> outcomes;
    auto connection = std::make_shared<SNRequestConnection>();
    for (auto& path : paths)
        connection->addRequest(std::make_shared<SNRequest>(session, path), recordInto(outcomes));
    connection->start();
    // EXPECT rather than ASSERT, so a timeout is reported but whatever outcomes arrived are still
    // returned. Callers then check the size themselves.
    EXPECT_TRUE(waitFor(outcomes, paths.size()));
    return outcomes;
}

std::vector<std::pair<std::string, std::string>> RequestFixture::lastQuery() const {
    auto requests = http_.requests();
    if (requests.empty()) return {};
    // Recorded paths have no scheme or host, so a fixed base is prefixed just to parse them. A
    // parse failure gives an empty list.
    auto url = platform::Url::parse("http://127.0.0.1" + requests.back().path);
    return url ? url->queryItems() : platform::QueryItems{};
}

} // namespace socialnet::test
