/*
 * Answers questions about the device (its model, system, identifier, carrier, network, free
 * memory, battery and screen scale). Each answer is read first from the facts a test set, which
 * sit under one mutex, and otherwise from the machine: uname, /proc, /sys and the machine-id
 * files. networkType is the exception and is derived from networkStatus. The overrides and the
 * carrier name are registered as one watched state, so a test that leaves either set fails itself.
 * setForTesting replaces every override at once; resetForTesting also empties the carrier.
 */
#include "platform/runtime/WatchedStates.h"
#include "platform/services/Device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <type_traits>

namespace platform {

namespace {

// Guards both the overrides and the carrier name: the watch description, every getter that reads
// them and every setter take it.
std::mutex& factsMutex() {
    static std::mutex mutex; // not watched: a lock, free between tests
    return mutex;
}
DeviceFacts& overrides() {
    // Made on first use and never destroyed, so calls made during static destruction still find
    // it.
    static auto* facts = new DeviceFacts();
    return *facts;
}
std::string& carrier() {
    static auto* name = new std::string();
    return *name;
}

// Renders an optional fact for the description: "-" when unset, strings as they are, numbers
// through std::to_string; for example a battery level of 0.5 reads "0.500000".
template <class T> std::string toldFact(const std::optional<T>& fact) {
    if (!fact) return "-";
    if constexpr (std::is_same_v<T, std::string>)
        return *fact;
    else
        return std::to_string(*fact);
}

// The facts a test set in place of the machine's, and the carrier's name.
[[maybe_unused]] const bool kFactsWatched = WatchedStates::watch("the device facts set", [] {
    std::lock_guard<std::mutex> lock(factsMutex());
    const DeviceFacts& f = overrides();
    std::string text;
    // The six string facts, each followed by "|"; an unset model and a machine of "x86_64" begin
    // "-|x86_64|".
    for (const auto* fact :
         {&f.model, &f.machine, &f.systemName, &f.systemVersion, &f.uniqueIdentifier, &f.carrierName})
        text += toldFact(*fact) + "|";
    // The network status is written as its enum's int value. With nothing set and an empty carrier
    // the whole text is "-|-|-|-|-|-|-|-|-|-\ncarrier ".
    return text + (f.networkStatus ? std::to_string(int(*f.networkStatus)) : "-") + "|" + toldFact(f.freeMemory) + "|" +
           toldFact(f.batteryLevel) + "|" + toldFact(f.screenScale) + "\ncarrier " + carrier();
});

// Copies one field out through a pointer-to-member while the lock is held, so the caller can test
// and use the copy after it is released.
template <class T> std::optional<T> overridden(std::optional<T> DeviceFacts::*field) {
    std::lock_guard<std::mutex> lock(factsMutex());
    return overrides().*field;
}

utsname systemNames() {
    utsname names{};
    // On failure a zero-filled struct comes back, so machine(), systemName() and systemVersion()
    // then return empty strings.
    if (uname(&names) != 0) return utsname{};
    return names;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // Only the first line is read; a missing file leaves it empty. Trailing spaces and carriage
    // returns are stripped.
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// FNV-1a over the text from a chosen starting value: two of them give a 128-bit
// identifier that does not reveal the machine id.
uint64_t fnv1a(const std::string& text, uint64_t basis) {
    // Each byte is xored in and then multiplied by the 64-bit FNV prime; unsigned arithmetic wraps
    // modulo 2^64.
    uint64_t hash = basis;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string machineIdentifierHash() {
    // The id is taken from the first non-empty of the systemd machine id, the D-Bus machine id,
    // and the host name.
    std::string id = firstLine("/etc/machine-id");
    if (id.empty()) id = firstLine("/var/lib/dbus/machine-id");
    if (id.empty()) id = systemNames().nodename;
    std::string salted = "kavo-device:" + id;
    // Room for two 16-digit hex halves plus the terminator.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(salted, 14695981039346656037ULL)),
                  static_cast<unsigned long long>(fnv1a(salted, 0x6c62272e07bb0142ULL)));
    return text;
}

} // namespace

std::string Device::model() {
    // Never read from the machine: "Linux" unless a test set a model.
    return overridden(&DeviceFacts::model).value_or("Linux");
}

std::string Device::machine() {
    if (auto v = overridden(&DeviceFacts::machine)) return *v;
    return systemNames().machine;
}

std::string Device::systemName() {
    if (auto v = overridden(&DeviceFacts::systemName)) return *v;
    return systemNames().sysname;
}

std::string Device::systemVersion() {
    if (auto v = overridden(&DeviceFacts::systemVersion)) return *v;
    return systemNames().release;
}

std::string Device::uniqueIdentifier() {
    if (auto v = overridden(&DeviceFacts::uniqueIdentifier)) return *v;
    // Hashed once per process on the first call made without an override; an override set later
    // still wins because it is checked first.
    static const std::string hash = machineIdentifierHash();
    return hash;
}

std::string Device::carrierName() {
    // An overriding carrierName beats the name given to setCarrierName; without either the result
    // is empty.
    if (auto v = overridden(&DeviceFacts::carrierName)) return *v;
    std::lock_guard<std::mutex> lock(factsMutex());
    return carrier();
}

void Device::setCarrierName(const std::string& name) {
    std::lock_guard<std::mutex> lock(factsMutex());
    carrier() = name;
}

NetworkStatus Device::networkStatus() {
    if (auto v = overridden(&DeviceFacts::networkStatus)) return *v;
    // A fresh Reachability is made on each call, so a status forced through Reachability also
    // shows here.
    return Reachability::forInternetConnection()->currentStatus();
}

std::string Device::networkType() {
    // NotReachable, and any value not listed, give "Others".
    switch (networkStatus()) {
    case NetworkStatus::ReachableViaWiFi:
        return "WIFI";
    case NetworkStatus::ReachableViaWWAN:
        return "GPRS/3G";
    case NetworkStatus::NotReachable:
        break;
    }
    return "Others";
}

int64_t Device::freeMemory() {
    if (auto v = overridden(&DeviceFacts::freeMemory)) return *v;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        // Only the MemAvailable line counts, and 13 is that prefix's length: "MemAvailable:   2048
        // kB" gives 2048 * 1024 = 2097152 bytes. A missing line, an unreadable file or a
        // non-positive number give 0.
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        long long kilobytes = 0;
        if (fields >> kilobytes && kilobytes > 0) return static_cast<int64_t>(kilobytes) * 1024;
        return 0;
    }
    return 0;
}

double Device::batteryLevel() {
    if (auto v = overridden(&DeviceFacts::batteryLevel)) return *v;
    std::error_code error;
    // The error_code overloads turn a missing directory or a failed step into -1 instead of an
    // exception.
    std::filesystem::directory_iterator it("/sys/class/power_supply", error);
    if (error) return -1;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return -1;
        // Only entries whose names begin with "BAT" are read, and the first with a readable
        // capacity from 0 to 100 wins: "87" gives 0.87.
        if (it->path().filename().string().rfind("BAT", 0) != 0) continue;
        std::string text = firstLine((it->path() / "capacity").string());
        if (text.empty()) continue;
        char* end = nullptr;
        long percent = std::strtol(text.c_str(), &end, 10);
        // end still at the start means no digits were read.
        if (end == text.c_str() || percent < 0 || percent > 100) continue;
        return static_cast<double>(percent) / 100.0;
    }
    return -1;
}

double Device::screenScale() {
    // ui::Screen::scale() is called even when a scale is overridden, since value_or's argument is
    // always evaluated.
    return overridden(&DeviceFacts::screenScale).value_or(ui::Screen::scale());
}

// Replaces every override at once, so a field left unset in facts clears an earlier one; the
// carrier name is left as it is.
void Device::setForTesting(const DeviceFacts& facts) {
    std::lock_guard<std::mutex> lock(factsMutex());
    overrides() = facts;
}

void Device::resetForTesting() {
    std::lock_guard<std::mutex> lock(factsMutex());
    // Returns to no overrides and an empty carrier, the text the watch expects between tests.
    overrides() = DeviceFacts();
    carrier().clear();
}

} // namespace platform
