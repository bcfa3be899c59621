// The saver's memory over one pass of the sample scene, played by the saver
// itself headless at 1920 x 1080 on one monitor and on two: its resident
// size ten seconds in, at the end (the pass and a few seconds more), and
// the peak. Each run takes as long as the show (a few minutes):
//   saver_memory_benchmark build/saver [1|2]
// (the last argument: only that many monitors).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "scene/document/scene_document.h"

namespace {

// Fade in, hold and fade out of every slide, the first slide's fade-in
// left out: it is fully shown at once.
double PassSeconds() {
    const SceneDocument document = LoadSceneDocument();
    double seconds = 0;
    for (const CountedRef<KV_SlideContainer>& slide : document.root->slides)
        seconds += slide->fadeIn.Value() + slide->hold.Value() + slide->fadeOut.Value();
    if (!document.root->slides.empty()) seconds -= document.root->slides.front()->fadeIn.Value();
    return seconds;
}

// The resident size of a running process, in MiB; 0 once it has gone.
double ResidentMiB(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return 0;
}

struct Memory {
    double atTenSeconds = 0;
    double atEnd = 0;
    double peak = 0;
};

// The show runs a little longer than a pass: starting it (the splash, the
// document's load and build) takes a few seconds.
Memory RunSaver(const char* saver, int monitors, double passSeconds) {
    const int runSeconds = static_cast<int>(passSeconds) + 15;
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SAVER_MONITORS", monitors == 1 ? "1920x1080" : "1920x1080,1920x1080+1920+0", 1);
        setenv("SAVER_RUN_SECONDS", std::to_string(runSeconds).c_str(), 1);
        setenv("SAVER_REGISTRY", "/tmp/saver_memory_benchmark.reg", 1);
        execl(saver, saver, "/s", static_cast<char*>(nullptr));
        _exit(127);
    }
    Memory memory;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool tenSecondsTaken = false;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        const double resident = ResidentMiB(child);
        if (!tenSecondsTaken && elapsed() >= 10) {
            memory.atTenSeconds = resident;
            tenSecondsTaken = true;
        }
        if (elapsed() <= runSeconds - 1 && resident > 0) memory.atEnd = resident;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    memory.peak = static_cast<double>(usage.ru_maxrss) / 1024;
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <saver> [monitors]\n", argv[0]);
        return 2;
    }
    const int onlyMonitors = argc == 3 ? std::atoi(argv[2]) : 0;
    const double passSeconds = PassSeconds();
    std::printf("resident size of the saver over one pass of the sample scene (%.0f s), MiB\n\n", passSeconds);
    std::printf("| monitors | at 10 s | at the end | peak |\n|---|---|---|---|\n");
    for (int monitors = 1; monitors <= 2; ++monitors) {
        if (onlyMonitors != 0 && monitors != onlyMonitors) continue;
        std::fprintf(stderr, "%d monitor(s)...\n", monitors);
        const Memory memory = RunSaver(argv[1], monitors, passSeconds);
        std::printf("| %d x 1920 x 1080 | %.0f | %.0f | %.0f |\n", monitors, memory.atTenSeconds, memory.atEnd,
                    memory.peak);
        std::fflush(stdout);
    }
    return 0;
}
