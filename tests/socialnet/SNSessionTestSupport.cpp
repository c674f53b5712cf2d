/*
 * Implements the fake login platform and the SessionFixture that session and request tests build
 * on. SetUp points the data directory at a fresh temporary folder and installs a bundle whose
 * dialog, graph and REST hosts are all loginHost_, with that server's connections held. It also
 * puts the manual clock and main run loop in place, installs platform_ and routes log lines into
 * logLines. TearDown undoes these in roughly reverse order, ending held requests while the log
 * sink is still in place. Helpers store a token dictionary in the default cache, build sessions
 * and record session completions into heard.
 */
#include "tests/socialnet/SNSessionTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Application.h"
#include "sdk/socialnet/SNDataDiskCache.h"
#include "sdk/socialnet/SNSettings.h"

#include <cstdlib>
#include <filesystem>

namespace socialnet::test {

bool FakeLoginPlatform::openURL(const std::string& url) {
    opened.push_back(url);
    // The scheme is the text before the first ':'. With no ':', find gives npos and the whole
    // address is compared as the scheme.
    std::string scheme = url.substr(0, url.find(':'));
    for (auto& openable : openableSchemes)
        if (openable == scheme) return true;
    return false;
}

void FakeLoginPlatform::requestSystemAccountAccess(const std::string&, const std::vector<std::string>& permissions,
                                                   const std::optional<std::string>& audience,
                                                   AccessCompletion completion) {
    ++accessRequests;
    requestedPermissions = permissions;
    requestedAudience = audience;
    // The completion runs at once with the test's preset accountAnswer, before this call returns.
    completion(accountAnswer);
}

void SessionFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sn-session-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place. On failure dataPath_ is empty, and TearDown then
    // removes nothing.
    dataPath_ = mkdtemp(pattern.data()) ? pattern : std::string();
    previousDataPath_ = platform::chosenDataDirectory();
    platform::setDataDirectory(dataPath_);
    platform::UserDefaults::standard().reset();
    // Held so that a page the dialog asks for never gets an answer. endHeldRequests ends these
    // requests in TearDown.
    loginHost_.holdConnections();
    const std::string base = loginHostBase();
    const std::string bundle = platform::joinPath(dataPath_, "login-bundle");
    platform::createDirectories(bundle);
    platform::writeFileAtomically(bundle + "/Info.plist",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                  "<key>SocialNetDialogURL</key><string>" +
                                      base + "</string>\n<key>SocialNetGraphURL</key><string>" + base +
                                      "</string>\n<key>SocialNetRestURL</key><string>" + base +
                                      "</string>\n</dict>\n</plist>\n");
    previousBundle_ = platform::Bundle::main().path();
    platform::Bundle::main().setMainPath(bundle);
    // The manual clock lives until TearDown resets it, after the application and session state it
    // may affect.
    clock_ = std::make_unique<platform::ScopedManualClock>();
    platform::RunLoop::main().bindToCurrentThread();
    SNLoginPlatform::setCurrent(platform_);
    SNSession::setActiveSession(nullptr);
    SNSession::setDefaultAppID(std::string("123"));
    // The sink captures this fixture, so TearDown clears it before the fixture is destroyed.
    platform::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void SessionFixture::TearDown() {
    SNSession::setActiveSession(nullptr);
    // Runs work posted by clearing the active session.
    advance(1);
    // Runs before the log sink is cleared, so the failures logged by ending held requests land in
    // this test's logLines and not in a later test's.
    endHeldRequests();
    platform::setLogSink({});
    SNSession::setDefaultAppID(std::nullopt);
    // A session made announces the install once a process: the next test's may again.
    SNSettings::resetInstallPingForTesting();
    SNLoginPlatform::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
    clock_.reset();
    platform::UserDefaults::standard().reset();
    // Its database lies in the test's folder, which goes now.
    SNDataDiskCache::resetSharedCacheForTesting("");
    platform::Bundle::main().setMainPath(previousBundle_);
    platform::setDataDirectory(previousDataPath_);
    std::error_code ignored;
    // Removal errors are ignored, and nothing is removed when the folder was never created.
    if (!dataPath_.empty()) std::filesystem::remove_all(dataPath_, ignored);
    // What the resets above announce (a session that goes) is for nobody: the next test would run it.
    platform::RunLoop::main().reset();
}

void SessionFixture::endHeldRequests() {
    loginHost_.serveTexts(); // a request still on its way is answered, and logs nothing
    loginHost_.reset();      // closes the held connections: each of those requests fails
    // Counting the failed requests' lines instead would miss one the server reads only now (it
    // holds reads back under KAVO_PORTAL_HOLD_BACK) and count one it answered meanwhile.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([] { return platform::HttpClient::requestsUnderway() == 0; }, 30))
        << platform::HttpClient::requestsUnderway() << " requests still underway";
}

std::shared_ptr<SNSession> SessionFixture::makeSession(std::vector<std::string> permissions,
                                                       std::shared_ptr<SNSessionTokenCachingStrategy> cache) {
    return std::make_shared<SNSession>(std::nullopt, std::move(permissions), SNSessionDefaultAudience::None,
                                       std::nullopt, std::move(cache));
}

SNSession::CompletionHandler SessionFixture::recorder() {
    return [this](SNSession&, SNSessionState state, const SNError& error) {
        // Records the state, the login-failed reason text, and whether the error is non-empty.
        heard.push_back({state, error.info(SNErrorLoginFailedReasonKey), !error.empty()});
    };
}

void SessionFixture::advance(double seconds) {
    platform::RunLoop::main().advance(seconds);
}

void SessionFixture::storeToken(const std::string& token, double expiresAt, std::vector<std::string> permissions,
                                int loginType, bool isLoginToken) {
    platform::Value information = platform::Value::emptyDictionary();
    information.set(SNTokenInformationTokenKey, token);
    information.set(SNTokenInformationExpirationDateKey, platform::Value::date(expiresAt));
    // Set only for a login token. Otherwise the key is absent rather than false.
    if (isLoginToken) information.set(SNTokenInformationIsSocialNetLoginKey, true);
    // Stored as given; its meaning is left to the SDK.
    information.set(SNTokenInformationLoginTypeLoginKey, loginType);
    platform::Value list = platform::Value::emptyArray();
    for (auto& permission : permissions)
        list.append(permission);
    information.set(SNTokenInformationPermissionsKey, list);
    // Replaces whatever the default cache held, so each call decides the token that the next
    // opened session finds.
    SNSessionTokenCachingStrategy::defaultInstance()->cacheTokenInformation(information);
}

} // namespace socialnet::test
