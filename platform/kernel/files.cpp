// Files by Windows path: the temporary folder, copy, delete, existence.
#include <windows.h>
#include <shlwapi.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <platform/unicode.h>

#include "kernel/file_descriptor.h"
#include "kernel/file_path.h"
#include "kernel/file_sharing.h"
#include "kernel/open_to_write.h"
#include "kernel/temp_folder.h"
#include "kernel/write_all.h"
#include "kernel/win32_error.h"

namespace {

using platform::FileDescriptor;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL FailWithErrno() {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
}

bool CopyContents(int source, int destination) {
    char block[64 * 1024];
    for (;;) {
        const ssize_t count = read(source, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        if (!platform::WriteAll(destination, block, static_cast<std::size_t>(count))) return false;
    }
}

// Removes the file at path while it is still the one described.
void RemoveIfStill(const std::string& path, const struct stat& described) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && status.st_dev == described.st_dev && status.st_ino == described.st_ino)
        unlink(path.c_str());
}

// The destination, and whether this open created it: only a name the copy
// created is ever removed. Opened for reading too, as the locks of its
// share mode need.
struct Destination {
    FileDescriptor file;
    bool created = false;
};

Destination OpenDestination(const std::string& path, mode_t mode, bool failIfExists) {
    Destination destination{platform::OpenToWrite(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode), true};
    if (!destination.file.valid() && errno == EEXIST && !failIfExists)
        destination = {platform::OpenToWrite(path, O_RDWR | O_CLOEXEC, mode), false};
    return destination;
}

}  // namespace

extern "C" {

DWORD WINAPI GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    const platform::TempFolder found = platform::UserTempFolder();
    if (found.path.empty()) {  // none of the user's own: a failure, as Windows reports one
        SetLastError(found.error);
        return 0;
    }
    const std::string folder = found.path + '/';
    const std::wstring path = platform::WideFromUtf8(folder);
    if (buffer == nullptr || path.size() >= bufferLength)
        return static_cast<DWORD>(path.size() + 1);  // the size needed, terminator included
    std::memcpy(buffer, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    return static_cast<DWORD>(path.size());
}

BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    if (existingFileName == nullptr || newFileName == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const FileDescriptor source(
        open(platform::NativePath(existingFileName).c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid()) return FailWithErrno();
    struct stat sourceStatus {};
    if (fstat(source.get(), &sourceStatus) != 0) return FailWithErrno();
    if (S_ISDIR(sourceStatus.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!platform::ShareFile(source.get(), GENERIC_READ, platform::kReaderShareMode))
        return Fail(ERROR_SHARING_VIOLATION);

    // Truncated only once it is known not to be the source itself and not
    // to be in use by another open.
    const std::string destinationPath = platform::NativePath(newFileName);
    const Destination destination = OpenDestination(destinationPath, sourceStatus.st_mode & 0777, failIfExists);
    const int file = destination.file.get();
    if (file < 0) return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailWithErrno();
    struct stat destinationStatus {};
    if (fstat(file, &destinationStatus) != 0) return FailWithErrno();
    if (destinationStatus.st_dev == sourceStatus.st_dev &&
        destinationStatus.st_ino == sourceStatus.st_ino)
        return Fail(ERROR_ACCESS_DENIED);
    if (!platform::ShareFile(file, GENERIC_WRITE, 0)) return Fail(ERROR_SHARING_VIOLATION);
    if (ftruncate(file, 0) != 0 || !CopyContents(source.get(), file)) {
        const int error = errno;
        // No half copy left to be taken for a whole one: a file the copy
        // replaced is left empty rather than removed.
        if (destination.created) {
            RemoveIfStill(destinationPath, destinationStatus);
        } else {
            static_cast<void>(ftruncate(file, 0));
        }
        return Fail(platform::Win32ErrorFromErrno(error));
    }
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR fileName) {
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (unlink(platform::NativePath(fileName).c_str()) != 0) return FailWithErrno();
    return TRUE;
}

BOOL WINAPI PathFileExistsW(LPCWSTR path) {
    if (path == nullptr) return FALSE;
    struct stat status {};
    return stat(platform::NativePath(path).c_str(), &status) == 0 ? TRUE : FALSE;
}

}  // extern "C"
