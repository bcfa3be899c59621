// `saver /s` headless on two simulated monitors plays the sample scene: the
// frames each unit writes show its splash, then the first slide's picture,
// which fades through black into the next one. Once with every frame
// captured, and once with the devices' queues on and only every tenth frame
// captured: the capture waits for the device, so only then do the devices
// draw frames while the host records the next ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/captured_frame.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

struct Capture {
    const char* name;
    int interval;  // SAVER_CAPTURE_INTERVAL
};

std::vector<fs::path> FramesOfUnit(const fs::path& folder, int unit) {
    std::vector<fs::path> frames;
    const std::string prefix = "unit" + std::to_string(unit) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) frames.push_back(entry.path());
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

// The frame loop sleeps 30 ms before every frame, so that many frames span
// at least this much of the show, however slow the machine: the first
// slide's three-second hold and one-second fade out, and the second
// slide's one-second fade in, with room to spare.
constexpr int kFrames = 220;
static_assert((kFrames - 2) * 0.030 > 3 + 1 + 1 + 1);
// Only a bound for a machine that stalls: the run ends on the frames,
// which a machine at a load of 30 shows in a few minutes.
constexpr int kSecondsAtMost = 600;

class SampleRun : public testing::TestWithParam<Capture> {};

TEST_P(SampleRun, EachMonitorShowsTheSplashThenPicturesThatFadeThroughBlack) {
    const int interval = GetParam().interval;
    const fs::path folder = fs::temp_directory_path() / ("saver-sample-run-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const std::string command = "SAVER_CAPTURE_DIR='" + folder.string() + "' SAVER_CAPTURE_FRAMES=" +
                                std::to_string(kFrames) + " SAVER_CAPTURE_INTERVAL=" + std::to_string(interval) +
                                " SAVER_DEVICE_QUEUE=1 SAVER_RUN_SECONDS=" + std::to_string(kSecondsAtMost) +
                                " SAVER_MONITORS=640x480,800x600+640+0 '" SAVER_PROGRAM "' /s";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (int unit = 0; unit < 2; ++unit) {
        const std::vector<fs::path> frames = FramesOfUnit(folder, unit);
        // Frames 0, interval, 2 * interval... of the run's kFrames.
        ASSERT_EQ(frames.size(), static_cast<size_t>((kFrames + interval - 1) / interval))
            << "unit " << unit << ": the time bound ended the run";
        char last[32];
        std::snprintf(last, sizeof last, "unit%d-frame%05d.png", unit, (kFrames - 1) / interval * interval);
        EXPECT_EQ(frames.back().filename(), last);
        const CapturedFrame splash = ReadCapturedFrame(frames[0]);
        ASSERT_GT(splash.width, 0u);
        EXPECT_NE(splash.Pixel(splash.width / 2, splash.height / 2), 0u) << unit;
        EXPECT_EQ(splash.Pixel(2, 2), 0u) << unit;

        // From the third frame on, the show: bright, dark, bright again. The
        // fade is darker than 40% of the picture for more than a second, so a
        // slow frame rate on a loaded machine still catches it; a fast one
        // may reach the next fade too, so the first dip is the one looked at.
        std::vector<double> brightness;
        for (size_t i = (2 + interval - 1) / interval; i < frames.size(); ++i)
            brightness.push_back(ReadCapturedFrame(frames[i]).MeanBrightness());
        double before = 0;
        auto dip = brightness.begin();
        for (; dip != brightness.end() && !(*dip < before * 0.4); ++dip) before = std::max(before, *dip);
        EXPECT_GT(before, 40) << unit;
        ASSERT_NE(dip, brightness.end()) << "unit " << unit << ": no fade through black";
        EXPECT_GT(*std::max_element(dip, brightness.end()), before * 0.5) << unit;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Captures, SampleRun,
                         testing::Values(Capture{"EveryFrame", 1}, Capture{"EveryTenthFrameQueued", 10}),
                         [](const testing::TestParamInfo<Capture>& info) { return info.param.name; });

}  // namespace
}  // namespace host_test
