// How soon the saver ends when the user comes back while it plays a
// document no machine draws in a frame's time: the sample scene's
// firework slide alone, its fireworks bursting 16384 sparks of 640 pixels.
// The saver runs headless at 1920 x 1080 and is told at 40 s, as a user
// would tell it (a key); the figures are the time from then to its exit,
// and the times between the frames it showed. The saver reads the document
// from a saver.res beside a copy of itself, so any build can be measured:
//   saver_exit_benchmark build/saver build/benchmarks/libswap_log.so
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "particles/generators/firework.h"
#include "saver/document_copy.h"
#include "saver/saver_process.h"
#include "scene/document/scene_document.h"
#include "scene/document/writer/scene_document_writer.h"
#include "scene/slideshow/kv_slideshow_light.h"

namespace {

constexpr size_t kFireworkSlide = 16;  // the 17th
constexpr unsigned kSparks = 16384, kSparkSize = 640;
constexpr int kKeySeconds = 40;
// A saver still running this long after the key is stopped.
constexpr int kGiveUpSeconds = 1200;

// The sample scene's firework slide alone, its sparks made hostile.
std::vector<BYTE> HostileDocument() {
    SceneDocument document = LoadSceneDocument();
    KV_SlideShow_Light& show = *document.root;
    const CountedRef<KV_SlideContainer> slide = show.slides.at(kFireworkSlide);
    show.slides = {slide};
    int fireworks = 0;
    for (const auto& description : slide->drawnDescriptions) {
        if (auto* firework = dynamic_cast<KV_Firework*>(description.get())) {
            firework->sparkCount.Value() = kSparks;
            firework->sparkSize.Value() = kSparkSize;
            ++fireworks;
        }
    }
    if (fireworks == 0) return {};
    return WriteSceneDocument(show, *document.manager);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <saver> <libswap_log.so>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path saver = std::filesystem::absolute(argv[1]);
    const std::vector<BYTE> document = HostileDocument();
    if (document.empty()) {
        std::fprintf(stderr, "no firework on slide %zu of the sample scene\n", kFireworkSlide + 1);
        return 1;
    }
    const std::filesystem::path folder = saver_benchmark::MakePrivateFolder("saver-exit");
    if (folder.empty()) return 1;
    // The copy reads the common module from beside the saver given.
    const std::filesystem::path copy = saver_benchmark::CopySaverWithDocument(saver, document, folder);

    const double loadBefore = saver_benchmark::LoadAverage();
    const std::filesystem::path log = folder / "swaps.log";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = saver_benchmark::StartSaver(
        {copy.string(), argv[2], log.string(),
         {"SAVER_MONITORS=" + saver_benchmark::SideBySideMonitors(1),
          "SAVER_RUN_SECONDS=" + std::to_string(kKeySeconds), "SAVER_MODULE_PATH=" + saver.parent_path().string(),
          "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         "",
         (folder / "output.log").string()});
    if (child < 0) {
        std::filesystem::remove_all(folder);
        return 1;
    }
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int status = 0;
    bool ended = true;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (elapsed() > kKeySeconds + kGiveUpSeconds) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ended = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const double exitSeconds = elapsed();
    const double loadAfter = saver_benchmark::LoadAverage();

    std::vector<double> frames;
    std::ifstream in(log);
    long long wall = 0, cpu = 0;
    std::string window;
    while (in >> wall >> cpu >> window) frames.push_back(static_cast<double>(wall) / 1e9);
    // The show's frames follow the longest pause of the first twenty: the
    // document's load.
    size_t loaded = 1;
    for (size_t i = 1; i < std::min<size_t>(frames.size(), 20); ++i) {
        if (frames[i] - frames[i - 1] > frames[loaded] - frames[loaded - 1]) loaded = i;
    }
    std::vector<double> gaps;
    for (size_t i = loaded + 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
    std::sort(gaps.begin(), gaps.end());

    std::printf("firework slide, %u sparks of %u pixels, 1920 x 1080, a key at %d s\n\n", kSparks, kSparkSize,
                kKeySeconds);
    std::printf("| key to exit | show frames | median frame | longest frame | load before, after |\n");
    std::printf("|---|---|---|---|---|\n");
    std::printf("| %s%.1f s | %zu | %.2f s | %.2f s | %.1f, %.1f |\n", ended ? "" : "not ended after ",
                exitSeconds - kKeySeconds, gaps.size(), gaps.empty() ? 0.0 : gaps[gaps.size() / 2],
                gaps.empty() ? 0.0 : gaps.back(), loadBefore, loadAfter);
    std::filesystem::remove_all(folder);
    return ended ? 0 : 1;
}
