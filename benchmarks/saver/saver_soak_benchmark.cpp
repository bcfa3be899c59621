// The saver full screen on simulated monitors for a long time, as a
// screensaver runs for days. Fails (exit 1) when the saver dies by a signal
// or exits non-zero (printing the backtrace from its core file, or the end
// of its output: a sanitizer's report), when its resident memory after the
// first pass over the slides grows: a later pass peaks more than 5% above
// the second, or when a monitor stops showing frames: none during a whole
// slide while another monitor shows them, or none at all for a minute (the
// saver is then ended with SIGABRT, so that its core shows where it
// stood).
//   saver_soak_benchmark <saver> <libswap_log.so> [minutes] [monitors]
// (30 minutes and two 1920 x 1080 monitors by default; monitors as
// SAVER_MONITORS takes them). SAVER_DEVICE_QUEUE and the sanitizers'
// options pass through from the environment. The run's files (output,
// frame notes, core) are kept in a folder of /tmp when it fails. The
// backtrace needs gdb, and a core_pattern that writes a file in the
// current folder (as "core" does).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "saver/driver_arguments.h"
#include "saver/sample_show.h"
#include "saver/saver_process.h"

namespace {

namespace fs = std::filesystem;
using saver_benchmark::SampleSlides;

constexpr double kStallSeconds = 60;
constexpr double kStartSeconds = 300;  // for the scene to load and its show to begin
constexpr double kEndSeconds = 120;    // for the saver to end once its time is up
constexpr double kRssGrowth = 0.05;
constexpr double kSampleSeconds = 5;
constexpr double kProgressSeconds = 60;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string FileText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string LastLines(const std::string& text, int lines) {
    size_t at = text.size();
    for (int i = 0; i <= lines; ++i) {
        if (at == 0 || (at = text.rfind('\n', at - 1)) == std::string::npos) return text;
    }
    return text.substr(at + 1);
}

struct RssSample {
    double seconds;  // since the show began
    long kib;
};

// The frames the saver has shown, read from its swap log as they come.
class FrameWatch {
public:
    FrameWatch(fs::path log, size_t monitors) : log_(std::move(log)), monitors_(monitors) {}

    void Read() {
        std::ifstream in(log_);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            offset_ += line.size() + 1;
            std::istringstream fields(line);
            long long wallNs = 0, cpuNs = 0;
            std::string window;
            if (fields >> wallNs >> cpuNs >> window) Note(window, static_cast<double>(wallNs) / 1e9);
        }
    }

    std::optional<double> showStart() const { return showStart_; }
    // When the monitor showed its last frame, if any.
    std::optional<double> LastFrame(size_t monitor) const {
        return monitor < lastFrame_.size() ? std::optional(lastFrame_[monitor]) : std::nullopt;
    }
    // Frames of a monitor per visit of a slide (pass * slides + slide).
    const std::vector<std::vector<int>>& visits() const { return visits_; }

private:
    void Note(const std::string& window, double seconds) {
        const auto [found, added] = windows_.try_emplace(window, windows_.size());
        const size_t monitor = found->second;
        if (added) lastFrame_.push_back(seconds);
        lastFrame_[monitor] = seconds;
        if (!showStart_) {
            if (monitor == 0) firstFrames_.push_back(seconds);
            showStart_ = saver_benchmark::ShowStart(firstFrames_);
            return;
        }
        if (seconds < *showStart_ || monitor >= monitors_) return;
        const double show = seconds - *showStart_;
        const auto pass = static_cast<size_t>(show / saver_benchmark::ShowSeconds());
        const size_t visit = pass * SampleSlides().size() + saver_benchmark::SlideAt(show);
        if (visits_.size() <= visit) visits_.resize(visit + 1, std::vector<int>(monitors_));
        ++visits_[visit][monitor];
    }

    fs::path log_;
    size_t monitors_;
    size_t offset_ = 0;
    std::map<std::string, size_t> windows_;
    std::vector<double> lastFrame_;
    std::vector<double> firstFrames_;
    std::optional<double> showStart_;
    std::vector<std::vector<int>> visits_;
};

size_t MonitorCount(const std::string& layout) { return static_cast<size_t>(std::ranges::count(layout, ',')) + 1; }

// Why the run must end now, if it must.
std::optional<std::string> Stall(const FrameWatch& frames, double started, double now, size_t monitors) {
    if (!frames.showStart()) {
        if (now - started > kStartSeconds) return "the show did not begin";
        return std::nullopt;
    }
    const double show = now - *frames.showStart();
    for (size_t monitor = 0; monitor < monitors; ++monitor) {
        const double last = frames.LastFrame(monitor).value_or(*frames.showStart());
        if (now - last > kStallSeconds) {
            return "monitor " + std::to_string(monitor) + " showed no frame for " +
                   std::to_string(static_cast<int>(now - last)) + " s, at slide " +
                   SampleSlides()[saver_benchmark::SlideAt(show)].name;
        }
    }
    return std::nullopt;
}

// Whole slides during which a monitor showed nothing while another showed
// frames. (On a loaded machine a slide may pass with no frame at all on
// any monitor; a saver that stops altogether is a stall.)
std::vector<std::string> SilentSlides(const FrameWatch& frames, size_t monitors) {
    constexpr int kOthersShowed = 3;
    std::vector<std::string> silent;
    const auto& visits = frames.visits();
    for (size_t visit = 0; visit + 1 < visits.size(); ++visit) {  // the last may be cut short
        if (*std::ranges::max_element(visits[visit]) < kOthersShowed) continue;
        for (size_t monitor = 0; monitor < monitors; ++monitor) {
            if (visits[visit][monitor] > 0) continue;
            const size_t slides = SampleSlides().size();
            silent.push_back("pass " + std::to_string(visit / slides + 1) + ", slide " +
                             SampleSlides()[visit % slides].name + ", monitor " + std::to_string(monitor));
        }
    }
    return silent;
}

// The fewest frames a second of each slide over its whole visits, per monitor.
void PrintSlideRates(const FrameWatch& frames, size_t monitors) {
    const size_t slides = SampleSlides().size();
    const auto& visits = frames.visits();
    std::printf("\nframes shown after the show began, per monitor:");
    for (size_t monitor = 0; monitor < monitors; ++monitor) {
        int shown = 0;
        for (const std::vector<int>& visit : visits) shown += visit[monitor];
        std::printf(" %d", shown);
    }
    std::printf("\nfewest frames a second of a slide's visit, per monitor (visits: %zu)\n", visits.size());
    for (size_t slide = 0; slide < slides; ++slide) {
        const auto& shape = SampleSlides()[slide];
        const double seconds = shape.in + shape.hold + shape.out;
        std::printf("  %-50s", shape.name.c_str());
        for (size_t monitor = 0; monitor < monitors; ++monitor) {
            int fewest = -1;
            for (size_t visit = slide; visit + 1 < visits.size(); visit += slides) {
                if (fewest < 0 || visits[visit][monitor] < fewest) fewest = visits[visit][monitor];
            }
            if (fewest < 0)
                std::printf("      -");
            else
                std::printf(" %6.1f", fewest / seconds);
        }
        std::printf("\n");
    }
}

// Each pass's peak and last sample; false when a pass after the second
// peaks higher than the second did by more than kRssGrowth. The first pass
// loads every slide for the first time, so the second is the first that
// shows what the show holds as it goes round.
bool CheckRss(const std::vector<RssSample>& samples) {
    const double pass = saver_benchmark::ShowSeconds();
    std::map<int, std::pair<long, long>> passes;  // peak, last
    for (const RssSample& sample : samples) {
        if (sample.seconds < 0) continue;
        auto& [peak, last] = passes[static_cast<int>(sample.seconds / pass)];
        peak = std::max(peak, sample.kib);
        last = sample.kib;
    }
    std::printf("\nresident memory per pass of %.0f s (MiB): peak, at its end, the peak against the second pass's\n",
                pass);
    const auto second = passes.find(1);
    bool kept = true;
    for (const auto& [index, figures] : passes) {
        std::printf("  pass %3d: %8.1f %8.1f", index + 1, figures.first / 1024.0, figures.second / 1024.0);
        if (second != passes.end()) {
            const double growth = static_cast<double>(figures.first) / static_cast<double>(second->second.first) - 1;
            std::printf("  (%+.1f%%)", growth * 100);
            if (index > 1 && growth > kRssGrowth) kept = false;
        }
        std::printf("\n");
    }
    if (passes.size() < 3) std::printf("  (fewer than three passes: no growth to measure)\n");
    return kept;
}

void PrintBacktrace(const std::string& saver, const fs::path& folder, pid_t process) {
    for (const fs::path& core : {folder / "core", folder / ("core." + std::to_string(process))}) {
        if (!fs::exists(core)) continue;
        std::fflush(stdout);
        const std::string command = "gdb -batch -q -ex 'info threads' -ex 'thread apply all bt' '" + saver + "' '" +
                                    core.string() + "' 2>&1";
        if (std::system(command.c_str()) != 0) std::printf("(gdb could not read %s)\n", core.c_str());
        return;
    }
    std::printf("no core file in %s; /proc/sys/kernel/core_pattern: %s\n", folder.c_str(),
                FileText("/proc/sys/kernel/core_pattern").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    saver_benchmark::DriverArguments arguments(argc, argv, 2, 2, "<saver> <libswap_log.so> [minutes] [layout]");
    const std::string program = arguments.Program(1, "saver");
    const std::string swapLog = arguments.File(2, "swap log library");
    const double minutes = arguments.Number(3, "minutes", 0, 30);
    const std::string layout = arguments.MonitorLayout(4, saver_benchmark::SideBySideMonitors(2));
    if (!arguments.Accepted()) return 2;
    const size_t monitors = MonitorCount(layout);
    const fs::path folder = saver_benchmark::MakePrivateFolder("saver-soak");
    if (folder.empty()) return 2;

    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &core);

    const int runSeconds = static_cast<int>(minutes * 60);
    const char* queue = std::getenv("SAVER_DEVICE_QUEUE");
    std::printf("saver soak: %s, %s, %d s, queue %s, a pass over the slides %.0f s; files in %s\n", program.c_str(),
                layout.c_str(), runSeconds, queue && std::string(queue) == "0" ? "off" : "on",
                saver_benchmark::ShowSeconds(), folder.c_str());
    std::fflush(stdout);
    const double started = Now();
    const pid_t saver = saver_benchmark::StartSaver(
        {program, swapLog, (folder / "swaps.log").string(),
         {"SAVER_MONITORS=" + layout, "SAVER_RUN_SECONDS=" + std::to_string(runSeconds),
          "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         folder.string(),
         (folder / "output.log").string()});
    if (saver < 0) {
        std::printf("the saver did not start\n");
        return 1;
    }

    FrameWatch frames(folder / "swaps.log", monitors);
    std::vector<RssSample> rss;
    std::vector<std::string> failures;
    int status = 0;
    double lastSample = 0, lastProgress = started;
    bool aborted = false;
    while (waitpid(saver, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double now = Now();
        frames.Read();
        if (now - lastSample >= kSampleSeconds) {
            lastSample = now;
            if (const auto kib = saver_benchmark::ResidentKiB(saver)) rss.push_back({now - frames.showStart().value_or(now), *kib});
        }
        if (now - lastProgress >= kProgressSeconds && !rss.empty()) {
            lastProgress = now;
            std::printf("  %5.0f s: %.1f MiB\n", now - started, rss.back().kib / 1024.0);
            std::fflush(stdout);
        }
        std::optional<std::string> stall = Stall(frames, started, now, monitors);
        if (!stall && now - started > runSeconds + kEndSeconds) stall = "the saver did not end when its time was up";
        if (stall && !aborted) {
            failures.push_back(*stall + " (ended with SIGABRT)");
            kill(saver, SIGABRT);
            aborted = true;
        }
    }
    frames.Read();

    if (WIFSIGNALED(status)) {
        failures.push_back(std::string("the saver died by signal ") + strsignal(WTERMSIG(status)) + " after " +
                           std::to_string(static_cast<int>(Now() - started)) + " s");
    } else if (WEXITSTATUS(status) != 0) {
        failures.push_back("the saver exited with " + std::to_string(WEXITSTATUS(status)));
    }
    for (const std::string& silent : SilentSlides(frames, monitors)) failures.push_back("no frame during " + silent);
    PrintSlideRates(frames, monitors);
    if (!CheckRss(rss)) failures.push_back("resident memory grew more than 5% after the second pass");

    if (failures.empty()) {
        std::printf("\nsoak passed\n");
        fs::remove_all(folder);
        return 0;
    }
    std::printf("\nsoak FAILED:\n");
    for (const std::string& failure : failures) std::printf("  %s\n", failure.c_str());
    std::printf("\nthe saver's output, its end:\n%s\n", LastLines(FileText(folder / "output.log"), 60).c_str());
    if (WIFSIGNALED(status)) PrintBacktrace(fs::absolute(program).string(), folder, saver);
    std::printf("the run's files: %s\n", folder.c_str());
    return 1;
}
