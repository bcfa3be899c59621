#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>
#include <shlwapi.h>

#include <platform/unicode.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel/file_descriptor.h"
#include "platform/kernel/file_size_limit.h"
#include "platform/kernel/other_process.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

HANDLE CreateToWrite(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

using test_support::GiveToAnotherUser;
using test_support::InAnotherProcess;

// Whether a descriptor of this process is open on the file.
bool OpenInThisProcess(const std::filesystem::path& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry, error) == path) return true;
    }
    return false;
}

// A folder of its own, named to Windows functions with backslashes.
class Files : public testing::Test {
protected:
    Files() {
        std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX").string();
        folder = mkdtemp(pattern.data());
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
// to others: it never gets the user's bytes, nor stays open. Only root can
// give a file away.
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
    EXPECT_FALSE(OpenInThisProcess(folder / "theirs"));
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

// Windows' share modes: an open is refused while another's share mode
// forbids what it does, or its own forbids what the other does. So a
// writer's share mode decides who joins it: a copy reading it when it
// shares reading, a writer that shares writing when it shares writing; a
// writer that shares nothing never joins. The engine's own writers share
// nothing (the test above).
TEST_F(Files, AWritersShareModeDecidesWhoJoinsIt) {
    const struct {
        DWORD share;
        bool reader, writerSharingNothing, writerSharingAll;  // whether each gets in
    } cases[] = {{0, false, false, false},
                 {FILE_SHARE_READ, true, false, false},
                 {FILE_SHARE_WRITE, false, false, true},
                 {FILE_SHARE_READ | FILE_SHARE_WRITE, true, false, true}};
    // What each open meets: ERROR_SUCCESS once in, its error when refused.
    const auto writer = [](std::wstring path, DWORD share) {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        CloseHandle(file);
        return DWORD{ERROR_SUCCESS};
    };
    const auto reader = [](std::wstring path, std::wstring copy) {
        return CopyFileW(path.c_str(), copy.c_str(), FALSE) ? DWORD{ERROR_SUCCESS} : GetLastError();
    };
    // Every open at once, since each refusal waits a second for the writer.
    std::vector<HANDLE> held;
    std::vector<std::future<DWORD>> met;
    for (const auto& heldBy : cases) {
        const std::string name = "track" + std::to_string(heldBy.share);
        Write(name, "the track");
        held.push_back(CreateFileW(WindowsPath(name).c_str(), GENERIC_WRITE, heldBy.share, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
        met.push_back(std::async(std::launch::async, reader, WindowsPath(name), WindowsPath(name + "-copy")));
        met.push_back(std::async(std::launch::async, writer, WindowsPath(name), DWORD{0}));
        met.push_back(
            std::async(std::launch::async, writer, WindowsPath(name), DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}));
    }
    const auto expected = [](bool in) { return in ? DWORD{ERROR_SUCCESS} : DWORD{ERROR_SHARING_VIOLATION}; };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].share);
        EXPECT_EQ(met[3 * i].get(), expected(cases[i].reader)) << "a copy reading it";
        EXPECT_EQ(met[3 * i + 1].get(), expected(cases[i].writerSharingNothing)) << "a writer sharing nothing";
        EXPECT_EQ(met[3 * i + 2].get(), expected(cases[i].writerSharingAll)) << "a writer sharing all";
        CloseHandle(held[i]);
    }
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

// What else another user may put at a copy's name: a pipe that someone
// reads, a device node, a link to a device. The copy and the create refuse
// it before writing a byte, and the name stays as it was (run as root, a
// copy to /dev/null must not remove /dev/null). Only root can make a device
// node.
TEST_F(Files, ANameThatIsNoRegularFileIsRefusedAndLeftAlone) {
    using Type = std::filesystem::file_type;
    Write("music", "the user's music");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0666), 0);
    const platform::FileDescriptor reader(open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    std::filesystem::create_symlink("/dev/null", folder / "null-link");
    const bool device = mknod((folder / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const struct {
        const char* name;
        Type type;
    } cases[] = {{"pipe", Type::fifo}, {"null-link", Type::symlink}, {"device", Type::character}};
    for (const auto& [name, type] : cases) {
        if (type == Type::character && !device) continue;
        SCOPED_TRACE(name);
        EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath(name).c_str(), FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(CreateToWrite(WindowsPath(name)), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(std::filesystem::symlink_status(folder / name).type(), type);
    }
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), Type::character);
    char byte = 0;
    EXPECT_LE(read(reader.get(), &byte, 1), 0) << "the reader got bytes";
}

// A copy that fails half-way leaves nothing that could be taken for the
// whole file: a file it created is removed, a file it replaced is left
// empty (a name the copy did not create is never removed).
TEST_F(Files, ACopyThatFailsHalfWayLeavesNoPartOfIt) {
    Write("music", std::string(256 * 1024, 'm'));
    Write("replaced", "an older copy");
    const test_support::FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath("new").c_str(), FALSE));
    EXPECT_FALSE(std::filesystem::exists(folder / "new"));
    EXPECT_FALSE(CopyFileW(WindowsPath("music").c_str(), WindowsPath("replaced").c_str(), FALSE));
    ASSERT_TRUE(std::filesystem::exists(folder / "replaced"));
    EXPECT_EQ(Read("replaced"), "");
}

}  // namespace
