// The sound objects' private copies left by savers that ended without
// deleting them: deleted at the next start, those of running savers kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <platform/unicode.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sound/private_copies.h"
#include "sound/temp_files.h"

namespace {

namespace fs = std::filesystem;

// The temporary folder inside a folder of the test's own.
class PrivateCopiesTest : public testing::Test {
protected:
    PrivateCopiesTest()
    {
        if (const char* set = std::getenv("TMPDIR"))
            saved_ = set;
        std::string pattern = (fs::temp_directory_path() / "private-copies-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        setenv("TMPDIR", base_.c_str(), 1);
        folder = platform::Utf8FromWide(TempFolderPath(L""));
    }
    ~PrivateCopiesTest() override
    {
        for (const pid_t saver : savers_) {
            kill(saver, SIGKILL);
            waitpid(saver, nullptr, 0);
        }
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(base_);
    }

    // Another saver that copies a track as an MP3 object does, then ends at
    // once without deleting its copy (as when killed outright), or keeps
    // running. Its copy's name.
    std::string SaverWithACopy(bool keepsRunning)
    {
        const pid_t saver = fork();
        if (saver == 0) {
            const BYTE bytes[] = {'m', 'p', '3'};
            const bool written = WriteWholeFile(TempFolderPath(PrivateCopyName(L"C:\\Birds\\song.mp3")), bytes, 3);
            if (keepsRunning)
                pause();
            _exit(written ? 0 : 1);
        }
        savers_.push_back(saver);
        const std::string prefix = "sound" + std::to_string(saver) + "-";
        for (int waited = 0; waited < 30'000; waited += 10) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(prefix, 0) == 0 && fs::file_size(entry.path()) == 3) {
                    if (!keepsRunning)
                        waitpid(saver, nullptr, 0);
                    return name;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the saver made no copy";
        return {};
    }

    std::string folder;

private:
    std::optional<std::string> saved_;
    fs::path base_;
    std::vector<pid_t> savers_;
};

TEST_F(PrivateCopiesTest, ThoseOfEndedSaversGoThoseOfRunningOnesStay)
{
    const std::string ended = SaverWithACopy(false);
    const std::string running = SaverWithACopy(true);
    const std::string own = platform::Utf8FromWide(PrivateCopyName(L"C:\\Birds\\song.mp3"));
    const std::string endedId = ended.substr(0, ended.find('-'));
    // Names that are no copy's: a shared export of the playlist, names
    // that only start like a copy's, a folder.
    const std::vector<std::string> kept = {running, own, "0badf00d-song.mp3", "soundtrack.mp3",
                                           endedId + ".mp3", endedId + "-x-song.mp3"};
    for (const std::string& name : kept)
        std::ofstream(fs::path(folder) / name) << "kept";
    fs::create_directory(fs::path(folder) / (endedId + "-7-folder"));

    DeleteCopiesOfEndedSavers();
    EXPECT_FALSE(fs::exists(fs::path(folder) / ended));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(fs::path(folder) / name)) << name;
    EXPECT_TRUE(fs::exists(fs::path(folder) / (endedId + "-7-folder")));
}

} // namespace
