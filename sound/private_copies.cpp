#include "sound/private_copies.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "sound/temp_files.h"

namespace {

const kv_string kPrefix = L"sound";

// Whether [begin, end) is a run of 1 to 10 decimal digits.
bool Digits(const kv_string& name, size_t begin, size_t end)
{
    if (end == kv_string::npos || end <= begin || end - begin > 10)
        return false;
    return std::all_of(name.begin() + begin, name.begin() + end, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The process id in a copy's name; 0 for a name no copy has.
DWORD MakerOf(const kv_string& name)
{
    if (name.rfind(kPrefix, 0) != 0)
        return 0;
    const size_t idEnd = name.find(L'-', kPrefix.size());
    if (!Digits(name, kPrefix.size(), idEnd) || !Digits(name, idEnd + 1, name.find(L'-', idEnd + 1)))
        return 0;
    const unsigned long long id = std::stoull(name.substr(kPrefix.size(), idEnd - kPrefix.size()));
    return id <= 0xFFFFFFFFull ? static_cast<DWORD>(id) : 0;
}

// Whether the process may still be a saver that uses its copies: only a
// process that is not there any more has surely ended.
bool MayStillRun(DWORD processId)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace

kv_string PrivateCopyName(const kv_string& storedPath)
{
    static std::atomic<unsigned int> next{0};
    return kPrefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next) + L"-" +
           UniqueTempName(storedPath);
}

void DeleteCopiesOfEndedSavers()
{
    const kv_string folder = TempFolderPath(L"");
    if (folder.empty())
        return;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + kPrefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const DWORD maker = MakerOf(found.cFileName);
        if (maker != 0 && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !MayStillRun(maker))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
