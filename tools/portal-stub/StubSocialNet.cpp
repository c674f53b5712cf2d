/*
 * Issues and checks sign-in tokens for a stub social network, and signs their holders in on the
 * portal. The login redirect builds "stub-<n>-<tag>" from a shared counter. The tag is a 64-bit
 * FNV-1a hash of n's decimal digits, seeded by XOR with the secret and printed as 16 hex digits,
 * so a game server process can check a token knowing only the secret. onSignIn turns the token
 * back into n and asks the name book for the account name. It then answers with a sign-in and a
 * name message, or with a refusal.
 */
#include "tools/portal-stub/StubSocialNet.h"

#include "net/Message.h"
#include "platform/runtime/Log.h"
#include "tools/portal-server/PortalServer.h"
#include "tools/portal-stub/StubHttp.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubNameBook.h"
#include "tools/portal-stub/StubPortal.h"
#include "tools/portal-stub/StubProfile.h"

#include <cstdio>

namespace portalstub {

using kavo::Message;
using portalserver::PortalServer;

std::string StubSocialNet::tagOf(int n) const {
    uint64_t hash = 14695981039346656037ull ^ secret_;
    for (char c : std::to_string(n))
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    char text[17];
    // 16 hex digits and the terminating NUL fill the 17 bytes exactly.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string StubSocialNet::issueToken() {
    // next_ is atomic, so concurrent page requests each get a distinct n; the first token carries
    // 1.
    const int n = next_++;
    return "stub-" + std::to_string(n) + "-" + tagOf(n);
}

int StubSocialNet::numberOf(const std::string& token) const {
    // "stub-", 1 to 9 digits, "-", the tag.
    if (token.compare(0, 5, "stub-") != 0) return -1;
    size_t i = 5;
    int n = 0;
    // Reading stops at index 14, so at most 9 digits are taken and n stays at most 999,999,999,
    // which fits in an int.
    while (i < token.size() && i < 14 && token[i] >= '0' && token[i] <= '9')
        n = n * 10 + (token[i++] - '0');
    // No digit, a token ending after the digits, or a tenth digit or other character instead of
    // '-' all give -1; for example "stub-12x" fails here.
    if (i == 5 || i >= token.size() || token[i] != '-') return -1;
    // The rest must equal the recomputed tag exactly, so a wrong tag or anything trailing after it
    // is rejected.
    if (token.compare(i + 1, std::string::npos, tagOf(n)) != 0) return -1;
    return n;
}

void StubSocialNet::installPages(StubHttp& http) {
    http.setRedirect("/dialog/oauth",
                     [this] { return "snconnect://success#access_token=" + issueToken() + "&expires_in=3600"; });
}

StubCommand StubSocialNet::signInCommand() {
    return signIn({2301, StubCommand::kEverySub, answeredBy(this, &StubSocialNet::onSignIn), true});
}

void StubSocialNet::onSignIn(Message& request, PortalServer::Reply& reply) {
    const std::string token = request.readUTF();
    const int n = numberOf(token);
    // The token is a credential: its length only.
    platform::log("social sign-in with a token of " + std::to_string(token.size()) + " characters" +
                  (n < 0 ? " (unknown)" : ""));
    if (n < 0) {
        reply.send(Message(2302));
        return;
    }
    // His account's name, which the name book gives him: none that reads like another's.
    const auto given = StubNameBook::socialName(n);
    // When the name book has no name for n, the reply is message 4 with the ledger's try-again
    // text, and no session is opened.
    if (!given) {
        Message refused(4);
        refused.writeUTF(StubLedger::tryAgainLater());
        reply.send(refused);
        return;
    }
    const std::string& name = *given;
    // Message 3 carries the player id, the value the ledger's session sign-in returns, the avatar
    // and a fixed 2500; message 2306 then pairs the same id with the name.
    Message signedIn(3);
    signedIn.writeInt(StubPortal::playerIdOf(name));
    signedIn.writeLong(StubLedger::session().signIn(name));
    signedIn.writeShort(StubProfile::avatarOf(name));
    signedIn.writeInt(2500);
    reply.send(signedIn);
    Message named(2306);
    named.writeInt(StubPortal::playerIdOf(name));
    named.writeUTF(name);
    reply.send(named);
}

} // namespace portalstub
