// What file tests run in another process: a second saver, another user's
// files, a /tmp of the test's own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace test_support {

// What body returns, run in another process; nothing when that has not
// ended within a time far past what it needs.
std::optional<int> InAnotherProcess(const std::function<int()>& body);

// Only root can: false for anyone else.
bool GiveToAnotherUser(const std::filesystem::path& path);

// What body returns, run in another process that sees the folder tmp at
// /tmp, through a private mount namespace (of a user namespace of its own
// when not root); kNoNamespace when the system allows none.
constexpr int kNoNamespace = 77;
std::optional<int> WithTmpAt(const std::filesystem::path& tmp, const std::function<int()>& body);

}  // namespace test_support
