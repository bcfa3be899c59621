#include "platform/kernel/other_process.h"

#include <fstream>
#include <string>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    file.close();
    return !file.fail();
}

// The namespace's user is the caller, so that what it makes is the caller's.
bool BecomeOwnUserInANewNamespace() {
    const uid_t user = geteuid();
    const gid_t group = getegid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") &&
           WriteFile("/proc/self/setgroups", "deny") &&
           WriteFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
}

}  // namespace

std::optional<int> InAnotherProcess(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    if (child < 0) return std::nullopt;
    for (int waited = 0; waited < 30'000; waited += 10) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        usleep(10'000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return std::nullopt;
}

bool GiveToAnotherUser(const std::filesystem::path& path) {
    const uid_t other = geteuid() == 65534 ? 65533 : 65534;
    return chown(path.c_str(), other, other) == 0;
}

std::optional<int> WithTmpAt(const std::filesystem::path& tmp, const std::function<int()>& body) {
    return InAnotherProcess([&] {
        const bool isolated = geteuid() == 0 ? unshare(CLONE_NEWNS) == 0 : BecomeOwnUserInANewNamespace();
        // Private first, so that the bind mount never reaches the machine's own namespace.
        if (!isolated || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(tmp.c_str(), "/tmp", nullptr, MS_BIND, nullptr) != 0)
            return kNoNamespace;
        return body();
    });
}

}  // namespace test_support
