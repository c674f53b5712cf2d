/*
 * Tests of SNURLConnection against a local HTTP server behind a fake social network. They cover
 * which answers land in the shared disk cache, how a cached address is answered before the maker
 * returns, how a redirect to a cached address ends depending on the skip flag, that cancelling
 * calls the handler once, how a refused connection surfaces, and what logging prints. Each handler
 * call is appended to `heard`, and waitForHandler runs the main run loop until enough calls have
 * arrived.
 */
#include "sdk/socialnet/SNURLConnection.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "sdk/socialnet/SNDataDiskCache.h"
#include "sdk/socialnet/SNSessionTypes.h"
#include "sdk/socialnet/SNSettings.h"
#include "tests/socialnet/cache/SNCacheTestSupport.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"

#include <algorithm>

namespace socialnet::test {
namespace {

using kavo::test::FakeSocialNetwork;
using kavo::test::TestHttpServer;

// The arguments of one handler call, kept in order of arrival.
struct Heard {
    SNErrorPtr error;
    std::optional<SNURLResponse> response;
    std::optional<std::string> data;
};

// Each test: a fresh shared disk cache in a temporary folder, a bundle naming
// "localhost" as a content-delivery host, the main run loop on this thread.
class SNURLConnectionTest : public CacheFolderFixture {
protected:
    void SetUp() override {
        CacheFolderFixture::SetUp();
        // The plist is written into the test folder, which then becomes the main bundle's path.
        ASSERT_TRUE(platform::writeFileAtomically(
            folder_ + "/Info.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        "<key>SocialNetCDNHostSuffixes</key>\n<array><string>localhost</string>"
                        "<string>cdn.invalid</string></array>\n</dict>\n</plist>\n")));
        // Saved so that TearDown can give the next test its bundle back.
        previousBundle_ = platform::Bundle::main().path();
        platform::Bundle::main().setMainPath(folder_);
        platform::RunLoop::main().bindToCurrentThread();
        SNDataDiskCache::resetSharedCacheForTesting(folder_ + "/DataDiskCache");
    }
    void TearDown() override {
        // Pending cache work finishes before the shared cache is dropped and, last, the base
        // TearDown removes the folder it writes into.
        SNDataDiskCache::sharedCache().waitUntilIdle();
        SNDataDiskCache::resetSharedCacheForTesting(""); // its database lies in the test's folder
        SNSettings::setLoggingBehavior(std::nullopt);
        platform::setLogSink({});
        // Sources left on the run loop do not reach the next test.
        platform::RunLoop::main().reset();
        platform::Bundle::main().setMainPath(previousBundle_);
        CacheFolderFixture::TearDown();
    }

    SNURLConnection::Handler recorder() {
        return [this](SNURLConnection&, const SNErrorPtr& error, const std::optional<SNURLResponse>& response,
                      const std::optional<std::string>& data) {
            // Copies of the arguments are kept, so a test can look at them after the connection is
            // gone.
            heard.push_back({error, response, data});
        };
    }
    [[nodiscard]] bool waitForHandler(size_t count = 1) {
        // Runs the main loop until `count` calls have come, bounded by kStateWait; false on the
        // bound, which [[nodiscard]] makes callers check.
        return platform::RunLoop::main().runUntil([&] { return heard.size() >= count; }, kavo::test::kStateWait);
    }
    std::optional<std::string> cached(const std::string& url) { return SNDataDiskCache::sharedCache().dataForURL(url); }
    std::shared_ptr<SNURLConnection> load(const std::string& url, bool skip) {
        // `skip` is passed straight to initWithRequest; the redirect test below shows what it
        // changes.
        return SNURLConnection::initWithRequest(platform::HttpRequest::get(url), skip, recorder());
    }

    TestHttpServer http_;
    // http_ is declared first, so it is built before network_, which is built over it.
    FakeSocialNetwork network_{http_};
    std::vector<Heard> heard;
    std::string previousBundle_;
};

// A body 3008 bytes long that starts with the PNG file signature.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\x01');

TEST_F(SNURLConnectionTest, AContentDeliveryImageIsKeptUnderItsFinalAddress) {
    network_.serveImage("/img/1.png", kPng);
    network_.serveRedirect("/img/latest", "/img/1.png");
    // The redirect is followed: the data is stored only under the final address, and both paths
    // are asked for, in order.
    auto connection = load(network_.cdnBase() + "/img/latest", false);
    ASSERT_TRUE(waitForHandler());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].error, nullptr);
    ASSERT_TRUE(heard[0].response);
    EXPECT_EQ(heard[0].response->statusCode, 200);
    EXPECT_EQ(heard[0].response->mimeType, "image/png");
    EXPECT_EQ(heard[0].response->url, network_.cdnBase() + "/img/1.png");
    EXPECT_EQ(heard[0].data, kPng);
    EXPECT_EQ(cached(network_.cdnBase() + "/img/1.png"), kPng);
    EXPECT_EQ(cached(network_.cdnBase() + "/img/latest"), std::nullopt);
    EXPECT_EQ(network_.requestedPaths(), (std::vector<std::string>{"/img/latest", "/img/1.png"}));
}

TEST_F(SNURLConnectionTest, AGraphHostAnswerIsNotKept) {
    network_.serveBody("/me", "text/javascript", "{\"id\":\"4\"}");
    // Even with skip set, an answer from the graph host stays out of the cache.
    auto connection = load(network_.graphBase() + "/me", true);
    ASSERT_TRUE(waitForHandler());
    EXPECT_EQ(heard[0].data, "{\"id\":\"4\"}");
    EXPECT_EQ(cached(network_.graphBase() + "/me"), std::nullopt);
}

TEST_F(SNURLConnectionTest, ACachedAddressIsAnsweredBeforeTheMakerReturnsWithoutARequest) {
    const std::string url = network_.cdnBase() + "/img/1.png";
    SNDataDiskCache::sharedCache().setDataForURL(kPng, url);
    // The cached data is delivered synchronously, with no response, and the handler is dropped;
    // running pending work afterwards shows that no request goes out later either.
    auto connection = SNURLConnection::initWithURL(url, recorder());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].error, nullptr);
    EXPECT_EQ(heard[0].response, std::nullopt);
    EXPECT_EQ(heard[0].data, kPng);
    EXPECT_FALSE(connection->hasHandler());
    platform::RunLoop::main().runPending();
    EXPECT_TRUE(http_.requests().empty());
}

TEST_F(SNURLConnectionTest, ARedirectToACachedAddressEndsWithTheCachedDataOnlyWhenSkipping) {
    const std::string target = network_.cdnBase() + "/img/2.png";
    SNDataDiskCache::sharedCache().setDataForURL("cached bytes", target);
    network_.serveRedirect("/img/latest", "/img/2.png");
    network_.serveImage("/img/2.png", kPng);

    // Skipping, the connection stops when the redirect points at a cached address: its response is
    // made up from the cached bytes, with type application/octet-stream, length 12 (the size of
    // "cached bytes") and the target as its URL.
    auto skipping = load(network_.cdnBase() + "/img/latest", true);
    ASSERT_TRUE(waitForHandler());
    EXPECT_EQ(heard[0].data, "cached bytes");
    ASSERT_TRUE(heard[0].response);
    EXPECT_EQ(heard[0].response->mimeType, "application/octet-stream");
    EXPECT_EQ(heard[0].response->expectedContentLength, 12);
    EXPECT_EQ(heard[0].response->url, target);
    EXPECT_EQ(network_.requestedPaths(), std::vector<std::string>{"/img/latest"});

    // Without skipping, the redirect is followed to the server's fresh data; the paths now hold
    // the first load's one and this load's two.
    auto following = load(network_.cdnBase() + "/img/latest", false);
    ASSERT_TRUE(waitForHandler(2));
    EXPECT_EQ(heard[1].data, kPng);
    EXPECT_EQ(heard[1].response->mimeType, "image/png");
    EXPECT_EQ(network_.requestedPaths(), (std::vector<std::string>{"/img/latest", "/img/latest", "/img/2.png"}));
}

TEST_F(SNURLConnectionTest, CancellingCallsTheHandlerOnceWithCodeOne) {
    // The server keeps the request unanswered, so cancel comes while loading.
    http_.holdConnections();
    auto connection = load(network_.cdnBase() + "/img/slow.png", false);
    ASSERT_TRUE(http_.waitForRequests(1, kavo::test::kStateWait));
    connection->cancel();
    connection->cancel();
    // The handler has already run inside the first cancel, and the second adds no call.
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_TRUE(heard[0].error);
    EXPECT_EQ(heard[0].error->domain, "com.socialnet.sdk");
    EXPECT_EQ(heard[0].error->code, 1);
    EXPECT_TRUE(heard[0].error->userInfo.empty());
    // A second call of the handler must not come.
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.3, [&] { return heard.size() > 1; }));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SNURLConnectionTest, ARefusedConnectionReachesTheHandlerAsThePlatformError) {
    const kavo::test::RefusingPort closed;
    // Port 0 means the bind failed, and the load would aim at no real port.
    ASSERT_NE(closed.port(), 0);
    auto connection = load(closed.url() + "/me", false);
    ASSERT_TRUE(waitForHandler());
    ASSERT_TRUE(heard[0].error);
    // The platform's error reaches the handler as it is, not in the SDK's domain.
    EXPECT_EQ(heard[0].error->domain, "platform.url");
    EXPECT_FALSE(heard[0].error->message.empty());
    EXPECT_EQ(heard[0].response, std::nullopt);
    EXPECT_EQ(heard[0].data, std::nullopt);
}

TEST_F(SNURLConnectionTest, WithLoggingOnEachLoadIsLoggedWithAScriptBodyShown) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
    SNSettings::setLoggingBehavior(SNSettings::Behaviors{"snurl_connections"});
    network_.serveBody("/me", "text/javascript", "{\"id\":\"4\"}");
    network_.serveImage("/img/1.png", std::string(2048, 'p'));
    auto script = load(network_.graphBase() + "/me", false);
    ASSERT_TRUE(waitForHandler());
    auto image = load(network_.cdnBase() + "/img/1.png", false);
    ASSERT_TRUE(waitForHandler(2));
    auto all = [&] {
        std::string text;
        for (auto& line : lines)
            text += line + "\n";
        return text;
    }();
    // The serial number ties the log lines to the script connection.
    std::string serial = std::to_string(script->loggerSerialNumber());
    EXPECT_NE(all.find("SNURLConnection <#" + serial + ">:\n  URL: '" + network_.graphBase() + "/me'"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("SNURLConnection <#" + serial + ">:\n  Duration: "), std::string::npos) << all;
    // A 10-byte body is shown as 0 kB, and a script body is printed in full.
    EXPECT_NE(all.find("Response Size: 0 kB\n  MIME type: text/javascript\n  Response:\n{\"id\":\"4\"}\n"),
              std::string::npos)
        << all;
    // 2048 bytes show as 2 kB, and the image bytes themselves are never printed.
    EXPECT_NE(all.find("Response Size: 2 kB\n  MIME type: image/png\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("Response:\npppp"), std::string::npos) << all;
}

} // namespace
} // namespace socialnet::test
