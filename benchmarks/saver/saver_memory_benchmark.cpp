// The saver's memory over one pass of the sample scene, played by the saver
// itself headless at 1920 x 1080 on one monitor and on two: its resident
// size ten seconds in, at the end (the pass and a few seconds more), and
// the peak. Each run takes as long as the show (a few minutes):
//   saver_memory_benchmark build/saver [1|2]
// (the last argument: only that many monitors).
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "saver/driver_arguments.h"
#include "saver/sample_show.h"
#include "saver/saver_process.h"

namespace {

struct Memory {
    double atTenSeconds = 0;
    double atEnd = 0;
    double peak = 0;
};

// The show runs a little longer than a pass: starting it (the splash, the
// document's load and build) takes a few seconds.
Memory RunSaver(const char* saver, int monitors) {
    const int runSeconds = static_cast<int>(saver_benchmark::ShowSeconds()) + 15;
    const std::filesystem::path folder = saver_benchmark::MakePrivateFolder("saver-memory");
    if (folder.empty()) return {};
    const pid_t child = saver_benchmark::StartSaver(
        {saver, "", "",
         {"SAVER_MONITORS=" + saver_benchmark::SideBySideMonitors(monitors),
          "SAVER_RUN_SECONDS=" + std::to_string(runSeconds), "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         "",
         ""});
    if (child < 0) {
        std::filesystem::remove_all(folder);
        return {};
    }
    Memory memory;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool tenSecondsTaken = false;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        const double resident = static_cast<double>(saver_benchmark::ResidentKiB(child).value_or(0)) / 1024;
        if (!tenSecondsTaken && elapsed() >= 10) {
            memory.atTenSeconds = resident;
            tenSecondsTaken = true;
        }
        if (elapsed() <= runSeconds - 1 && resident > 0) memory.atEnd = resident;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    memory.peak = static_cast<double>(usage.ru_maxrss) / 1024;
    std::filesystem::remove_all(folder);
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    saver_benchmark::DriverArguments arguments(argc, argv, 1, 1, "<saver> [monitors]");
    const std::string saver = arguments.Program(1, "saver");
    const int onlyMonitors = arguments.Integer(2, "monitors", 1, 2, 0);
    if (!arguments.Accepted()) return 2;
    std::printf("resident size of the saver over one pass of the sample scene (%.0f s), MiB\n\n",
                saver_benchmark::ShowSeconds());
    std::printf("| monitors | at 10 s | at the end | peak |\n|---|---|---|---|\n");
    for (int monitors = 1; monitors <= 2; ++monitors) {
        if (onlyMonitors != 0 && monitors != onlyMonitors) continue;
        std::fprintf(stderr, "%d monitor(s)...\n", monitors);
        const Memory memory = RunSaver(saver.c_str(), monitors);
        std::printf("| %d x 1920 x 1080 | %.0f | %.0f | %.0f |\n", monitors, memory.atTenSeconds, memory.atEnd,
                    memory.peak);
        std::fflush(stdout);
    }
    return 0;
}
