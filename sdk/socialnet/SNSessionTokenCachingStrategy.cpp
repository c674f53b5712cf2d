/*
 * Stores session token information as one object in the standard user defaults, under a key name
 * fixed at construction. Caching and clearing each call synchronize() right after the change, and
 * fetching returns whatever is stored. isValidTokenInformation lets callers check that information
 * holds a non-empty token string and a date-typed expiration.
 */
#include "sdk/socialnet/SNSessionTokenCachingStrategy.h"

#include "platform/foundation/UserDefaults.h"

#include <cstdio>

namespace socialnet {

SNSessionTokenCachingStrategy::SNSessionTokenCachingStrategy(std::string keyName)
    : accessTokenInformationKeyName_(keyName.empty() ? kDefaultKeyName : std::move(keyName)) {}

const std::shared_ptr<SNSessionTokenCachingStrategy>& SNSessionTokenCachingStrategy::defaultInstance() {
    // not watched: holds only its key's name, which nothing changes (the tokens are the user defaults')
    static const auto shared = std::make_shared<SNSessionTokenCachingStrategy>();
    return shared;
}

bool SNSessionTokenCachingStrategy::isValidTokenInformation(const platform::Value& information) {
    const auto& token = information.get(SNTokenInformationTokenKey);
    const auto& expiry = information.get(SNTokenInformationExpirationDateKey);
    // Information with token "" fails, and so does an expiration stored as a string rather than a
    // date.
    return token.isString() && !token.stringValue().empty() && expiry.type() == platform::ValueType::Date;
}

void SNSessionTokenCachingStrategy::cacheTokenInformation(const platform::Value& information) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(information, accessTokenInformationKeyName_);
    defaults.synchronize();
}

platform::Value SNSessionTokenCachingStrategy::fetchTokenInformation() const {
    // The object comes back unvalidated, so it may be empty or malformed until checked with
    // isValidTokenInformation.
    return platform::UserDefaults::standard().objectForKey(accessTokenInformationKeyName_);
}

void SNSessionTokenCachingStrategy::clearToken() {
    auto& defaults = platform::UserDefaults::standard();
    defaults.removeObjectForKey(accessTokenInformationKeyName_);
    defaults.synchronize();
}

std::string SNSessionTokenCachingStrategy::description() const {
    char buffer[64];
    // snprintf truncates to fit the 64-byte buffer and always null-terminates.
    std::snprintf(buffer, sizeof buffer, "<SNSessionTokenCachingStrategy: %p>", static_cast<const void*>(this));
    return buffer;
}

} // namespace socialnet
