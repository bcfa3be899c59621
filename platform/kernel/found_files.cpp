// FindFirstFileW and FindNextFileW: the names in one folder that match a
// pattern, as found when the search began.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <platform/unicode.h>

#include "kernel/file_path.h"
#include "kernel/handle_table.h"
#include "text/case_fold.h"

namespace {

// * for any run of characters, ? for any one, compared as Windows compares
// names: case-insensitively.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
    size_t p = 0, n = 0;
    size_t star = std::wstring_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || platform::UpperCaseChar(pattern[p]) == platform::UpperCaseChar(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

FILETIME FileTimeOf(const timespec& time) {
    // 100-nanosecond units since 1601, the Windows epoch.
    constexpr ULONGLONG kSecondsFrom1601To1970 = 11'644'473'600ull;
    const ULONGLONG units = (static_cast<ULONGLONG>(time.tv_sec) + kSecondsFrom1601To1970) * 10'000'000ull +
                            static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

WIN32_FIND_DATAW Describe(const std::wstring& name, const struct stat& status) {
    WIN32_FIND_DATAW found{};
    found.dwFileAttributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Linux keeps no creation time that stat gives: the last write stands in.
    found.ftCreationTime = found.ftLastWriteTime = FileTimeOf(status.st_mtim);
    found.ftLastAccessTime = FileTimeOf(status.st_atim);
    const auto size = static_cast<ULONGLONG>(status.st_size);
    found.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    found.nFileSizeLow = static_cast<DWORD>(size);
    name.copy(found.cFileName, MAX_PATH - 1);
    return found;
}

class Search final : public platform::KernelObject {
public:
    explicit Search(std::vector<WIN32_FIND_DATAW> found) : found_(std::move(found)) {}
    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }

    bool Next(WIN32_FIND_DATAW* data) {
        if (next_ == found_.size()) return false;
        *data = found_[next_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAW> found_;
    size_t next_ = 0;
};

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData) {
    if (fileName == nullptr || findFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring_view path(fileName);
    const size_t separator = path.find_last_of(L"\\/");
    const std::wstring_view pattern = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    const std::string folder =
        separator == std::wstring_view::npos ? "." : platform::NativePath(path.substr(0, separator + 1));
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folder.c_str()));
    if (!directory) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAW> found;
    while (const dirent* entry = readdir(directory.get())) {
        const std::wstring name = platform::WideFromUtf8(entry->d_name);
        struct stat status {};
        if (Matches(pattern, name) && fstatat(dirfd(directory.get()), entry->d_name, &status, 0) == 0)
            found.push_back(Describe(name, status));
    }
    auto search = std::make_shared<Search>(std::move(found));
    if (!search->Next(findFileData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return platform::AddHandle(std::move(search));
}

BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData) {
    const auto search = std::dynamic_pointer_cast<Search>(platform::ObjectOfHandle(findFile));
    if (search == nullptr || findFileData == nullptr) {
        SetLastError(search == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!search->Next(findFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE findFile) {
    if (std::dynamic_pointer_cast<Search>(platform::ObjectOfHandle(findFile)) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(findFile);
}

}  // extern "C"
