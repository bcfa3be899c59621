// Preloaded into the saver by the saver benchmarks: notes every frame shown
// (each SDL_GL_SwapWindow: when, on which window, and how much CPU time
// the program's main thread had used by then) and appends the notes to the
// file SWAP_LOG names once a second and when the program ends, so that a
// watcher sees the frames as they come and the notes held stay few.
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

struct SDL_Window;

namespace {

struct Swap {
    int64_t wallNs;
    int64_t mainCpuNs;
    const void* window;
};

constexpr int64_t kWriteIntervalNs = 1'000'000'000;

clockid_t g_mainThreadClock;
std::mutex g_mutex;
std::vector<Swap>* g_swaps = nullptr;
int64_t g_lastWriteNs = 0;

int64_t Now(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// With g_mutex held.
void WriteNotes(const char* mode) {
    const char* path = std::getenv("SWAP_LOG");
    if (!path) return;
    if (FILE* file = std::fopen(path, mode)) {
        for (const Swap& swap : *g_swaps) {
            std::fprintf(file, "%lld %lld %p\n", static_cast<long long>(swap.wallNs),
                         static_cast<long long>(swap.mainCpuNs), swap.window);
        }
        std::fclose(file);
    }
    g_swaps->clear();
}

// Runs on the main thread as the program loads.
__attribute__((constructor)) void Start() {
    pthread_getcpuclockid(pthread_self(), &g_mainThreadClock);
    g_swaps = new std::vector<Swap>();
    g_swaps->reserve(1 << 10);
    const std::lock_guard lock(g_mutex);
    WriteNotes("w");
    g_lastWriteNs = Now(CLOCK_MONOTONIC);
}

__attribute__((destructor)) void End() {
    const std::lock_guard lock(g_mutex);
    WriteNotes("a");
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swapper = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swapper>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    const Swap swap{Now(CLOCK_MONOTONIC), Now(g_mainThreadClock), window};
    const std::lock_guard lock(g_mutex);
    g_swaps->push_back(swap);
    if (swap.wallNs - g_lastWriteNs >= kWriteIntervalNs) {
        WriteNotes("a");
        g_lastWriteNs = swap.wallNs;
    }
}
