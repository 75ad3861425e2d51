// Turns kesh::die into an exception, so that fatal paths can be tested in process.
#pragma once

#include "elem/kesh/util/Debug.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace support {

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// While it lives, kesh::die throws FatalError.
class ThrowOnDie {
public:
    ThrowOnDie() = default;
    ~ThrowOnDie() { kesh::setDieHandler(previous); }
    ThrowOnDie(const ThrowOnDie&) = delete;
    ThrowOnDie& operator=(const ThrowOnDie&) = delete;

private:
    kesh::DieHandler previous = kesh::setDieHandler([](const char* message) { throw FatalError(message); });
};

/// The message that `action` dies with; nothing if it returns.
template <class Action>
std::optional<std::string> fatalMessage(Action&& action) {
    const ThrowOnDie throwOnDie;
    try {
        action();
    } catch (const FatalError& error) {
        return error.what();
    }
    return std::nullopt;
}

template <class Action>
testing::AssertionResult diesWith(Action&& action, std::string_view text) {
    const std::optional<std::string> message = fatalMessage(action);
    if (!message)
        return testing::AssertionFailure() << "it did not die";
    if (message->find(text) == std::string::npos)
        return testing::AssertionFailure() << "it died with \"" << *message << '"';
    return testing::AssertionSuccess();
}

}  // namespace support

/// Expects the statement to call kesh::die with a message that contains `text`.
#define EXPECT_DIES(statement, text) EXPECT_TRUE(::support::diesWith([&] { statement; }, text))
