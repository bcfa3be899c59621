// Files created for writing: a descriptor behind a handle.
#include <windows.h>

#include <cerrno>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "kernel/file_descriptor.h"
#include "kernel/file_path.h"
#include "kernel/file_sharing.h"
#include "kernel/handle_table.h"
#include "kernel/open_to_write.h"
#include "kernel/write_all.h"
#include "kernel/win32_error.h"

namespace {

class WrittenFile final : public platform::KernelObject {
public:
    explicit WrittenFile(platform::FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }

    bool Write(const char* bytes, std::size_t count) { return platform::WriteAll(descriptor_.get(), bytes, count); }

private:
    platform::FileDescriptor descriptor_;
};

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creation,
                          DWORD, HANDLE) {
    if (fileName == nullptr || access != GENERIC_WRITE || creation != CREATE_ALWAYS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Opened for reading too, as the locks of its share mode need.
    platform::FileDescriptor descriptor =
        platform::OpenToWrite(platform::NativePath(fileName), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (!descriptor.valid()) {
        platform::SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    // Emptied only once the other opens let it in: another saver may be reading it.
    if (!platform::ShareFile(descriptor.get(), GENERIC_WRITE, shareMode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (ftruncate(descriptor.get(), 0) != 0) {
        platform::SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    return platform::AddHandle(std::make_shared<WrittenFile>(std::move(descriptor)));
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED) {
    if (written != nullptr) *written = 0;
    const std::shared_ptr<platform::KernelObject> object = platform::ObjectOfHandle(file);
    auto* target = dynamic_cast<WrittenFile*>(object.get());
    if (target == nullptr || (buffer == nullptr && bytes > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!target->Write(static_cast<const char*>(buffer), bytes)) {
        platform::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (written != nullptr) *written = bytes;
    return TRUE;
}

}  // extern "C"
