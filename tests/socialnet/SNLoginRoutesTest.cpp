/*
 * Tests which routes an SNSession login takes and what each one leaves behind, against the
 * fixture's fake login platform. `platform_` says whether multitasking, a system account and which
 * URL schemes are available, and it records the URLs opened, the account access requests, the
 * permissions and audience asked for, and the hosts whose cookies were deleted. `heard`, filled by
 * `recorder()`, and `logLines` capture completions and log lines. Sessions are opened, then
 * answered through `handleOpenURL` callbacks or the system account's answer, and `advance(0)` lets
 * the queued steps run. The tests cover the native app callback, the browser and dialog fallbacks,
 * the system account, reauthorization, permission checks, cookies, and random callbacks and cached
 * token dictionaries.
 */
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "sdk/socialnet/SNSession.h"
#include "tests/socialnet/SNSessionTestSupport.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace socialnet::test {
namespace {

using S = SNSessionState;
using B = SNSessionLoginBehavior;

// A request the HTTP client performs on a thread of its own, waited for: it waits for the
// server's answer, which a held-back server sends only while the test waits for a state.
platform::HttpResponse performed(const platform::HttpRequest& request) {
    // `std::launch::async` forces a thread of its own, leaving this thread free to keep looking
    // while the server holds its answer back.
    auto answer = std::async(std::launch::async, [request] { return platform::HttpClient::perform(request); });
    // A zero wait only checks readiness; `lookUntil` does the waiting between checks.
    EXPECT_TRUE(kavo::test::lookUntil([&] {
        return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    })) << "no answer from "
        << request.url;
    return answer.get();
}

constexpr const char* kDialogQuery =
    "client_id=123&type=user_agent&redirect_uri=snconnect%3A%2F%2Fsuccess&display=touch&sdk=ios&scope=";

class SNLoginRoutesTest : public SessionFixture {};

// Each case fixes the behaviour and the platform's abilities, then checks the routes tried and
// where the session ends up after one pass of queued work.
TEST_F(SNLoginRoutesTest, EachBehaviourTriesItsRoutesInOrder) {
    struct Case {
        B behavior;
        bool multitasking;
        bool systemAccount;
        // The system account access requests made, the URLs opened in order, whether a login
        // dialog exists, and the state reached.
        int accessRequests;
        std::vector<std::string> opened;
        bool dialog;
        S state;
    };
    const std::string app = std::string("snauth://authorize?") + kDialogQuery;
    const std::string browser = loginHostBase() + "/dialog/oauth?client_id=123&type=user_agent&redirect_uri="
                                                  "sn123%3A%2F%2Fauthorize&display=touch&sdk=ios&scope=";
    // For example, with a dialog fallback, no multitasking and a system account, nothing is asked
    // of the account or opened, and the session waits in its dialog. With no dialog and no
    // multitasking, nothing is opened and the login fails.
    std::vector<Case> cases = {
        {B::WithDialogFallback, false, true, 0, {}, true, S::CreatedOpening},
        {B::WithDialogFallback, true, false, 0, {app, browser}, true, S::CreatedOpening},
        {B::NoDialog, false, false, 0, {}, false, S::ClosedLoginFailed},
        {B::NoDialog, true, true, 0, {app, browser}, false, S::ClosedLoginFailed},
        {B::DialogOnly, true, true, 0, {}, true, S::CreatedOpening},
        {B::SystemAccount, true, false, 0, {app, browser}, false, S::ClosedLoginFailed},
        {B::SystemAccount, true, true, 1, {}, false, S::ClosedLoginFailed},
    };
    for (auto& c : cases) {
        // The fake platform's records are reset for each case so that the counts and lists belong
        // to this case alone.
        platform_->multitasking = c.multitasking;
        platform_->systemAccount = c.systemAccount;
        platform_->opened.clear();
        platform_->accessRequests = 0;
        platform_->cookieHosts.clear();
        heard.clear();
        auto session = makeSession();
        session->openWithBehavior(c.behavior, recorder());
        advance(0);
        EXPECT_EQ(platform_->accessRequests, c.accessRequests) << int(c.behavior);
        EXPECT_EQ(platform_->opened, c.opened) << int(c.behavior);
        EXPECT_EQ(bool(session->loginDialog()), c.dialog) << int(c.behavior);
        EXPECT_EQ(session->state(), c.state) << int(c.behavior);
        EXPECT_EQ(platform_->cookieHosts, std::vector<std::string>{"127.0.0.1"});
        // Only failures that never reached the system account are checked for the not-cancelled
        // reason.
        if (c.state == S::ClosedLoginFailed && c.accessRequests == 0) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].reason, "com.socialnet.sdk:ErrorLoginNotCancelled");
        }
        if (session->loginDialog()) {
            // Once app and browser were opened, the dialog uses the sn123 redirect; when it was
            // tried first, it uses `kDialogQuery`.
            EXPECT_EQ(*session->loginDialog()->loadingURL(),
                      loginHostBase() + "/dialog/oauth?" +
                          (!c.opened.empty() ? "client_id=123&type=user_agent&redirect_uri=sn123%3A%2F%2Fauthorize"
                                               "&display=touch&sdk=ios&scope="
                                             : kDialogQuery));
            // Closing ends the dialog before the next case.
            session->close();
        }
    }
}

TEST_F(SNLoginRoutesTest, TheNativeApplicationAnswersThroughTheCallbackURL) {
    platform_->multitasking = true;
    platform_->openableSchemes = {"snauth"};
    struct Case {
        std::string url;
        bool handled;
        S state;
        // -1 marks cases that never open, where the expiry is not checked.
        double expiresIn; // 0: the distant future
    };
    // Both the fragment and the query form are read. expires_in of 0 or missing means the distant
    // future, another app's id is not handled, and an error fragment fails with its error as the
    // reason.
    std::vector<Case> cases = {
        {"sn123://authorize#access_token=T&expires_in=3600", true, S::Open, 3600},
        {"sn123://authorize#access_token=T&expires_in=0", true, S::Open, 0},
        {"sn123://authorize?access_token=T", true, S::Open, 0},
        {"sn456://authorize#access_token=T", false, S::CreatedOpening, -1},
        {"sn123://authorize#error=access_denied&error_code=200", true, S::ClosedLoginFailed, -1},
    };
    for (auto& c : cases) {
        heard.clear();
        auto session = makeSession();
        session->openWithCompletionHandler(recorder());
        // Confirms that the login went out through the native app before its callback is fed in.
        ASSERT_EQ(platform_->opened.back().rfind("snauth://authorize?", 0), 0u);
        EXPECT_EQ(session->handleOpenURL(c.url), c.handled) << c.url;
        EXPECT_EQ(session->state(), c.state) << c.url;
        if (c.state == S::Open) {
            EXPECT_EQ(session->accessToken(), "T");
            EXPECT_EQ(session->loginType(), SNSessionLoginType::NativeApp);
            EXPECT_EQ(*session->expirationDate(),
                      c.expiresIn == 0 ? SNSession::kDistantFuture : SNSession::now() + c.expiresIn);
            // An opened session caches its token as a native login; the cache is cleared so that
            // the next case starts empty.
            auto cached = SNSessionTokenCachingStrategy::defaultInstance()->fetchTokenInformation();
            EXPECT_EQ(cached.get(SNTokenInformationTokenKey).stringValue(), "T");
            EXPECT_TRUE(cached.get(SNTokenInformationIsSocialNetLoginKey).boolValue());
            SNSessionTokenCachingStrategy::defaultInstance()->clearToken();
        }
        if (c.state == S::ClosedLoginFailed) {
            EXPECT_EQ(heard.back().reason, "access_denied");
            EXPECT_EQ(heard.size(), 1u);
        }
        if (!c.handled) {
            // Still waiting: coming back without an answer ends the login.
            SNSession::setActiveSession(session);
            session->handleDidBecomeActive();
            EXPECT_EQ(session->state(), S::ClosedLoginFailed);
            EXPECT_EQ(heard.back().state, S::ClosedLoginFailed);
            SNSession::setActiveSession(nullptr);
        }
    }
    // After a close the callback is refused and logged.
    auto closed = makeSession();
    closed->openWithCompletionHandler(nullptr);
    closed->close();
    logLines.clear();
    EXPECT_FALSE(closed->handleOpenURL("sn123://authorize#access_token=T"));
    EXPECT_EQ(logLines, std::vector<std::string>{"SNConditionalLog: handleOpenURL should not be called once a session "
                                                 "has closed"});
}

// With http also openable, a disabled service that says to use the browser reopens the login on
// the login host's dialog, while a plain disabled service fails the session.
TEST_F(SNLoginRoutesTest, ADisabledServiceFallsBackToTheBrowserOrFails) {
    platform_->multitasking = true;
    platform_->openableSchemes = {"snauth", "http"};
    auto session = makeSession();
    session->openWithCompletionHandler(recorder());
    platform_->opened.clear();
    EXPECT_TRUE(session->handleOpenURL("sn123://authorize#error=service_disabled_use_browser"));
    ASSERT_EQ(platform_->opened.size(), 1u);
    EXPECT_EQ(platform_->opened[0].rfind(loginHostBase() + "/dialog/oauth?", 0), 0u);
    EXPECT_TRUE(session->handleOpenURL("sn123://authorize#error=service_disabled"));
    EXPECT_EQ(session->state(), S::ClosedLoginFailed);
    EXPECT_EQ(heard.back().reason, "com.socialnet.sdk:ErrorLoginNotCancelled");
}

// The system account's answer is given as grant, error code, message and token; the three sessions
// get a grant, a refusal with code 6 and a message, and a refusal with code 7 and none.
TEST_F(SNLoginRoutesTest, TheSystemAccountGrantsRefusesOrFallsBack) {
    platform_->systemAccount = true;
    platform_->accountAnswer = {true, std::nullopt, std::nullopt, "SYS"};
    auto granted = makeSession();
    granted->openWithBehavior(B::SystemAccount, recorder());
    advance(0);
    EXPECT_EQ(granted->state(), S::Open);
    EXPECT_EQ(granted->loginType(), SNSessionLoginType::SystemAccount);
    EXPECT_EQ(*granted->expirationDate(), SNSession::kDistantFuture);
    // No permissions were given, so email alone is asked for, as `addBasicInfoPermission` adds it.
    EXPECT_EQ(platform_->requestedPermissions, std::vector<std::string>{"email"});
    SNSessionTokenCachingStrategy::defaultInstance()->clearToken();

    platform_->accountAnswer = {false, 6, std::string("terms not accepted"), ""};
    auto fallback = makeSession();
    fallback->openWithBehavior(B::SystemAccount, recorder());
    advance(0);
    // The refusal with code 6 and a message falls back to the login dialog, which loads over HTTP
    // from the fixture's login host.
    EXPECT_EQ(fallback->state(), S::CreatedOpening);
    EXPECT_TRUE(fallback->loginDialog());
    // The dialog asks this machine's login host for the page.
    ASSERT_TRUE(loginHost_.waitForRequests(1, kavo::test::kStateWait));
    EXPECT_EQ(loginHost_.requests()[0].method, "GET");
    EXPECT_EQ(loginHost_.requests()[0].path, std::string("/dialog/oauth?") + kDialogQuery);
    fallback->close();

    platform_->accountAnswer = {false, 7, std::nullopt, ""};
    heard.clear();
    logLines.clear();
    auto refused = makeSession();
    refused->openWithBehavior(B::SystemAccount, recorder());
    advance(0);
    // The refusal with code 7 and no message ends the login and logs why.
    EXPECT_EQ(refused->state(), S::ClosedLoginFailed);
    EXPECT_EQ(heard.back().reason, "com.socialnet.sdk:ErrorLoginFailedReason");
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines[0].rfind("SNConditionalLog: System authorization failed", 0), 0u);
}

TEST_F(SNLoginRoutesTest, ReauthorizationJoinsPermissionsOrReportsItsFailure) {
    platform_->systemAccount = true;
    platform_->accountAnswer = {true, std::nullopt, std::nullopt, "SYS"};
    auto session = makeSession({"email"});
    session->openWithBehavior(B::SystemAccount, nullptr);
    advance(0);
    std::vector<std::string> outcomes;
    auto record = [&](SNSession&, const SNError& error) {
        outcomes.push_back(error.empty() ? "ok" : error.info(SNErrorLoginFailedReasonKey));
    };
    platform_->accountAnswer = {true, std::nullopt, std::nullopt, "SYS2"};
    session->reauthorizeWithPublishPermissions({"publish_actions"}, SNSessionDefaultAudience::Friends, record);
    advance(0);
    EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
    // A granted reauthorization extends the open session, takes the new token, and appends the new
    // permissions to the old ones.
    EXPECT_EQ(session->state(), S::OpenTokenExtended);
    EXPECT_EQ(session->accessToken(), "SYS2");
    EXPECT_EQ(session->permissions(), (std::vector<std::string>{"email", "publish_actions"}));
    EXPECT_EQ(platform_->requestedAudience, "friends");

    platform_->accountAnswer = {false, 1, std::nullopt, ""};
    // This refused reauthorization stays pending until `advance`, so the call just after it
    // throws.
    session->reauthorizeWithReadPermissions({"user_likes"}, record);
    EXPECT_EQ(std::string([&] {
                  try {
                      session->reauthorizeWithReadPermissions({"user_likes"}, record);
                  } catch (const SNInvalidOperationException& e) {
                      return std::string(e.what());
                  }
                  return std::string();
              }()),
              "SNSession: It is not valid to reauthorize while a previous reauthorize call has not yet completed.");
    advance(0);
    EXPECT_EQ(outcomes.back(), "com.socialnet.sdk:ErrorReauthorizeFailedReasonUserCancelled");
    // A refused reauthorization reports a user cancel but leaves the session extended and open.
    EXPECT_EQ(session->state(), S::OpenTokenExtended);
}

TEST_F(SNLoginRoutesTest, AReauthorizationCallbackWithoutATokenIsACancel) {
    platform_->multitasking = true;
    platform_->openableSchemes = {"snauth"};
    auto session = makeSession();
    session->openWithCompletionHandler(nullptr);
    ASSERT_TRUE(session->handleOpenURL("sn123://authorize#access_token=OLD&expires_in=3600"));
    std::vector<std::string> outcomes;
    auto record = [&](SNSession&, const SNError& error) {
        outcomes.push_back(error.empty() ? "ok" : error.info(SNErrorLoginFailedReasonKey));
    };
    session->reauthorizeWithPermissions({"user_likes"}, B::NoDialog, record);
    EXPECT_EQ(session->reauthorizePermissions(), std::vector<std::string>{"user_likes"});
    // The callback carries no access_token, so it is handled as a cancel without a network check,
    // and the old token and state stay.
    EXPECT_TRUE(session->handleOpenURL("sn123://authorize#expires_in=3600"));
    // A callback with a token is checked over the network (SNIdentityCheckTest).
    EXPECT_EQ(outcomes, (std::vector<std::string>{"com.socialnet.sdk:ErrorReauthorizeFailedReasonUserCancelled"}));
    EXPECT_EQ(session->accessToken(), "OLD");
    EXPECT_EQ(session->state(), S::Open);
    // Closing fails a pending reauthorization.
    session->reauthorizeWithPermissions({"user_likes"}, B::NoDialog, record);
    session->close();
    EXPECT_EQ(outcomes.back(), "com.socialnet.sdk:ErrorReauthorizeFailedReasonSessionClosed");
}

TEST_F(SNLoginRoutesTest, EachLoginStartsWithoutTheLoginHostsCookies) {
    kavo::test::TestHttpServer host;
    host.serveAnswer("/login", {200, {"Set-Cookie: sid=abc; Path=/; HttpOnly"}, "page"});
    // The server sets a cookie on its first answer; the client keeps it for the host and sends it
    // back with the second request.
    EXPECT_EQ(performed(platform::HttpRequest::get(host.url("/login"))).status, 200);
    EXPECT_EQ(platform::HttpClient::cookies("127.0.0.1"), std::vector<std::string>{"sid=abc"});
    performed(platform::HttpRequest::get(host.url("/login")));
    ASSERT_EQ(host.requests().size(), 2u);
    EXPECT_NE(host.requests()[1].headers.find("Cookie: sid=abc"), std::string::npos);
    // The system's own services delete them when a login walk starts.
    SNLoginPlatform::setCurrent(nullptr);
    SNLoginPlatform::current()->deleteCookiesForHost("127.0.0.1");
    EXPECT_TRUE(platform::HttpClient::cookies("127.0.0.1").empty());
}

TEST_F(SNLoginRoutesTest, PermissionRequestsAreChecked) {
    auto raised = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const SNInvalidOperationException& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The first two bool arguments differ between calls. With them true and false, publish without
    // an audience throws; with both true, read permissions mixed in throw; with an audience and
    // true and false, the mix is only logged; with false and true, nothing is raised.
    EXPECT_EQ(raised([] {
                  SNSession::validateRequestForPermissions({"publish_stream"}, SNSessionDefaultAudience::None, true,
                                                           false);
              }),
              "SNSession: Publish permissions were requested without specifying an audience; use "
              "SNSessionDefaultAudienceJustMe, SNSessionDefaultAudienceFriends, or SNSessionDefaultAudienceEveryone");
    EXPECT_EQ(raised([] {
                  SNSession::validateRequestForPermissions({"email", "publish_stream"}, SNSessionDefaultAudience::None,
                                                           true, true);
              }),
              "SNSession: Publish or manage permissions are not permited to to be requested with read permissions.");
    logLines.clear();
    EXPECT_EQ(raised([] {
                  SNSession::validateRequestForPermissions({"email", "publish_stream"},
                                                           SNSessionDefaultAudience::JustMe, true, false);
              }),
              "");
    EXPECT_EQ(logLines, std::vector<std::string>{"SNConditionalLog: SNSession: a permission request for publish or "
                                                 "manage permissions contains unexpected read permissions"});
    EXPECT_EQ(raised([] {
                  SNSession::validateRequestForPermissions({"publish_stream"}, SNSessionDefaultAudience::None, false,
                                                           true);
              }),
              "");
    // Names with the publish_ prefix count as publish permissions, as do the four manage and event
    // names listed; email does not.
    for (auto* publish : {"publish_x", "manage_pages", "ads_management", "create_event", "rsvp_event"})
        EXPECT_TRUE(SNSession::isPublishPermission(publish)) << publish;
    EXPECT_FALSE(SNSession::isPublishPermission("email"));
    // Email is appended after the given permissions.
    EXPECT_EQ(SNSession::addBasicInfoPermission({"user_likes"}), (std::vector<std::string>{"user_likes", "email"}));
    // An empty first list counts as required, while {"b"} against {"a"} does not.
    EXPECT_TRUE(SNSession::areRequiredPermissions({}, {"a"}));
    EXPECT_FALSE(SNSession::areRequiredPermissions({"b"}, {"a"}));
}

TEST_F(SNLoginRoutesTest, RandomCallbackAddressesAndCachedDictionariesAreSurvived) {
    // A fixed seed makes both loops repeatable, and a failing URL is printed.
    std::mt19937 random(7);
    const std::string alphabet = "sn123:/#?&=%+access_tokenexpires_inerror0123456789ABCDEF\xC3\xA9";
    for (int i = 0; i < 300; ++i) {
        // Odd rounds start from the app's callback address, even ones are random from the start;
        // up to 39 characters follow.
        std::string url = i % 2 ? "sn123://authorize" : "";
        for (int k = int(random() % 40); k > 0; --k)
            url += alphabet[random() % alphabet.size()];
        auto session = makeSession();
        session->openWithBehavior(B::NoDialog, nullptr);
        session->handleOpenURL(url);
        // Whatever the address, the session ends failed or open and never stays waiting.
        EXPECT_TRUE(session->state() == S::ClosedLoginFailed || session->state() == S::Open) << url;
    }
    const platform::Value values[] = {
        platform::Value(),        platform::Value("x"),          platform::Value(3),
        platform::Value::date(1), platform::Value::emptyArray(), platform::Value::emptyDictionary()};
    const char* keys[] = {SNTokenInformationTokenKey,       SNTokenInformationExpirationDateKey,
                          SNTokenInformationRefreshDateKey, SNTokenInformationLoginTypeLoginKey,
                          SNTokenInformationPermissionsKey, SNTokenInformationIsSocialNetLoginKey};
    for (int i = 0; i < 300; ++i) {
        // Every seventh round caches a random value, which may not even be a dictionary, and the
        // others a dictionary. Each key is then set to a random value of any type with even odds.
        platform::Value information = i % 7 ? platform::Value::emptyDictionary() : values[random() % 6];
        for (auto* key : keys)
            if (random() % 2) information.set(key, values[random() % 6]);
        SNSessionTokenCachingStrategy::defaultInstance()->cacheTokenInformation(information);
        auto session = makeSession();
        // No cached information, however malformed, makes a new session anything but Created.
        EXPECT_EQ(session->state(), S::Created);
    }
}

} // namespace
} // namespace socialnet::test
