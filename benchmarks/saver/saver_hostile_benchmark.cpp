// Documents made to hold the saver, each played by the saver itself headless
// at 1920 x 1080 with a key at 30 s, as a user would press one: the longest
// frame, the time from the key to the exit and the peak resident size of
// each, beside the sample's slide it was made from as a control, with the
// machine's load before and after. Every document is the sample scene's
// slide of that kind alone, each field pushed to what its reader accepts:
//   saver_hostile_benchmark build/saver build/benchmarks/libswap_log.so [name part]
// (the last argument: only the documents whose name holds it).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "effects/lights/matrix_code_light.h"
#include "effects/screenfx/waterfall_fx.h"
#include "effects/screenfx/waves_fx.h"
#include "particles/generators/firework.h"
#include "particles/objects3d/kv_3d_in_2d_array_constructor.h"
#include "particles/objects3d/kv_butterfly_constructor.h"
#include "particles/objects3d/kv_clock_constructor.h"
#include "saver/document_copy.h"
#include "saver/saver_process.h"
#include "scene/document/scene_document.h"
#include "scene/document/writer/scene_document_writer.h"
#include "scene/slideshow/kv_slideshow_light.h"

namespace {

constexpr int kKeySeconds = 30;
// A saver still running this long after the key is stopped.
constexpr int kGiveUpSeconds = 600;

// The sample's slides, counted from 0.
constexpr size_t kMaskedEffectsSlide = 7, kGlyphSlide = 10, kObjectsSlide = 13, kNightSlide = 16,
                 kMountainWatersSlide = 18;

struct HostileDocument {
    std::string name;
    size_t slide;
    // Makes the slide hostile; nothing for the control.
    std::function<void(KV_SlideContainer&)> change;
};

// Only the descriptions of that kind, the first copied until there are n,
// each changed alike.
template <class Kind>
void Multiply(KV_SlideContainer& slide, size_t n, const std::function<void(Kind&)>& change) {
    std::vector<std::unique_ptr<KV_ABObj_Constructor>> kept;
    for (auto& description : slide.drawnDescriptions) {
        if (dynamic_cast<Kind*>(description.get())) kept.push_back(std::move(description));
    }
    if (kept.empty()) return;
    const Kind& first = static_cast<const Kind&>(*kept.front());
    kept.resize(1);
    while (kept.size() < n) kept.push_back(std::make_unique<Kind>(first));
    for (auto& description : kept) change(static_cast<Kind&>(*description));
    slide.drawnDescriptions = std::move(kept);
}

// A flat square of 10 x 10 cells: 200 faces.
std::string GridMesh() {
    std::ostringstream x;
    x << "xof 0303txt 0032\nMesh {\n 121;\n";
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c <= 10; ++c)
            x << " " << c * 10 - 50 << ".0;" << r * 10 - 50 << ".0;0.0;" << (r == 10 && c == 10 ? ";\n" : ",\n");
    }
    x << " 200;\n";
    for (int cell = 0; cell < 100; ++cell) {
        const int a = cell / 10 * 11 + cell % 10;
        x << " 3;" << a << "," << a + 11 << "," << a + 1 << ";,\n";
        x << " 3;" << a + 1 << "," << a + 11 << "," << a + 12 << (cell == 99 ? ";;\n" : ";,\n");
    }
    x << " MeshTextureCoords {\n  121;\n";
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c <= 10; ++c) x << "  " << c / 10.0 << ";" << r / 10.0 << (r == 10 && c == 10 ? ";;\n" : ";,\n");
    }
    x << " }\n}\n";
    return x.str();
}

const std::vector<HostileDocument>& Documents() {
    static const std::vector<HostileDocument> documents = {
        {"the sample's night slide (control)", kNightSlide, nullptr},
        {"64 fireworks of 16,384 sparks of 640 px", kNightSlide,
         [](KV_SlideContainer& slide) {
             Multiply<KV_FireworkSimple>(slide, 64, [](KV_FireworkSimple& firework) {
                 firework.sparkCount.Value() = 16384;
                 firework.sparkSize.Value() = 640;
             });
         }},
        {"the sample's objects slide (control)", kObjectsSlide, nullptr},
        {"1,024 leaves of a 200-face mesh, drift size 2,500", kObjectsSlide,
         [](KV_SlideContainer& slide) {
             Multiply<KV_3D_in_2D_array_Constructor>(slide, 1, [](KV_3D_in_2D_array_Constructor& leaves) {
                 leaves.instanceCount.Value() = 1024;
                 leaves.drift.size.Value() = 2500;
                 const std::string mesh = GridMesh();
                 leaves.mesh.Assign(L"grid.x", static_cast<DWORD>(mesh.size()),
                                    reinterpret_cast<const BYTE*>(mesh.data()));
             });
         }},
        {"1,024 butterflies of size 2,500", kObjectsSlide,
         [](KV_SlideContainer& slide) {
             Multiply<KV_ButterflyConstructor>(slide, 1, [](KV_ButterflyConstructor& butterflies) {
                 butterflies.instanceCount.Value() = 1024;
                 butterflies.size.Value() = 2500;
             });
         }},
        {"1,024 clocks of size 2,500", kObjectsSlide,
         [](KV_SlideContainer& slide) {
             Multiply<KV_ClockConstructor>(slide, 1, [](KV_ClockConstructor& clocks) {
                 clocks.instanceCount.Value() = 1024;
                 clocks.size.Value() = 2500;
             });
         }},
        {"the sample's masked effects slide (control)", kMaskedEffectsSlide, nullptr},
        {"200 wave effects on one slide", kMaskedEffectsSlide,
         [](KV_SlideContainer& slide) { Multiply<KV_WavesFX>(slide, 200, [](KV_WavesFX&) {}); }},
        {"the sample's mountain waters slide (control)", kMountainWatersSlide, nullptr},
        {"8 waterfalls of 256 layers", kMountainWatersSlide,
         [](KV_SlideContainer& slide) {
             Multiply<KV_WaterfallFX>(slide, 8, [](KV_WaterfallFX& waterfall) {
                 waterfall.layerCount.Value() = KV_WaterfallFX::kMaxLayers;
             });
         }},
        {"the sample's glyph columns slide (control)", kGlyphSlide, nullptr},
        {"glyph columns with a sparkle count of 2^31 - 1", kGlyphSlide,
         [](KV_SlideContainer& slide) {
             if (auto* glyphs = dynamic_cast<KV_MatrixCodeLight*>(slide.light.Get()))
                 glyphs->sparkleCount.Value() = 0x7FFFFFFF;
         }},
    };
    return documents;
}

std::vector<BYTE> Write(const HostileDocument& hostile) {
    SceneDocument document = LoadSceneDocument();
    KV_SlideShow_Light& show = *document.root;
    const CountedRef<KV_SlideContainer> slide = show.slides.at(hostile.slide);
    show.slides = {slide};
    if (hostile.change) hostile.change(*slide);
    return WriteSceneDocument(show, *document.manager);
}

struct Run {
    bool ended = false;
    double keyToExit = 0;
    std::vector<double> frames;  // seconds since the start, of every frame shown
    long peakKiB = 0;
};

Run Play(const std::filesystem::path& saver, const std::string& swapLog, const std::vector<BYTE>& document) {
    Run run;
    const std::filesystem::path folder = saver_benchmark::MakePrivateFolder("saver-hostile");
    if (folder.empty()) return run;
    // The copy reads the common module from beside the saver given.
    const std::filesystem::path copy = saver_benchmark::CopySaverWithDocument(saver, document, folder);
    const std::filesystem::path log = folder / "swaps.log";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = saver_benchmark::StartSaver(
        {copy.string(), swapLog, log.string(),
         {"SAVER_MONITORS=" + saver_benchmark::SideBySideMonitors(1),
          "SAVER_RUN_SECONDS=" + std::to_string(kKeySeconds), "SAVER_MODULE_PATH=" + saver.parent_path().string(),
          "SAVER_REGISTRY=" + (folder / "registry.reg").string()},
         "",
         (folder / "output.log").string()});
    if (child >= 0) {
        const auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        int status = 0;
        run.ended = true;
        while (waitpid(child, &status, WNOHANG) == 0) {
            run.peakKiB = std::max(run.peakKiB, saver_benchmark::ResidentKiB(child).value_or(0));
            if (elapsed() > kKeySeconds + kGiveUpSeconds) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                run.ended = false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        run.keyToExit = elapsed() - kKeySeconds;
        std::ifstream in(log);
        long long wall = 0, cpu = 0;
        std::string window;
        while (in >> wall >> cpu >> window) run.frames.push_back(static_cast<double>(wall) / 1e9);
    }
    std::filesystem::remove_all(folder);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <saver> <libswap_log.so> [name part]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path saver = std::filesystem::absolute(argv[1]);
    std::printf("1920 x 1080, a key at %d s\n\n", kKeySeconds);
    std::printf("| document | show frames | longest frame | key to exit | peak memory | load before, after |\n");
    std::printf("|---|---|---|---|---|---|\n");
    bool allEnded = true;
    for (const HostileDocument& hostile : Documents()) {
        if (argc == 4 && hostile.name.find(argv[3]) == std::string::npos) continue;
        const double loadBefore = saver_benchmark::LoadAverage();
        const Run run = Play(saver, argv[2], Write(hostile));
        // The splash, then the frame that loads the document: the show's
        // frames end from the third on.
        double longest = 0;
        for (size_t i = 2; i < run.frames.size(); ++i) longest = std::max(longest, run.frames[i] - run.frames[i - 1]);
        std::printf("| %s | %zu | %.2f s | %s%.1f s | %.2f GB | %.1f, %.1f |\n", hostile.name.c_str(),
                    run.frames.size() > 2 ? run.frames.size() - 2 : 0, longest, run.ended ? "" : "not ended after ",
                    run.keyToExit, static_cast<double>(run.peakKiB) / (1024.0 * 1024.0), loadBefore,
                    saver_benchmark::LoadAverage());
        std::fflush(stdout);
        allEnded = allEnded && run.ended;
    }
    return allEnded ? 0 : 1;
}
