// Two savers, before and after a change, side by side on documents a
// careless or hostile author could pass round (hostile_documents.h): each
// plays one headless at 1920 x 1080 from a saver.res beside a copy of
// itself, is told at 30 s to end as a user would tell it (a key), and the
// figures are how long the document's load held the first frame, the
// longest frame after it, the time from the key to the exit and the peak
// resident size, with the machine's load around each run:
//   saver_hostile_benchmark <saver before> <saver after> build/benchmarks/libswap_log.so [1,2,...]
// (the last argument: only the documents of those numbers).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "saver/driver_arguments.h"
#include "saver/hostile_documents.h"
#include "saver/saver_copy.h"
#include "saver/saver_process.h"

namespace {

constexpr int kKeySeconds = 30;
// A saver still running this long after the key is stopped.
constexpr int kGiveUpSeconds = 600;
// The document's load ends in the longest pause among the first frames.
constexpr size_t kFirstFrames = 20;

struct Run {
    bool started = false;
    // Seconds from the first frame (the splash) to the show's first, or
    // to the key when the show never came.
    double load = 0;
    bool loaded = false;
    // The longest wait for a frame after the load; one still waited for
    // at the key counts up to the key.
    double longestFrame = 0;
    bool frameOpenAtKey = false;
    double keyToExit = 0;
    bool ended = false;
    double peakMiB = 0;
    double loadAverageBefore = 0, loadAverageAfter = 0;
};

// Frame times in seconds from the start, up to the key.
std::vector<double> FramesBeforeKey(const std::filesystem::path& log, double startSeconds) {
    std::vector<double> frames;
    std::ifstream in(log);
    long long wall = 0, cpu = 0;
    std::string window;
    while (in >> wall >> cpu >> window) {
        const double at = static_cast<double>(wall) / 1e9 - startSeconds;
        if (at <= kKeySeconds) frames.push_back(at);
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

void TimeFrames(const std::vector<double>& frames, Run& run) {
    if (frames.empty()) {
        run.load = kKeySeconds;
        return;
    }
    if (frames.size() == 1) {
        run.load = kKeySeconds - frames.front();
        return;
    }
    size_t showStart = 1;
    for (size_t i = 1; i < std::min(frames.size(), kFirstFrames); ++i) {
        if (frames[i] - frames[i - 1] > frames[showStart] - frames[showStart - 1]) showStart = i;
    }
    run.loaded = true;
    run.load = frames[showStart] - frames[showStart - 1];
    for (size_t i = showStart + 1; i < frames.size(); ++i)
        run.longestFrame = std::max(run.longestFrame, frames[i] - frames[i - 1]);
    const double open = kKeySeconds - frames.back();
    if (open > run.longestFrame) {
        run.longestFrame = open;
        run.frameOpenAtKey = true;
    }
}

Run Play(const std::filesystem::path& saver, const char* swapLog, const std::vector<BYTE>& document) {
    Run run;
    const std::filesystem::path folder = saver_benchmark::MakePrivateFolder("saver-hostile");
    if (folder.empty()) return run;
    // The copy reads the common module from beside the saver given.
    const std::filesystem::path copy = saver_benchmark::CopySaverWithDocument(saver, folder, document);
    if (copy.empty()) {
        std::filesystem::remove_all(folder);
        return run;
    }
    const std::filesystem::path log = folder / "swaps.log";
    run.loadAverageBefore = saver_benchmark::LoadAverage();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = saver_benchmark::StartSaver(
        {copy.string(), swapLog, log.string(),
         {"SAVER_MONITORS=" + saver_benchmark::SideBySideMonitors(1),
          "SAVER_RUN_SECONDS=" + std::to_string(kKeySeconds), "SAVER_MODULE_PATH=" + saver.parent_path().string(),
          "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         "",
         (folder / "output.log").string()});
    if (child < 0) {
        std::filesystem::remove_all(folder);
        return run;
    }
    run.started = true;
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int status = 0;
    rusage usage{};
    run.ended = true;
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (elapsed() > kKeySeconds + kGiveUpSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            run.ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.keyToExit = elapsed() - kKeySeconds;
    run.loadAverageAfter = saver_benchmark::LoadAverage();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
    TimeFrames(FramesBeforeKey(log, startSeconds), run);
    std::filesystem::remove_all(folder);
    return run;
}

std::string Seconds(double seconds, bool open) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.1f s", open ? "> " : "", seconds);
    return text;
}

std::string Figures(const Run& run) {
    if (!run.started) return "not started | | | ";
    std::string line = (run.loaded ? Seconds(run.load, false) : "no show: " + Seconds(run.load, true)) + " | ";
    line += (run.loaded ? Seconds(run.longestFrame, run.frameOpenAtKey) : std::string("-")) + " | ";
    if (!run.ended) {
        line += "killed after " + Seconds(run.keyToExit, false);
    } else if (run.keyToExit < 0) {
        line += "ended " + Seconds(-run.keyToExit, false) + " before the key";
    } else {
        line += Seconds(run.keyToExit, false);
    }
    char peak[32];
    std::snprintf(peak, sizeof peak, " | %.2f GB", run.peakMiB / 1024);
    return line + peak;
}

}  // namespace

int main(int argc, char** argv) {
    const int documentCount = static_cast<int>(saver_benchmark::HostileDocuments().size());
    std::vector<int> every(documentCount);
    std::iota(every.begin(), every.end(), 1);
    saver_benchmark::DriverArguments arguments(argc, argv, 3, 1,
                                               "<saver before> <saver after> <libswap_log.so> [1,2,...]");
    const std::string before = arguments.Program(1, "saver");
    const std::string after = arguments.Program(2, "saver");
    const std::string swapLog = arguments.File(3, "swap log library");
    const std::vector<int> chosen = arguments.IntegerList(4, "documents", 1, documentCount, every);
    if (!arguments.Accepted()) return 2;
    const std::filesystem::path savers[] = {std::filesystem::absolute(before), std::filesystem::absolute(after)};
    std::printf("hostile documents at 1920 x 1080, a key at %d s; before: %s, after: %s\n\n", kKeySeconds,
                before.c_str(), after.c_str());
    std::printf("| document | before: load | longest frame | key to exit | peak | after: load | longest frame | "
                "key to exit | peak | machine load |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    bool allEnded = true;
    for (const int number : chosen) {
        const size_t index = static_cast<size_t>(number - 1);
        const saver_benchmark::HostileDocument& hostile = saver_benchmark::HostileDocuments()[index];
        std::fprintf(stderr, "%zu. %s: making it...\n", index + 1, hostile.name.c_str());
        std::vector<BYTE> document;
        try {
            document = hostile.make();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%zu. cannot be made: %s\n", index + 1, error.what());
            return 1;
        }
        Run runs[2];
        for (int i = 0; i < 2; ++i) {
            std::fprintf(stderr, "%zu. playing it with %s...\n", index + 1, i == 0 ? "before" : "after");
            runs[i] = Play(savers[i], swapLog.c_str(), document);
            allEnded = allEnded && runs[i].ended;
        }
        std::printf("| %zu. %s | %s | %s | %.1f, %.1f, %.1f, %.1f |\n", index + 1, hostile.name.c_str(),
                    Figures(runs[0]).c_str(), Figures(runs[1]).c_str(), runs[0].loadAverageBefore,
                    runs[0].loadAverageAfter, runs[1].loadAverageBefore, runs[1].loadAverageAfter);
        std::fflush(stdout);
    }
    return allEnded ? 0 : 1;
}
