#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>
#include <shlwapi.h>

#include <platform/unicode.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kernel/file_size_limit.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring Wide(const std::filesystem::path& path) { return platform::WideFromUtf8(path.string()); }

HANDLE CreateToWrite(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

const std::string kOwnName = "lumaweft-" + std::to_string(geteuid());

using Perms = std::filesystem::perms;

// What body returns, run in another process; nothing when that has not
// ended within a time far past what it needs.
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

// Only root can: false for anyone else.
bool GiveToAnotherUser(const std::filesystem::path& path) {
    const uid_t other = geteuid() == 65534 ? 65533 : 65534;
    return chown(path.c_str(), other, other) == 0;
}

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

    std::string Read(const std::string& name) const { return Contents(folder / name); }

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
        EXPECT_EQ(CreateToWrite(WindowsPath(name)), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath(name).c_str(), FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(Read("target"), "the user's own");
    EXPECT_FALSE(std::filesystem::exists(folder / "absent"));

    // A link higher up the path is followed, as the user may keep folders anywhere.
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_directory_symlink(folder / "real", folder / "linked");
    const HANDLE file = CreateToWrite(WindowsPath("linked\\new"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(folder / "real" / "new"));
}

// A file another user put at a copy's name, in a folder that was once open
// to others: it never gets the user's bytes. Only root can give a file away.
TEST_F(Files, AnotherUsersFileIsNeverWritten) {
    Write("music", "the user's music");
    Write("theirs", "theirs");
    if (!GiveToAnotherUser(folder / "theirs")) GTEST_SKIP() << "only root can make another user's file";
    chmod((folder / "theirs").c_str(), 0666);
    EXPECT_EQ(CreateToWrite(WindowsPath("theirs")), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath("theirs").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Read("theirs"), "theirs");
}

// A second saver of the same user (a preview beside the full-screen saver)
// opening a copy the first still writes: refused, as Windows refuses an open
// that the first one's share mode forbids, and the first one's bytes stay.
TEST_F(Files, AFileOpenToWriteIsNotOpenedAgainUntilClosed) {
    const std::wstring track = WindowsPath("track");
    const HANDLE first = CreateToWrite(track);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(first, "playing", 7, &written, nullptr));
    Write("music", "other bytes");

    const std::optional<int> other = InAnotherProcess([&] {
        return CreateToWrite(track) == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1;
    });
    EXPECT_EQ(other, 0) << "another process opened it";

    EXPECT_EQ(CreateToWrite(track), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), track.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Read("track"), "playing");

    CloseHandle(first);
    const HANDLE again = CreateToWrite(track);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read("track"), "");
    CloseHandle(again);
}

// Another saver exporting the same track holds it only for its write: an
// open meanwhile waits for it and gets the track whole.
TEST_F(Files, AnOpenMeetingAShortWriteWaitsForItsEnd) {
    const std::wstring track = WindowsPath("track");
    const HANDLE writing = CreateToWrite(track);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    std::thread writer([writing] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        DWORD written = 0;
        WriteFile(writing, "the whole track", 15, &written, nullptr);
        CloseHandle(writing);
    });
    const BOOL copied = CopyFileW(track.c_str(), WindowsPath("copy").c_str(), FALSE);
    writer.join();
    ASSERT_TRUE(copied) << GetLastError();
    EXPECT_EQ(Read("copy"), "the whole track");
}

// A pipe at a file's name (another user's, in a folder once open to
// others) would hold the write until someone reads it: refused at once.
TEST_F(Files, APipeAtTheNameDoesNotHoldTheWrite) {
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0666), 0);
    Write("music", "the user's music");
    const std::optional<int> refused = InAnotherProcess([&] {
        const bool created = CreateToWrite(WindowsPath("pipe")) != INVALID_HANDLE_VALUE;
        const bool copied = CopyFileW(WindowsPath("music").c_str(), WindowsPath("pipe").c_str(), FALSE);
        return created || copied ? 1 : 0;
    });
    EXPECT_EQ(refused, 0) << "written, or held until the time ran out";
}

// A copy that fails half-way leaves nothing that could be taken for the
// whole file, new or replaced.
TEST_F(Files, ACopyThatFailsHalfWayIsRemoved) {
    Write("music", std::string(256 * 1024, 'm'));
    Write("replaced", "an older copy");
    const test_support::FileSizeLimit limit(64 * 1024);
    for (const char* name : {"new", "replaced"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath(name).c_str(), FALSE));
        EXPECT_FALSE(std::filesystem::exists(folder / name));
    }
}

// Whether a folder is the user's own: a real folder, owned by the user,
// that no one else may open.
bool Private(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

// Under a folder of the test's own, so that the shared folder real runs use
// is never made hostile.
class TempPath : public testing::Test {
protected:
    TempPath() {
        for (auto& [name, value] : saved_)
            if (const char* set = std::getenv(name)) value = set;
        char pattern[] = "/tmp/temp-path-test-XXXXXX";
        base = mkdtemp(pattern);
    }
    ~TempPath() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        std::filesystem::remove_all(base);
    }

    static std::string Folder() {
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetTempPathW(MAX_PATH, buffer);
        return length == 0 ? std::string() : platform::Utf8FromWide(buffer);
    }

    // A folder made by the test under base.
    std::filesystem::path Made(const char* name, Perms permissions) const {
        std::filesystem::create_directory(base / name);
        std::filesystem::permissions(base / name, permissions);
        return base / name;
    }

    std::filesystem::path base;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"TMPDIR", {}}, {"XDG_RUNTIME_DIR", {}}};
};

TEST_F(TempPath, EndsWithSeparatorAndReportsTheSizeNeeded) {
    setenv("TMPDIR", base.c_str(), 1);
    const std::wstring expected = Wide(base / kOwnName) + L"/";
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(std::wstring(buffer), expected);

    std::vector<wchar_t> small(expected.size(), L'#');
    EXPECT_EQ(GetTempPathW(static_cast<DWORD>(small.size()), small.data()), expected.size() + 1);
    EXPECT_EQ(small[0], L'#');
}

// A private folder of the user's own inside TMPDIR when set, else inside
// the user's runtime folder, else inside /tmp.
TEST_F(TempPath, TheUsersOwnFolderInsideTheNamedOne) {
    const std::filesystem::path tmpdir = Made("tmpdir", Perms::owner_all);
    const std::filesystem::path runtime = Made("runtime", Perms::owner_all);
    setenv("TMPDIR", (tmpdir.string() + "/").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(Folder(), (tmpdir / kOwnName).string() + "/");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(Folder(), (runtime / kOwnName).string() + "/");
    unsetenv("TMPDIR");
    EXPECT_EQ(Folder(), (runtime / kOwnName).string() + "/");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(Folder(), "/tmp/" + kOwnName + "/");
    for (const std::filesystem::path& own : {tmpdir / kOwnName, runtime / kOwnName, "/tmp" / std::filesystem::path(kOwnName)})
        EXPECT_TRUE(Private(own)) << own;
}

// TMPDIR or the runtime folder naming a folder all users write, as /tmp:
// a file another user put there at a copy's name never gets the user's
// track.
TEST_F(TempPath, ACopyNeverGoesIntoAFileOthersPutInASharedFolder) {
    const std::filesystem::path shared = Made("shared", Perms::all | Perms::sticky_bit);
    std::ofstream(shared / "track.mp3") << "planted";
    std::filesystem::permissions(shared / "track.mp3", Perms::all);
    std::ofstream(base / "music") << "the user's music";
    for (const char* variable : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(variable);
        unsetenv("TMPDIR");
        setenv(variable, shared.c_str(), 1);
        const std::string copy = Folder() + "track.mp3";
        ASSERT_TRUE(CopyFileW(Wide(base / "music").c_str(), platform::WideFromUtf8(copy).c_str(), FALSE));
        EXPECT_EQ(Contents(copy), "the user's music");
        EXPECT_EQ(Contents(shared / "track.mp3"), "planted");
        EXPECT_TRUE(Private(shared / kOwnName));
    }
}

// No usable folder: GetTempPathW fails, setting its error as a failing
// Windows function does, and says on stderr why.
TEST_F(TempPath, FailsAndSaysWhyWhenTheFolderCannotBeUsed) {
    const std::filesystem::path withFile = Made("with-file", Perms::owner_all);
    std::ofstream(withFile / kOwnName) << "not a folder";
    const std::filesystem::path withLink = Made("with-link", Perms::owner_all);
    std::filesystem::create_directory_symlink(base, withLink / kOwnName);  // a link even to a good folder
    const struct {
        std::filesystem::path parent;
        const char* why;
    } cases[] = {{base / "missing", "No such file"}, {withFile, "is not a folder"}, {withLink, "is a link"}};
    for (const auto& [parent, why] : cases) {
        SCOPED_TRACE(parent);
        setenv("TMPDIR", parent.c_str(), 1);
        SetLastError(ERROR_FILE_EXISTS);
        testing::internal::CaptureStderr();
        wchar_t buffer[MAX_PATH];
        EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find((parent / kOwnName).string()), std::string::npos) << said;
        EXPECT_NE(said.find(why), std::string::npos) << said;
    }
}

// The user's own folder that others may open (an older run's, or changed by
// hand) is made private again, and stderr says so.
TEST_F(TempPath, AnOwnFolderOpenToOthersIsMadePrivateAgain) {
    for (const Perms permissions : {Perms::all, Perms::owner_all | Perms::group_read | Perms::group_exec}) {
        Made(kOwnName.c_str(), permissions);
        setenv("TMPDIR", base.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Folder(), (base / kOwnName).string() + "/");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Private(base / kOwnName));
        EXPECT_NE(said.find("made private again"), std::string::npos) << said;
        std::filesystem::remove(base / kOwnName);
    }
}

// Another user's folder at the name is never used nor changed. Only root
// can give a folder away.
TEST_F(TempPath, AnotherUsersFolderIsNeverUsed) {
    const std::filesystem::path theirs = Made(kOwnName.c_str(), Perms::all);
    if (!GiveToAnotherUser(theirs)) GTEST_SKIP() << "only root can make another user's folder";
    setenv("TMPDIR", base.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Folder(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(theirs).permissions(), Perms::all);
}

}  // namespace
