#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <windows.h>
#include <shlwapi.h>

#include <platform/unicode.h>

#include <sys/stat.h>
#include <unistd.h>

#include "kernel/temp_folder.h"

namespace {

// A folder of its own, named to Windows functions with backslashes.
class Files : public testing::Test {
protected:
    Files() {
        char pattern[] = "/tmp/files-test-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~Files() override { std::filesystem::remove_all(folder); }

    std::wstring WindowsPath(const std::string& name) const {
        std::wstring path = platform::WideFromUtf8((folder / name).string());
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        return path;
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

TEST_F(Files, CopyCreatesOrReplacesUnlessTold) {
    Write("source", std::string("document\0bytes", 14));
    ASSERT_TRUE(CopyFileW(WindowsPath("source").c_str(), WindowsPath("copy").c_str(), TRUE));
    EXPECT_EQ(Read("copy"), Read("source"));

    Write("short", "new");
    EXPECT_FALSE(CopyFileW(WindowsPath("short").c_str(), WindowsPath("copy").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Read("copy"), Read("source"));

    ASSERT_TRUE(CopyFileW(WindowsPath("short").c_str(), WindowsPath("copy").c_str(), FALSE));
    EXPECT_EQ(Read("copy"), "new");
}

TEST_F(Files, CopyFailuresLeaveFilesAlone) {
    EXPECT_FALSE(CopyFileW(WindowsPath("missing").c_str(), WindowsPath("copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists(folder / "copy"));

    Write("source", "keep me");
    EXPECT_FALSE(
        CopyFileW(WindowsPath("source").c_str(), WindowsPath("no\\dir\\copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_FALSE(CopyFileW(WindowsPath("source").c_str(), WindowsPath("source").c_str(), FALSE));
    EXPECT_EQ(Read("source"), "keep me");
}

TEST_F(Files, DeleteAndExistence) {
    Write("caf\xC3\xA9", "x");
    const std::wstring path = WindowsPath("caf\xC3\xA9");
    EXPECT_TRUE(PathFileExistsW(path.c_str()));
    EXPECT_TRUE(PathFileExistsW(WindowsPath("").c_str()));  // folders exist too
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(PathFileExistsW(path.c_str()));
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A link at the name of a file to write, pointing at another file, as
// another user could put it in a shared folder: the write fails, as it
// would on a file the user may not overwrite, and the other file is left
// as it was. A link to a missing file does not create it.
TEST_F(Files, WritesNeverFollowALinkAtTheirName) {
    Write("target", "the user's own");
    Write("music", "a sound");
    std::filesystem::create_symlink(folder / "target", folder / "copy");
    std::filesystem::create_symlink(folder / "absent", folder / "dangling");
    for (const char* name : {"copy", "dangling"}) {
        SCOPED_TRACE(name);
        const HANDLE file = CreateFileW(WindowsPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath(name).c_str(), FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(Read("target"), "the user's own");
    EXPECT_FALSE(std::filesystem::exists(folder / "absent"));

    // A link higher up the path is followed, as the user may keep folders anywhere.
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_directory_symlink(folder / "real", folder / "linked");
    const HANDLE file = CreateFileW(WindowsPath("linked\\new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(folder / "real" / "new"));
}

// Whether a folder is the user's own: a real folder, owned by the user,
// that no one else may open.
bool Private(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

class TempPath : public testing::Test {
protected:
    TempPath() {
        for (auto& [name, value] : saved_)
            if (const char* set = std::getenv(name)) value = set;
    }
    ~TempPath() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    static std::string Folder() {
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetTempPathW(MAX_PATH, buffer);
        return length == 0 ? std::string() : platform::Utf8FromWide(buffer);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"TMPDIR", {}}, {"XDG_RUNTIME_DIR", {}}};
};

TEST_F(TempPath, EndsWithSeparatorAndReportsTheSizeNeeded) {
    setenv("TMPDIR", "/var/tmp/saver", 1);
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 15u);
    EXPECT_EQ(std::wstring(buffer), L"/var/tmp/saver/");

    wchar_t small[15];
    std::wmemset(small, L'#', 15);
    EXPECT_EQ(GetTempPathW(15, small), 16u);
    EXPECT_EQ(small[0], L'#');
}

// TMPDIR when set, else the user's runtime folder, else a folder of the
// user's own under /tmp.
TEST_F(TempPath, TheUsersOwnFolder) {
    setenv("TMPDIR", "/var/tmp/saver/", 1);
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(Folder(), "/var/tmp/saver/");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(Folder(), "/run/user/1000/");
    unsetenv("TMPDIR");
    EXPECT_EQ(Folder(), "/run/user/1000/");

    unsetenv("XDG_RUNTIME_DIR");
    const std::string own = "/tmp/lumaweft-" + std::to_string(geteuid());
    EXPECT_EQ(Folder(), own + "/");
    EXPECT_TRUE(Private(own));
}

// Under a parent of the test's own, so that the shared folder real runs
// use is never made hostile: what another user may have put at the name
// is not used, and GetTempPathW's rule is this one.
TEST(PrivateFolder, IsMadePrivateAndNeverTakenFromAnotherUser) {
    char pattern[] = "/tmp/private-folder-test-XXXXXX";
    const std::filesystem::path parent = mkdtemp(pattern);
    const auto path = [&](const char* name) { return (parent / name).string(); };

    EXPECT_EQ(platform::PrivateFolder(parent.string(), "new"), path("new"));
    EXPECT_TRUE(Private(path("new")));
    EXPECT_EQ(platform::PrivateFolder(parent.string(), "new"), path("new"));  // found again

    mkdir(path("open").c_str(), 0700);
    chmod(path("open").c_str(), 0777);
    mkdir(path("grouped").c_str(), 0700);
    chmod(path("grouped").c_str(), 0750);
    std::ofstream(parent / "file") << "not a folder";
    std::filesystem::create_directory_symlink(parent / "new", parent / "link");  // a link even to a good one
    const char* hostile[] = {"open", "grouped", "file", "link"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::PrivateFolder(parent.string(), name), std::nullopt);
    }
    EXPECT_EQ(std::filesystem::status(parent / "open").permissions(), std::filesystem::perms::all);

    // Another user's: only root can make one.
    mkdir(path("theirs").c_str(), 0700);
    if (chown(path("theirs").c_str(), 65534, 65534) == 0) {
        EXPECT_EQ(platform::PrivateFolder(parent.string(), "theirs"), std::nullopt);
    } else {
        std::printf("not root: a folder of another user's is not tried\n");
    }
    std::filesystem::remove_all(parent);
}

}  // namespace
