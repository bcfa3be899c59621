// Frames a second of every slide of the sample scene, played by the saver
// itself headless at 1920 x 1080 on one monitor and on two, with every
// device running its GL work on a thread of its own (SAVER_DEVICE_QUEUE=1)
// and on the main thread (0), and the main thread's own CPU time per
// frame. Each slide's hold (its picture fully shown) is cut into five
// windows, the first and last second left out; a figure is the median of
// the five. Run it on a quiet machine:
//   saver_fps_benchmark build/saver build/benchmarks/libswap_log.so [1|2]
// (the last argument: only that many monitors).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "saver/driver_arguments.h"
#include "saver/sample_show.h"
#include "saver/saver_process.h"

namespace {

using saver_benchmark::SampleSlides;
using saver_benchmark::Slide;

const std::vector<Slide>& kSlides = SampleSlides();

constexpr double kFrameSleepMs = 30;  // the host's pause before every frame

struct Swap {
    double seconds;
    double mainCpuMs;
    std::string window;
};

struct Figure {
    double fps = 0;
    double cpuMs = 0;  // the main thread's CPU time per frame
};

std::vector<Swap> RunSaver(const std::string& saver, const std::string& swapLog, int monitors, bool queue) {
    const std::filesystem::path folder = saver_benchmark::MakePrivateFolder("saver-fps");
    if (folder.empty()) return {};
    const std::filesystem::path log = folder / "swaps.log";
    const pid_t child = saver_benchmark::StartSaver(
        {saver, swapLog, log.string(),
         {"SAVER_MONITORS=" + saver_benchmark::SideBySideMonitors(monitors),
          "SAVER_RUN_SECONDS=" + std::to_string(static_cast<int>(saver_benchmark::ShowSeconds()) + 15),
          std::string("SAVER_DEVICE_QUEUE=") + (queue ? "1" : "0"),
          "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         "",
         ""});
    std::vector<Swap> swaps;
    if (child >= 0) {
        int status = 0;
        waitpid(child, &status, 0);
        std::ifstream in(log);
        long long wall = 0, cpu = 0;
        std::string window;
        while (in >> wall >> cpu >> window) swaps.push_back({wall / 1e9, cpu / 1e6, window});
    }
    std::filesystem::remove_all(folder);
    return swaps;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Per slide: frames a second of the first monitor and main-thread CPU per frame.
std::vector<Figure> SlideFigures(const std::vector<Swap>& all) {
    std::vector<Swap> swaps;
    for (const Swap& swap : all) {
        if (swap.window == all.front().window) swaps.push_back(swap);
    }
    std::vector<Figure> figures(std::size(kSlides));
    std::vector<double> seconds;
    for (const Swap& swap : swaps) seconds.push_back(swap.seconds);
    const std::optional<double> showStart = saver_benchmark::ShowStart(seconds);
    if (!showStart) return figures;
    double slideStart = *showStart;
    for (size_t s = 0; s < std::size(kSlides); ++s) {
        const double holdBegin = slideStart + kSlides[s].in + 1, holdEnd = slideStart + kSlides[s].in + kSlides[s].hold - 1;
        slideStart += kSlides[s].in + kSlides[s].hold + kSlides[s].out;
        std::vector<double> fps, cpu;
        for (int part = 0; part < 5; ++part) {
            const double from = holdBegin + (holdEnd - holdBegin) * part / 5;
            const double to = holdBegin + (holdEnd - holdBegin) * (part + 1) / 5;
            const auto first = std::find_if(swaps.begin(), swaps.end(), [&](const Swap& w) { return w.seconds >= from; });
            const auto last = std::find_if(first, swaps.end(), [&](const Swap& w) { return w.seconds > to; });
            if (last - first < 2) continue;
            const auto frames = static_cast<double>(last - first - 1);
            const Swap& end = *(last - 1);
            fps.push_back(frames / (end.seconds - first->seconds));
            cpu.push_back((end.mainCpuMs - first->mainCpuMs) / frames);
        }
        figures[s] = {Median(fps), Median(cpu)};
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    saver_benchmark::DriverArguments arguments(argc, argv, 2, 1, "<saver> <libswap_log.so> [monitors]");
    const std::string saver = arguments.Program(1, "saver");
    const std::string swapLog = arguments.File(2, "swap log library");
    const int onlyMonitors = arguments.Integer(3, "monitors", 1, 2, 0);
    if (!arguments.Accepted()) return 2;
    struct Run {
        int monitors;
        bool queue;
        std::vector<Figure> figures;
    };
    std::vector<Run> runs;
    for (int monitors = 1; monitors <= 2; ++monitors) {
        if (onlyMonitors != 0 && monitors != onlyMonitors) continue;
        runs.push_back({monitors, false, {}});
        runs.push_back({monitors, true, {}});
    }
    for (Run& run : runs) {
        std::fprintf(stderr, "%d monitor(s), queue %s...\n", run.monitors, run.queue ? "on" : "off");
        run.figures = SlideFigures(RunSaver(saver, swapLog, run.monitors, run.queue));
    }
    std::printf("frames a second (main thread's CPU ms a frame; its time a frame beside the %.0f ms pause)\n\n",
                kFrameSleepMs);
    std::printf("| slide |");
    for (const Run& run : runs) std::printf(" %d monitor(s), queue %s |", run.monitors, run.queue ? "on" : "off");
    std::printf("\n|---|");
    for (size_t i = 0; i < runs.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (size_t s = 0; s < std::size(kSlides); ++s) {
        std::printf("| %s |", kSlides[s].name.c_str());
        for (const Run& run : runs) {
            const Figure& figure = run.figures[s];
            const double busy = figure.fps > 0 ? 1000 / figure.fps - kFrameSleepMs : 0;
            std::printf(" %.1f (%.1f cpu, %.1f ms) |", figure.fps, figure.cpuMs, busy);
        }
        std::printf("\n");
    }
    return 0;
}
