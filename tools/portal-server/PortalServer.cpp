/*
 * Serves one client at a time, either accepted on a listening socket or given as a descriptor.
 * Each connection starts with a 9-byte hello; the frames after it are decoded with a TEA made from
 * the hello's key. Every message is recorded, then passed to the handler for its sub-command, its
 * command, or any command. mutex_ guards the record, the handlers and the current connection.
 * changed_ is notified on every change so the wait methods see it, and writeMutex_ orders writes
 * to the socket. When the environment sets a delay, reads are handled and writes sent through two
 * HoldBack queues, and a connection's end is held behind its reads.
 */
#include "tools/portal-server/PortalServer.h"

#include "net/FrameReader.h"
#include "platform/runtime/WaitGate.h"

#include <cstdio>
#include <set>
#include <sys/socket.h>

namespace portalserver {

using kavo::FrameReader;
using kavo::Message;
using kavo::TEA;

namespace {
using Clock = std::chrono::steady_clock;
// Turns fractional seconds into the clock's integral duration for wait_for: 0.5 becomes 500 ms.
Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}
// The last message this thread sent, by the server it went through.
struct LastSent {
    const PortalServer* server = nullptr;
    uint64_t number = 0;
};
// thread_local, so each thread reads the number of its own last send. The server pointer makes
// another server's query return 0.
thread_local LastSent lastSent;
// Whether the calling thread is inside a handler's call (of any server).
thread_local bool inHandler = false;
} // namespace

bool PortalServer::Reply::send(int16_t commandId, const std::vector<uint8_t>& body) {
    return send(Message(commandId, body));
}

bool PortalServer::Reply::send(const Message& message) {
    // connection_ is fixed when the Reply is made. If that client has gone and another connected,
    // sendToConnection returns false instead of reaching the new client.
    return portal_.sendToConnection(connection_, nullptr, &message);
}

namespace {
// Each call makes its own HoldBack, so reads and writes get separate queues and threads. With no
// delay it returns null and everything runs at once.
std::unique_ptr<HoldBack> holdBackFromEnvironment() {
    const double delay = HoldBack::delayFromEnvironment();
    return delay > 0 ? std::make_unique<HoldBack>(delay) : nullptr;
}
} // namespace

PortalServer::PortalServer(uint16_t port)
    : port_(port), heldWrites_(holdBackFromEnvironment()), heldReads_(holdBackFromEnvironment()) {
    // The listener exists before the thread starts, because acceptLoop reads listener_.
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { acceptLoop(); });
}

PortalServer::PortalServer(Fd connection)
    : given_(std::move(connection)), heldWrites_(holdBackFromEnvironment()), heldReads_(holdBackFromEnvironment()) {}

void PortalServer::start() {
    if (thread_.joinable() || !given_.valid()) return;
    // The descriptor is released into the thread, so given_ no longer owns it and a second start()
    // finds it invalid and does nothing.
    thread_ = std::thread([this, fd = given_.release()] { serveConnection(Fd(fd)); });
}

PortalServer::~PortalServer() {
    stop();
}

void PortalServer::stop() {
    // stop_ ends the waits of the accept and serve loops, and shutdownClient(0) shuts whichever
    // socket is current. The HoldBacks are stopped next, so no held step runs after this.
    stop_.raise();
    shutdownClient(0);
    if (heldReads_) heldReads_->stop();
    if (heldWrites_) heldWrites_->stop();
    {
        // The held steps are dropped, the ends among them too.
        std::lock_guard<std::mutex> lock(mutex_);
        // The held end steps were dropped with their queue, so without this reset
        // waitForClientGone would never see zero.
        endsHeld_ = 0;
    }
    changed_.notify_all();
    // The join is skipped when stop() runs on the server's own thread, since a thread cannot join
    // itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void PortalServer::onCommand(int16_t commandId, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[commandId] = std::move(handler);
}

void PortalServer::onSubCommand(int16_t commandId, int8_t sub, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A sub-handler is keyed by the command and the first byte of the message's data.
    subHandlers_[{commandId, sub}] = std::move(handler);
}

PortalServer::Handler PortalServer::handlerOf(int16_t commandId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handlers_.find(commandId);
    // Looks only at plain command handlers, not at sub-handlers or the any-command handler; an
    // empty Handler means none.
    return it != handlers_.end() ? it->second : Handler();
}

std::vector<int16_t> PortalServer::commandsWithHandlers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::set<int16_t> commands;
    for (const auto& entry : handlers_)
        commands.insert(entry.first);
    for (const auto& entry : subHandlers_)
        commands.insert(entry.first.first);
    // The set removes duplicates and sorts. Handlers for 5 plus sub-handlers (5,1) and (3,2) give
    // {3, 5}.
    return {commands.begin(), commands.end()};
}

void PortalServer::onAnyCommand(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    anyHandler_ = std::move(handler);
    // Counts calls, not distinct handlers: replacing the handler still adds one.
    ++anyHandlersSet_;
}

void PortalServer::admitOnly(std::function<bool(const Message&)> admits) {
    std::lock_guard<std::mutex> lock(mutex_);
    admits_ = std::move(admits);
    ++gatesSet_;
}

int PortalServer::anyCommandHandlersSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return anyHandlersSet_;
}

int PortalServer::gatesSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gatesSet_;
}

void PortalServer::dispatch(Message& request) {
    int connection = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connection = currentConnection_;
    }
    // With no client, connection is 0, so a reply goes to whichever client is current when it is
    // sent, or fails if none is.
    handle(request, connection);
}

bool PortalServer::dropHandlers(double timeout) {
    std::map<int16_t, Handler> handlers;
    std::map<std::pair<int16_t, int8_t>, Handler> subHandlers;
    Handler anyHandler;
    std::unique_lock<std::mutex> lock(mutex_);
    // The handlers are swapped out under the lock, but the locals are destroyed only after the
    // unlock below, so a capture's destructor never runs with mutex_ held.
    handlers.swap(handlers_);
    subHandlers.swap(subHandlers_);
    anyHandler.swap(anyHandler_);
    // A handler that drops the handlers would wait for itself.
    const bool idle = inHandler || changed_.wait_for(lock, seconds(timeout), [&] { return handlersRunning_ == 0; });
    if (!idle)
        std::fprintf(stderr, "PortalServer: %d handler call(s) still running %.1f s after the handlers were dropped\n",
                     handlersRunning_, timeout);
    lock.unlock();
    return idle;
}

void PortalServer::acceptLoop() {
    for (;;) {
        // Clients are served one after another on this thread: the next accept happens only after
        // serveConnection returns.
        if (waitReadable(listener_.get(), stop_, -1) != WaitResult::Ready) return;
        Fd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // A failed accept is skipped, and the loop waits again.
        if (!client.valid()) continue;
        serveConnection(std::move(client));
    }
}

void PortalServer::serveConnection(Fd client) {
    int connection = 0;
    {
        std::lock_guard<std::mutex> writing(writeMutex_);
        // sent_ is reset under writeMutex_, which is where sendToConnection increments it, so
        // numbering restarts for each connection.
        sent_ = 0;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Connection ids start at 1, and 0 means none. connections_ counts every connection ever
        // served, and tea_ is reset so sends wait for this connection's hello.
        connection = ++connections_;
        clientFd_ = client.get();
        currentConnection_ = connection;
        tea_.reset();
    }
    changed_.notify_all();
    serve(std::move(client), connection);
}

void PortalServer::serve(Fd client, int connection) {
    // Takes writeMutex_ and then mutex_, the same order as sendToConnection and the held writes.
    auto finish = [&] {
        // Take the descriptor away from writers before closing it.
        std::lock_guard<std::mutex> writing(writeMutex_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clientFd_ = -1;
            currentConnection_ = 0;
            tea_.reset();
            // The end is counted before closing, so waitForClientGone waits for the end step
            // queued below to run after the held reads.
            if (heldReads_) ++endsHeld_;
        }
        changed_.notify_all();
        client.reset();
        // Held back, the client is gone only once what it sent before its end has been
        // recorded and handled: a test that waits for the end must not meet those messages
        // after it (in the next test's record).
        const auto endHeld = [this] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (endsHeld_ > 0) --endsHeld_;
            }
            changed_.notify_all();
        };
        // A stopped HoldBack rejects the step, so the end is released at once.
        if (heldReads_ && !heldReads_->add(endHeld)) endHeld(); // stopped: nothing is held
    };

    // Byte 0 is the protocol id and bytes 1 to 8 are the key, most significant first. Bytes 01 02
    // … 08 give key 0x0102030405060708.
    uint8_t hello[9];
    if (!readExact(client.get(), hello, sizeof hello, stop_, 10.0)) {
        recordError("no hello");
        return finish();
    }
    Hello h;
    h.protocolId = hello[0];
    uint64_t key = 0;
    for (int i = 1; i < 9; ++i)
        key = (key << 8) | hello[i];
    h.key = static_cast<int64_t>(key);
    // Any other protocol id is recorded as an error and ends the connection.
    if (h.protocolId != 10) {
        recordError("bad hello: protocol id " + std::to_string(h.protocolId));
        return finish();
    }
    // tea_ holds a shared pointer, so a sender that copied it keeps the TEA alive even after a
    // reset.
    auto tea = std::make_shared<const TEA>(h.key);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hellos_.push_back(h);
        tea_ = tea;
    }
    changed_.notify_all();

    FrameReader frames;
    std::vector<uint8_t> buffer(64 * 1024);
    std::vector<uint8_t> body;
    for (;;) {
        if (waitReadable(client.get(), stop_, -1) != WaitResult::Ready) return finish();
        ssize_t n = ::recv(client.get(), buffer.data(), buffer.size(), 0);
        // 0 means the peer closed and a negative value means an error; either ends the connection.
        if (n <= 0) return finish();
        frames.append(buffer.data(), static_cast<size_t>(n));
        for (;;) {
            auto result = frames.next(body);
            if (result == FrameReader::Result::NeedMore) break;
            // A framing error ends the connection, while a body that fails to decode is only
            // recorded and the next frame is read.
            if (result == FrameReader::Result::Error) {
                recordError(frames.error());
                return finish();
            }
            std::string why;
            auto message = decodeFrameBody(*tea, body, &why);
            if (!message) {
                recordError(why);
                continue;
            }
            // The held step owns the message and carries its connection, so replies go only to the
            // connection it came on.
            if (heldReads_)
                heldReads_->add([this, held = std::move(*message), connection]() mutable { handle(held, connection); });
            else
                handle(*message, connection);
        }
    }
}

void PortalServer::handle(Message& message, int connection) {
    std::function<bool(const Message&)> admits;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every message is recorded, even one the gate rejects or no handler takes. admits is
        // copied so it is called without the lock.
        messages_.push_back({message.commandId(), message.data()});
        admits = admits_;
    }
    if (admits && !admits(message)) return changed_.notify_all();
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Order: a sub-handler when the data is non-empty and (command, first byte) matches, then
        // the command's handler, then the any-command handler. Command 7 with data [2, …] and a
        // sub-handler (7,2) takes the sub-handler; with empty data it takes handlers_[7] or the
        // any-handler.
        auto sub = message.data().empty() ? subHandlers_.end()
                                          : subHandlers_.find({message.commandId(), int8_t(message.data()[0])});
        auto it = handlers_.find(message.commandId());
        if (sub != subHandlers_.end())
            handler = sub->second;
        else
            handler = it != handlers_.end() ? it->second : anyHandler_;
        // The call is counted under the same lock that picked the handler, so dropHandlers cannot
        // miss it.
        if (handler) ++handlersRunning_;
    }
    changed_.notify_all();
    if (!handler) return;
    struct Running {
        PortalServer& portal;
        Handler& handler;
        Running(PortalServer& portal, Handler& handler) : portal(portal), handler(handler) { inHandler = true; }
        // Being a destructor, this clears inHandler and lowers the count even if the handler
        // throws.
        ~Running() {
            inHandler = false;
            // The copy holds what the handler captured: it goes before the call counts as done.
            handler = nullptr;
            {
                std::lock_guard<std::mutex> lock(portal.mutex_);
                --portal.handlersRunning_;
            }
            portal.changed_.notify_all();
        }
    } running(*this, handler);
    Reply reply(*this, connection);
    handler(message, reply);
}

bool PortalServer::sendToConnection(int connection, const std::vector<uint8_t>* raw, const Message* message) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A client that is connecting gets its message once its hello is in.
        changed_.wait_for(lock, seconds(5), [&] { return currentConnection_ == 0 || tea_ != nullptr; });
    }
    std::lock_guard<std::mutex> writing(writeMutex_);
    std::shared_ptr<const TEA> tea;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Connection 0 means the current one. A nonzero connection that has ended fails.
        if (!tea_ || (connection != 0 && connection != currentConnection_)) return false;
        connection = currentConnection_;
        tea = tea_;
    }
    // Encoding happens under writeMutex_, so concurrent senders are numbered and queued in call
    // order.
    std::vector<uint8_t> bytes = raw ? *raw : encodeFrame(*tea, *message);
    if (heldWrites_) {
        // Numbered now, in the order of sending: the writes keep that order.
        heldWrites_->add([this, connection, bytes = std::move(bytes)] {
            std::lock_guard<std::mutex> writing(writeMutex_);
            // At write time the connection is checked again, so a held write for a closed
            // connection is dropped.
            writeLocked(connection, bytes);
        });
    } else if (!writeLocked(connection, bytes)) {
        return false;
    }
    // Only messages are numbered, not raw bytes. A held send is numbered when queued, on the
    // calling thread.
    if (message) lastSent = {this, ++sent_};
    return true;
}

bool PortalServer::writeLocked(int connection, const std::vector<uint8_t>& bytes) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connection != currentConnection_) return false;
        fd = clientFd_;
    }
    return fd >= 0 && sendAll(fd, bytes.data(), bytes.size());
}

bool PortalServer::sendToClient(const Message& message) {
    return sendToConnection(0, nullptr, &message);
}

bool PortalServer::sendRawToClient(const std::vector<uint8_t>& bytes) {
    return sendToConnection(0, &bytes, nullptr);
}

// Uses the current connection's TEA; there is no frame before a hello arrives.
std::optional<std::vector<uint8_t>> PortalServer::frameFor(const Message& message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tea_) return std::nullopt;
    return encodeFrame(*tea_, message);
}

uint64_t PortalServer::lastSentByThisThread() const {
    return lastSent.server == this ? lastSent.number : 0;
}

void PortalServer::closeClient() {
    // With held writes, the shutdown is queued behind them, so earlier held messages reach the
    // client first. The connection is captured so a later client is left open.
    if (!heldWrites_) return shutdownClient(0);
    int connection = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connection = currentConnection_;
    }
    if (connection != 0) heldWrites_->add([this, connection] { shutdownClient(connection); });
}

void PortalServer::shutdownClient(int connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Connection 0 shuts whichever client is current. The socket is shut down, not closed, so the
    // descriptor stays valid for the serving thread.
    if (connection != 0 && connection != currentConnection_) return;
    // The serving thread sees the end of the stream and releases the descriptor.
    if (clientFd_ >= 0) ::shutdown(clientFd_, SHUT_RDWR);
}

int PortalServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool PortalServer::waitForConnections(int count, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a test's wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    // connections_ counts every connection since start, so `count` compares against that total.
    return changed_.wait_for(lock, seconds(timeout), [&] { return connections_ >= count; });
}

bool PortalServer::isClientConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clientFd_ >= 0;
}

bool PortalServer::waitForClientGone(double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a test's wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    // The client is gone only when its descriptor is released and no held end is still waiting.
    return changed_.wait_for(lock, seconds(timeout), [&] { return clientFd_ < 0 && endsHeld_ == 0; });
}

std::vector<PortalServer::Hello> PortalServer::hellos() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hellos_;
}

std::vector<std::string> PortalServer::protocolErrors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

void PortalServer::recordError(const std::string& error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        errors_.push_back(error);
    }
    changed_.notify_all();
}

std::vector<RecordedMessage> PortalServer::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<RecordedMessage> PortalServer::messages(int16_t commandId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RecordedMessage> found;
    // A filtered copy in the order recorded.
    for (auto& m : messages_)
        if (m.commandId == commandId) found.push_back(m);
    return found;
}

bool PortalServer::waitForMessages(size_t count, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a test's wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, seconds(timeout), [&] { return messages_.size() >= count; });
}

std::optional<RecordedMessage> PortalServer::waitFor(int16_t commandId, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a test's wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<RecordedMessage> found;
    // Finds the first recorded message with that command, including ones recorded before the call,
    // and returns nullopt on timeout.
    changed_.wait_for(lock, seconds(timeout), [&] {
        for (auto& m : messages_)
            if (m.commandId == commandId) {
                found = m;
                return true;
            }
        return false;
    });
    return found;
}

void PortalServer::clearMessages() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the message record is cleared; hellos, errors and the connection count stay.
    messages_.clear();
}

} // namespace portalserver
