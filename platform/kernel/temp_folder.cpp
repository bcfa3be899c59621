#include "kernel/temp_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "kernel/file_descriptor.h"
#include "kernel/win32_error.h"

namespace platform {

namespace {

struct Refusal {
    std::string why;
    DWORD error;
};

// The folder is asked for at every copy: each refusal is said only the
// first time.
void SayOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::lock_guard lock(mutex);
    if (said.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
}

Refusal ErrnoRefusal(int error) {
    // A missing part of the path is a folder that is not there.
    return {std::strerror(error), error == ENOENT ? DWORD{ERROR_PATH_NOT_FOUND} : Win32ErrorFromErrno(error)};
}

// Nothing when the folder is the user's own and private (made so if need be).
std::optional<Refusal> MakePrivate(const std::string& folder) {
    if (folder.front() != '/') return Refusal{"not an absolute path", ERROR_BAD_PATHNAME};
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoRefusal(errno);
    // Not followed: a link another user put there may name any folder. The
    // checks and the change are made on what was opened, not on the name.
    const FileDescriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid()) {
        const int error = errno;
        struct stat status {};
        if (lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return Refusal{"it is a link", ERROR_ACCESS_DENIED};
        if (error == ENOTDIR) return Refusal{"it is not a folder", ERROR_DIRECTORY};
        return ErrnoRefusal(error);
    }
    struct stat status {};
    if (fstat(opened.get(), &status) != 0) return ErrnoRefusal(errno);
    if (status.st_uid != geteuid()) return Refusal{"it belongs to another user", ERROR_ACCESS_DENIED};
    if ((status.st_mode & 077) != 0) {
        if (fchmod(opened.get(), 0700) != 0)
            return Refusal{"it is open to others and cannot be made private", ERROR_ACCESS_DENIED};
        std::fprintf(stderr, "temporary folder %s was open to others: made private again\n", folder.c_str());
    }
    return std::nullopt;
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

}  // namespace

TempFolder UserTempFolder() {
    const struct {
        const char* variable;  // none for the last resort
        std::optional<std::string> base;
    } bases[] = {{"TMPDIR", Variable("TMPDIR")}, {"XDG_RUNTIME_DIR", Variable("XDG_RUNTIME_DIR")}, {nullptr, "/tmp"}};
    TempFolder none;
    for (const auto& [variable, base] : bases) {
        if (!base) continue;
        std::string folder = *base;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        folder += "/lumaweft-" + std::to_string(geteuid());
        const std::optional<Refusal> refusal = MakePrivate(folder);
        if (!refusal) return {folder, ERROR_SUCCESS};
        const std::string passedOver = variable ? std::string(" (") + variable + " passed over)" : "";
        SayOnce("temporary folder " + folder + " not used" + passedOver + ": " + refusal->why);
        if (none.error == ERROR_SUCCESS) none.error = refusal->error;  // the folder asked for first
    }
    return none;
}

}  // namespace platform
