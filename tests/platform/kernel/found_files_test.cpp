// FindFirstFileW and FindNextFileW: the names of one folder that match a
// pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include <platform/unicode.h>

namespace {

class FoundFiles : public testing::Test {
protected:
    FoundFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "found-files-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~FoundFiles() override { std::filesystem::remove_all(folder); }

    // The names found for a pattern in the folder, sorted; the error when none.
    std::vector<std::string> Found(const std::string& pattern, DWORD* error = nullptr) const {
        const std::wstring path = platform::WideFromUtf8(folder.string()) + L"\\" + platform::WideFromUtf8(pattern);
        std::vector<std::string> names;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW(path.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            if (error != nullptr) *error = GetLastError();
            return names;
        }
        do {
            names.push_back(platform::Utf8FromWide(data.cFileName));
        } while (FindNextFileW(search, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

TEST_F(FoundFiles, NamesMatchingTheWildcardsWhateverTheirCase) {
    for (const char* name : {"sound12-1-a.mp3", "Sound3-2-b.MP3", "soundtrack.wav", "0badf00d-a.mp3", "sound.mp3"})
        std::ofstream(folder / name) << name;
    std::filesystem::create_directory(folder / "sounds");
    const struct {
        const char* pattern;
        std::vector<std::string> found;
    } cases[] = {{"sound*-*", {"Sound3-2-b.MP3", "sound12-1-a.mp3"}},
                 {"*.mp3", {"0badf00d-a.mp3", "Sound3-2-b.MP3", "sound.mp3", "sound12-1-a.mp3"}},
                 {"sound?", {"sounds"}},
                 {"SOUNDTRACK.WAV", {"soundtrack.wav"}}};
    for (const auto& [pattern, found] : cases) EXPECT_EQ(Found(pattern), found) << pattern;

    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW((platform::WideFromUtf8(folder.string()) + L"/sounds").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(search);
}

TEST_F(FoundFiles, NothingFoundSaysWhy) {
    DWORD error = 0;
    EXPECT_TRUE(Found("sound*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(Found("missing\\sound*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
