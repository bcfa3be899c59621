// Embedded playlist items exported to the temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <platform/unicode.h>

#include "platform/kernel/file_size_limit.h"
#include "scene/slideshow/kv_audio_file.h"
#include "sound/support/sound_files.h"
#include "sound/temp_files.h"

namespace {

std::string Contents(const kv_string& path)
{
    std::ifstream stream(platform::Utf8FromWide(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

KV_AudioFile Item(const kv_string& storedPath, const std::string& bytes)
{
    KV_AudioFile item;
    item.file.Assign(storedPath, static_cast<DWORD>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
    return item;
}

kv_string TempFolder()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

TEST(AudioFileExportTest, ItemsWithTheSameNameInDifferentFoldersKeepTheirOwnTracks)
{
    KV_AudioFile first = Item(L"C:\\Music\\A\\song.mp3", "first");
    KV_AudioFile second = Item(L"C:\\Music\\B\\song.mp3", "second");
    first.ExportToTempFolder();
    second.ExportToTempFolder();
    EXPECT_NE(first.file.FileName(), second.file.FileName());
    EXPECT_EQ(Contents(first.file.FileName()), "first");
    EXPECT_EQ(Contents(second.file.FileName()), "second");
    EXPECT_EQ(first.file.Data(), nullptr);
    EXPECT_EQ(first.file.FileName().rfind(TempFolder(), 0), 0u);
    EXPECT_TRUE(first.file.FileName().ends_with(L"song.mp3"));
}

TEST(AudioFileExportTest, BareNamesKeepTheirWholeName)
{
    KV_AudioFile item = Item(L"tune.wav", "bare");
    item.ExportToTempFolder();
    EXPECT_TRUE(item.file.FileName().ends_with(L"tune.wav"));
    EXPECT_EQ(Contents(item.file.FileName()), "bare");
}

TEST(AudioFileExportTest, AnItemWhoseStoredFileExistsPlaysFromItAndWritesNothing)
{
    const std::wstring stored = sound_test::WriteTemporaryFile(L"export-original.wav", {'o', 'k'});
    KV_AudioFile item = Item(stored, "embedded");
    item.ExportToTempFolder();
    EXPECT_EQ(item.file.FileName(), stored);
    EXPECT_EQ(item.file.Data(), nullptr);
    EXPECT_EQ(Contents(stored), "ok");

    KV_AudioFile plain;
    plain.file.Assign(L"C:\\not\\embedded.mp3", 0, nullptr);
    plain.ExportToTempFolder();
    EXPECT_EQ(plain.file.FileName(), L"C:\\not\\embedded.mp3");
}

// A link another user put at the copy's name: the track is not written
// through it, and the item does not play what it points at.
TEST(AudioFileExportTest, ALinkAtTheCopysNameIsNotWrittenThrough)
{
    const kv_string stored = L"C:\\Music\\linked.wav";
    KV_AudioFile first = Item(stored, "music");
    first.ExportToTempFolder();
    const std::string copy = platform::Utf8FromWide(first.file.FileName());
    const std::wstring target = sound_test::WriteTemporaryFile(L"export-link-target.txt", {'m', 'i', 'n', 'e'});
    std::filesystem::remove(copy);
    std::filesystem::create_symlink(platform::Utf8FromWide(target), copy);

    KV_AudioFile item = Item(stored, "music");
    item.ExportToTempFolder();
    EXPECT_EQ(Contents(target), "mine");
    EXPECT_NE(platform::Utf8FromWide(item.file.FileName()), copy);
    EXPECT_EQ(item.file.Data(), nullptr);
    std::filesystem::remove(copy);
    std::filesystem::remove(platform::Utf8FromWide(target));
}

// A track the disk cannot hold whole (here the file size limit ends it):
// the item does not play from the copy, and no part of it is left behind.
TEST(AudioFileExportTest, ATrackWrittenOnlyInPartLeavesNoFile)
{
    const kv_string stored = L"C:\\Music\\too-large.wav";
    KV_AudioFile item = Item(stored, std::string(256 * 1024, 'm'));
    {
        const test_support::FileSizeLimit limit(64 * 1024);
        item.ExportToTempFolder();
    }
    EXPECT_EQ(item.file.FileName(), stored);
    EXPECT_EQ(item.file.Data(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(platform::Utf8FromWide(TempFolderPath(UniqueTempName(stored)))));
}

// The temporary folder named by variables of the test's own, restored afterwards.
class ExportFolderTest : public testing::Test {
protected:
    ExportFolderTest()
    {
        for (auto& [name, value] : saved_)
            if (const char* set = std::getenv(name))
                value = set;
        std::string pattern = (std::filesystem::temp_directory_path() / "export-test-XXXXXX").string();
        base = mkdtemp(pattern.data());
    }
    ~ExportFolderTest() override
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::filesystem::remove_all(base);
    }

    std::filesystem::path base;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"TMPDIR", {}}, {"XDG_RUNTIME_DIR", {}}};
};

// A temporary folder too long for the copy's path: nothing is written, in
// the current folder or anywhere, and the item is not played from a copy.
TEST_F(ExportFolderTest, AFolderTooLongForTheCopyWritesNothing)
{
    const std::filesystem::path tooLong = base / std::string(200, 'x') / std::string(100, 'y');
    std::filesystem::create_directories(tooLong);
    setenv("TMPDIR", tooLong.c_str(), 1);
    const kv_string stored = L"C:\\Music\\nowhere.wav";
    KV_AudioFile item = Item(stored, "music");
    item.ExportToTempFolder();
    EXPECT_EQ(item.file.FileName(), stored);
    EXPECT_EQ(item.file.Data(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(platform::Utf8FromWide(UniqueTempName(stored))));
}

// TMPDIR naming a folder that is gone (a leftover setting): the track is
// exported into the runtime folder instead, and plays from there.
TEST_F(ExportFolderTest, ATmpdirThatCannotBeUsedStillGetsTheTrackExported)
{
    const std::filesystem::path runtime = base / "runtime";
    std::filesystem::create_directory(runtime);
    setenv("TMPDIR", (base / "missing").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    KV_AudioFile item = Item(L"C:\\Music\\kept.wav", "music");
    item.ExportToTempFolder();
    EXPECT_EQ(item.file.FileName().rfind(platform::WideFromUtf8(runtime.string()), 0), 0u) << item.file.FileName();
    EXPECT_EQ(Contents(item.file.FileName()), "music");
}

} // namespace
