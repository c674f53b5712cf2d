/*
 * Tests the web view against a local HTTP server whose answers arrive only while the main RunLoop
 * runs. loadRequest asks the delegate's shouldStartLoad at once; if the delegate allows it, the
 * view reports start and isLoading becomes true. The answer later ends with finish or fail.
 * waitForLoad runs the loop until isLoading turns false. The page is checked as plain text through
 * pageText, and PageLog records the order of delegate calls.
 */
#include "platform/ui/WebView.h"

#include "ControlsTestSupport.h"
#include "platform/runtime/RunLoop.h"
#include "tests/support/StateWaits.h"
#include "tests/support/TestHttpServer.h"

#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// The tests' HTTP server, serving pages by path (404 for the rest). Held back as the other
// servers of the tests are (scripts/slow): a page comes only while a test waits for a state.
class PageServer : public kavo::test::TestHttpServer {
public:
    // Registers a 200 HTML answer for the path. A path never registered is answered with 404.
    void page(const std::string& path, const std::string& html) {
        serveAnswer(path, {200, {"Content-Type: text/html; charset=utf-8"}, html});
    }
    // The paths asked for, in order.
    std::vector<std::string> paths() const {
        // The paths the server received, in order. They show whether each back, forward and reload
        // step really fetched the page again.
        std::vector<std::string> all;
        for (const auto& request : requests())
            all.push_back(request.path);
        return all;
    }
};

class PageLog : public WebViewDelegate {
public:
    // Only the part from the last '/' is recorded, so ".../event" is logged as "should /event".
    // Any URL containing "blocked" is refused.
    bool shouldStartLoad(WebView&, const std::string& url, WebViewNavigationType) override {
        calls.push_back("should " + url.substr(url.rfind('/')));
        return url.find("blocked") == std::string::npos;
    }
    void didStartLoad(WebView&) override { calls.push_back("start"); }
    void didFinishLoad(WebView&) override { calls.push_back("finish"); }
    void didFailLoad(WebView&, const std::string&) override { calls.push_back("fail"); }
    std::vector<std::string> calls;
};

} // namespace

class WebViewTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        web = WebView::make({0, 40, 480, 280});
        web->setDelegate(&log);
        window->addSubview(web);
    }
    void TearDown() override {
        web.reset();
        ControlsTest::TearDown();
    }
    // Returns false if the view is still loading after kStateWait. Tests assert on the result so
    // that a hung load stops the test.
    [[nodiscard]] bool waitForLoad() {
        return platform::RunLoop::main().runUntil([this] { return !web->isLoading(); }, kavo::test::kStateWait);
    }
    PageServer server;
    PageLog log;
    std::shared_ptr<WebView> web;
};

// The expected text shows how a page becomes text. Head, comments and scripts are dropped. Runs of
// whitespace become one space and entities are decoded. Block elements end a line, and list items
// start with "• ".
TEST_F(WebViewTest, ShowsThePageTextWithoutTags) {
    server.page("/event", "<html><head><title>Sự kiện</title><style>h1{color:red}</style></head>"
                          "<body><h1>Sự kiện   tháng 12</h1><!-- ẩn --><p>Nạp zel &amp; nhận\n   quà</p>"
                          "<script>var hidden = 1;</script><ul><li>Tiến lên</li><li>Phỏm</li></ul></body></html>");
    web->loadRequest(server.url("/event"));
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web->pageText(), "Sự kiện tháng 12\nNạp zel & nhận quà\n• Tiến lên\n• Phỏm");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"should /event", "start", "finish"}));
    EXPECT_EQ(web->currentURL(), server.url("/event"));
    EXPECT_GT(web->scrollView()->contentSize().height, 0);
}

// A refused address is settled at once: the view is not loading, there is no start call, no
// request reaches the server within 0.2 seconds, and the history stays empty.
TEST_F(WebViewTest, RefusedAddressLoadsNothing) {
    web->loadRequest(server.url("/blocked"));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"should /blocked"}));
    // A request that must not be made.
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.2, [&] { return !server.requests().empty(); }));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(web->canGoBack());
    EXPECT_EQ(web->pageText(), "");
}

// A 404, and an address whose scheme the view does not load, both show the address itself as the
// page text. The ftp case shows it without any wait.
TEST_F(WebViewTest, PageThatCannotLoadShowsItsAddress) {
    web->loadRequest(server.url("/missing"));
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web->pageText(), server.url("/missing"));
    EXPECT_EQ(log.calls.back(), "fail");
    web->loadRequest("ftp://127.0.0.1/file");
    EXPECT_EQ(web->pageText(), "ftp://127.0.0.1/file");
}

// goForward at the end of the history and goBack at its start do nothing and send no request. The
// server's paths therefore hold exactly the five fetches: a, b, back to a, the reload of a, and
// forward to b.
TEST_F(WebViewTest, BackForwardAndReloadFollowTheHistory) {
    server.page("/a", "<p>Trang A</p>");
    server.page("/b", "<p>Trang B</p>");
    web->loadRequest(server.url("/a"));
    ASSERT_TRUE(waitForLoad());
    web->loadRequest(server.url("/b"));
    ASSERT_TRUE(waitForLoad());
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
    web->goForward(); // at the end: nothing
    web->goBack();
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web->pageText(), "Trang A");
    EXPECT_FALSE(web->canGoBack());
    web->goBack(); // at the start: nothing
    server.page("/a", "<p>Trang A mới</p>");
    web->reload(); // the page shown is the earlier one
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web->pageText(), "Trang A mới");
    web->goForward();
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(web->pageText(), "Trang B");
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/a", "/b", "/a", "/a", "/b"}));
}

// stopLoading ends the load at once, but the request still reaches the server. Its answer must be
// dropped, so the text stays as loadHTMLString left it, with the bold tag removed.
TEST_F(WebViewTest, StoppedLoadIgnoresItsAnswer) {
    server.page("/slow", "<p>Muộn</p>");
    web->loadHTMLString("<b>Đang</b> chờ");
    web->loadRequest(server.url("/slow"));
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([this] { return !server.requests().empty(); }, 30));
    // The answer comes and must not be shown.
    EXPECT_TRUE(kavo::test::nothingComesWithin(0.2, [&] { return web->pageText() != "Đang chờ"; }));
    EXPECT_EQ(web->pageText(), "Đang chờ");
}

// Numeric and named entities are decoded, while unknown entities and a bare '&' are kept as they
// are. br gives a line break and table cells are joined with a space. A byte that is not valid
// UTF-8 is read as Latin-1. An unclosed tag is dropped along with the trailing space.
TEST(WebViewText, EntitiesBreaksAndForeignBytes) {
    EXPECT_EQ(WebView::textFromHtml("a&lt;b&gt; &#7871; &#x1EBF;&nbsp;x &bogus; &"), "a<b> ế ế x &bogus; &");
    EXPECT_EQ(WebView::textFromHtml("một<br>hai<br/><br>ba"), "một\nhai\n\nba");
    EXPECT_EQ(WebView::textFromHtml("<table><tr><td>1</td><td>2</td></tr></table>"), "1 2");
    EXPECT_EQ(WebView::textFromHtml(std::string("caf\xE9")), "café"); // Latin-1
    EXPECT_EQ(WebView::textFromHtml("<p>unclosed <b"), "unclosed");
    EXPECT_EQ(WebView::textFromHtml(""), "");
}
