// The temporary folder: the user's own private folder inside the first of
// TMPDIR, the runtime folder and /tmp that can be used.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <platform/unicode.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/other_process.h"

namespace {

using Perms = std::filesystem::perms;
using test_support::kNoNamespace;

const std::string kOwnName = "lumaweft-" + std::to_string(geteuid());

// Whether a folder is the user's own: a real folder, owned by the user,
// that no one else may open.
bool Private(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

std::string Folder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    return length == 0 ? std::string() : platform::Utf8FromWide(buffer);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Under a folder of the test's own, so that the shared folder real runs use
// is never made hostile; the variables are restored afterwards.
class TempPath : public testing::Test {
protected:
    TempPath() {
        for (auto& [name, value] : saved_)
            if (const char* set = std::getenv(name)) value = set;
        std::string pattern = (std::filesystem::temp_directory_path() / "temp-path-test-XXXXXX").string();
        base = mkdtemp(pattern.data());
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

    // A folder made by the test under base.
    std::filesystem::path Made(const char* name, Perms permissions) const {
        std::filesystem::create_directory(base / name);
        std::filesystem::permissions(base / name, permissions);
        return base / name;
    }
    // A folder under base whose entry at the user's folder's name is a file.
    std::filesystem::path WithFileAtTheName(const char* name) const {
        const std::filesystem::path folder = Made(name, Perms::owner_all);
        std::ofstream(folder / kOwnName) << "not a folder";
        return folder;
    }

    std::filesystem::path base;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"TMPDIR", {}}, {"XDG_RUNTIME_DIR", {}}};
};

TEST_F(TempPath, EndsWithSeparatorAndReportsTheSizeNeeded) {
    setenv("TMPDIR", base.c_str(), 1);
    const std::wstring expected = platform::WideFromUtf8((base / kOwnName).string()) + L"/";
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(std::wstring(buffer), expected);

    std::vector<wchar_t> small(expected.size(), L'#');
    EXPECT_EQ(GetTempPathW(static_cast<DWORD>(small.size()), small.data()), expected.size() + 1);
    EXPECT_EQ(small[0], L'#');
}

// A private folder of the user's own inside TMPDIR when set, else inside
// the user's runtime folder.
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
    for (const std::filesystem::path& own : {tmpdir / kOwnName, runtime / kOwnName}) EXPECT_TRUE(Private(own)) << own;
}

// Neither variable set: inside /tmp, here a folder of the test's own that
// a process of its own sees there.
TEST_F(TempPath, WithoutEitherVariableTheUsersOwnFolderInTmp) {
    const std::filesystem::path tmp = Made("tmp", Perms::all | Perms::sticky_bit);
    unsetenv("TMPDIR");
    unsetenv("XDG_RUNTIME_DIR");
    const std::optional<int> found =
        test_support::WithTmpAt(tmp, [] { return Folder() == "/tmp/" + kOwnName + "/" ? 0 : 1; });
    if (found == kNoNamespace) GTEST_SKIP() << "no private mount namespace allowed here";
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(Private(tmp / kOwnName));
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
        ASSERT_TRUE(CopyFileW(platform::WideFromUtf8((base / "music").string()).c_str(),
                              platform::WideFromUtf8(copy).c_str(), FALSE));
        std::ifstream copied(copy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "the user's music");
        std::ifstream planted(shared / "track.mp3");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "planted");
        EXPECT_TRUE(Private(shared / kOwnName));
    }
}

// TMPDIR naming a folder that cannot be used (a leftover setting, a folder
// the user cannot write, a relative path): passed over for the runtime
// folder, as the C library does, and stderr says once why.
TEST_F(TempPath, AFolderThatCannotBeUsedIsPassedOverSayingWhyOnce) {
    const std::filesystem::path runtime = Made("runtime", Perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::filesystem::path withLink = Made("with-link", Perms::owner_all);
    std::filesystem::create_directory_symlink(runtime, withLink / kOwnName);  // a link even to a good folder
    const struct {
        std::string parent;
        const char* why;  // nothing: the system's own words, which differ for root
    } cases[] = {{(base / "missing").string(), "No such file"},
                 {std::filesystem::relative(base).string(), "not an absolute path"},
                 {"/sys", nullptr},
                 {WithFileAtTheName("with-file").string(), "it is not a folder"},
                 {withLink.string(), "it is a link"}};
    for (const auto& [parent, why] : cases) {
        SCOPED_TRACE(parent);
        setenv("TMPDIR", parent.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Folder(), (runtime / kOwnName).string() + "/");
        EXPECT_EQ(Folder(), (runtime / kOwnName).string() + "/");
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string passedOver = parent + "/" + kOwnName + " not used (TMPDIR passed over): ";
        EXPECT_EQ(Occurrences(said, passedOver), 1u) << said;
        if (why != nullptr) {
            EXPECT_NE(said.find(passedOver + why), std::string::npos) << said;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(base / kOwnName));
}

// No folder can be used: GetTempPathW fails with an error that fits why the
// first one tried could not, and stderr names each one passed over. /tmp is
// a folder of the test's own, seen there by a process of its own.
TEST_F(TempPath, FailsOnlyWhenNoneCanBeUsed) {
    const std::filesystem::path tmp = WithFileAtTheName("tmp");
    setenv("XDG_RUNTIME_DIR", WithFileAtTheName("runtime").c_str(), 1);
    const std::filesystem::path withLink = Made("with-link", Perms::owner_all);
    std::filesystem::create_directory_symlink(base, withLink / kOwnName);
    const struct {
        std::optional<std::string> tmpdir;
        DWORD error;
    } cases[] = {{std::nullopt, ERROR_DIRECTORY},
                 {(base / "missing").string(), ERROR_PATH_NOT_FOUND},
                 {withLink.string(), ERROR_ACCESS_DENIED},
                 {"relative", ERROR_BAD_PATHNAME}};
    for (const auto& [tmpdir, error] : cases) {
        SCOPED_TRACE(tmpdir.value_or("TMPDIR unset"));
        if (tmpdir) {
            setenv("TMPDIR", tmpdir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        testing::internal::CaptureStderr();
        const std::optional<int> failed = test_support::WithTmpAt(tmp, [error = error] {
            SetLastError(ERROR_SUCCESS);
            wchar_t buffer[MAX_PATH];
            const DWORD length = GetTempPathW(MAX_PATH, buffer);
            std::fprintf(stderr, "length %u, error %u\n", length, GetLastError());
            return length == 0 && GetLastError() == error ? 0 : 1;
        });
        const std::string said = testing::internal::GetCapturedStderr();
        if (failed == kNoNamespace) GTEST_SKIP() << "no private mount namespace allowed here";
        EXPECT_EQ(failed, 0) << said;
        EXPECT_EQ(Occurrences(said, "passed over"), tmpdir ? 2u : 1u) << said;
        EXPECT_NE(said.find("(XDG_RUNTIME_DIR passed over): it is not a folder"), std::string::npos) << said;
        EXPECT_NE(said.find("/tmp/" + kOwnName + " not used: it is not a folder"), std::string::npos) << said;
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

// Another user's folder at the name is never used nor changed: passed over.
// Only root can give a folder away.
TEST_F(TempPath, AnotherUsersFolderIsNeverUsed) {
    const std::filesystem::path theirs = Made(kOwnName.c_str(), Perms::all);
    if (!test_support::GiveToAnotherUser(theirs)) GTEST_SKIP() << "only root can make another user's folder";
    const std::filesystem::path runtime = Made("runtime", Perms::owner_all);
    setenv("TMPDIR", base.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Folder(), (runtime / kOwnName).string() + "/");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(theirs).permissions(), Perms::all);
}

}  // namespace
