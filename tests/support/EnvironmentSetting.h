#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace kavo::test {

// A variable of the environment as a test sets it while this lives, and as it was after (a
// server reads KAVO_PORTAL_HOLD_BACK and KAVO_WAIT_GATE as it starts).
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

} // namespace kavo::test
