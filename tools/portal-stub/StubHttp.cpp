/*
 * A loopback HTTP/1.1 server that answers each request by path on one background thread, with a
 * registered handler first, then a redirect, then a fixed page, else 404. The constructor opens
 * the listener and starts acceptLoop, which takes connections one at a time and passes each to
 * answer. Handlers and redirects may be set while it serves, since answer copies them under the
 * same mutex. The destructor raises stop_, which ends every wait in acceptLoop and answer, then
 * joins the thread.
 */
#include "tools/portal-stub/StubHttp.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sys/socket.h>

namespace portalstub {

namespace {

// Requests are small: a line and a few headers.
constexpr size_t kMaxRequest = 8192;
// The wait for each read of a request: a client silent that long is dropped without any reply.
constexpr double kReadTimeout = 5;
// Bodies (the graph's batch posts) are small too.
constexpr size_t kMaxBody = 1 << 20;

bool endsWith(const std::string& text, const std::string& end) {
    // The text must be strictly longer than the suffix, so a path of just ".png" is served as
    // plain text.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string contentType(const std::string& path) {
    if (endsWith(path, ".png")) return "image/png";
    return endsWith(path, ".html") ? "text/html; charset=utf-8" : "text/plain; charset=utf-8";
}

// There are only two reason phrases: 200 reads OK and any other status reads Not Found.
// Content-Length and Connection: close tell the client where the reply ends.
std::string response(int status, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// If the listener fails, no thread starts and the destructor skips the join, because the thread is
// not joinable.
StubHttp::StubHttp(uint16_t port, std::map<std::string, std::string> pages) : port_(port), pages_(std::move(pages)) {
    listener_ = portalserver::listenOnLoopback(port_);
    if (listener_.valid()) thread_ = std::thread([this] { acceptLoop(); });
}

StubHttp::~StubHttp() {
    stop_.raise();
    if (thread_.joinable()) thread_.join();
}

void StubHttp::acceptLoop() {
    while (true) {
        // A wait of -1 has no time limit. Any result but Ready, such as stop_ being raised, ends
        // the loop.
        if (portalserver::waitReadable(listener_.get(), stop_, -1) != portalserver::WaitResult::Ready) return;
        // Not inherited by a session process started meanwhile: the page's connection would
        // stay open in it, and the browser wait for its end until the session's.
        portalserver::Fd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // The Fd closes the connection when the iteration ends, after answer has sent its reply or
        // given up.
        if (client.valid()) answer(client.get());
    }
}

void StubHttp::setRedirect(const std::string& path, std::function<std::string()> location) {
    std::lock_guard lock(redirectsMutex_);
    redirects_[path] = std::move(location);
}

void StubHttp::setHandler(const std::string& path, Handler handler) {
    std::lock_guard lock(redirectsMutex_);
    handlers_[path] = std::move(handler);
}

void StubHttp::answer(int client) {
    std::string request;
    char buffer[1024];
    // Reading stops at the blank line after the headers or at kMaxRequest. The last recv may
    // overshoot by up to 1023 bytes, and any bytes past the headers are the start of the body.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest) {
        if (portalserver::waitReadable(client, stop_, kReadTimeout) != portalserver::WaitResult::Ready) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, size_t(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ');
    // For "GET /a?x=1 HTTP/1.1", start is 3 and end is 10, so path becomes "/a?x=1" and then "/a".
    const size_t end = start == std::string::npos ? std::string::npos : request.find(' ', start + 1);
    std::string path = end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    if (const size_t query = path.find('?'); query != std::string::npos) path.resize(query);

    // Copies are taken under the lock so the callables run without holding it.
    std::function<std::string()> redirect;
    Handler handler;
    {
        std::lock_guard lock(redirectsMutex_);
        if (auto found = redirects_.find(path); found != redirects_.end()) redirect = found->second;
        if (auto found = handlers_.find(path); found != handlers_.end()) handler = found->second;
    }
    if (handler) {
        // The method is the text before the first space. The target keeps its query, unlike path.
        Request parsed{request.substr(0, start == std::string::npos ? 0 : start),
                       end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1), ""};
        const size_t headersEnd = request.find("\r\n\r\n");
        parsed.body = headersEnd == std::string::npos ? std::string() : request.substr(headersEnd + 4);
        std::string lower;
        // The headers are lowercased so Content-Length matches in any case. If there was no blank
        // line, headersEnd is npos and the whole request is scanned while the body stays empty.
        for (char c : request.substr(0, headersEnd))
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        size_t length = 0;
        // 16 is the length of "\ncontent-length:", and strtoul skips the spaces that follow it. A
        // missing header leaves length at 0, so nothing more is read. A larger value is capped at
        // kMaxBody.
        if (size_t at = lower.find("\ncontent-length:"); at != std::string::npos)
            length = std::min<size_t>(std::strtoul(lower.c_str() + at + 16, nullptr, 10), kMaxBody);
        // The body can end up longer than length when the last read brings more.
        while (parsed.body.size() < length) {
            if (portalserver::waitReadable(client, stop_, kReadTimeout) != portalserver::WaitResult::Ready) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            parsed.body.append(buffer, size_t(n));
        }
        auto [status, body] = handler(parsed);
        const std::string reply = response(status, "text/javascript; charset=UTF-8", body);
        // Queries carry access tokens: the log shows the path only.
        platform::log("http " + parsed.method + " " + parsed.target.substr(0, parsed.target.find_first_of("?#")) + " " +
                      std::to_string(status));
        // The connection is closed after this reply by acceptLoop's Fd.
        portalserver::sendAll(client, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
        return;
    }
    if (redirect) {
        const std::string location = redirect();
        const std::string moved =
            "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // As with handlers, only the part of the location before any query or fragment is logged.
        platform::log("http " + path + " 302 " + location.substr(0, location.find_first_of("?#")));
        portalserver::sendAll(client, reinterpret_cast<const uint8_t*>(moved.data()), moved.size());
        return;
    }
    const auto page = pages_.find(path);
    const std::string reply = page == pages_.end() ? response(404, "text/plain", "not found\n")
                                                   : response(200, contentType(path), page->second);
    platform::log("http " + path + (page == pages_.end() ? " 404" : " 200"));
    portalserver::sendAll(client, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
}

} // namespace portalstub
