#include "saver/saver_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

extern char** environ;

namespace saver_benchmark {
namespace {

// A sanitized saver links its runtime first; the preloaded log comes before
// it, which the runtime allows only when told.
std::string AsanOptions() {
    const char* own = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (own && *own ? std::string(own) + ":" : "") + "verify_asan_link_order=0";
}

// Whole paths: the saver may start in another folder.
std::string Absolute(const std::string& path) { return path.empty() ? path : std::filesystem::absolute(path).string(); }

}  // namespace

pid_t StartSaver(const SaverLaunch& launch) {
    std::vector<std::string> variables = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", AsanOptions()};
    if (!launch.swapLog.empty()) {
        variables.push_back("LD_PRELOAD=" + Absolute(launch.swapLog));
        variables.push_back("SWAP_LOG=" + Absolute(launch.swapLogFile));
    }
    variables.insert(variables.end(), launch.variables.begin(), launch.variables.end());
    // This process's own variables, except those set above.
    const auto named = [](const std::string& variable, std::string_view entry) {
        const size_t nameEnd = variable.find('=') + 1;
        return entry.substr(0, nameEnd) == std::string_view(variable).substr(0, nameEnd);
    };
    const size_t own = variables.size();
    for (char** entry = environ; *entry; ++entry) {
        if (std::none_of(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(own),
                         [&](const std::string& variable) { return named(variable, *entry); }))
            variables.emplace_back(*entry);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.workingDirectory.c_str());
    const std::string output = Absolute(launch.outputFile);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    std::string program = Absolute(launch.saver), mode = "/s";
    char* arguments[] = {program.data(), mode.data(), nullptr};
    pid_t child = -1;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

std::optional<long> ResidentKiB(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    }
    return std::nullopt;
}

std::filesystem::path MakePrivateFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

std::string SideBySideMonitors(int monitors) {
    std::string layout;
    for (int i = 0; i < monitors; ++i) {
        layout += (i ? "," : "") + std::string("1920x1080");
        if (i) layout += "+" + std::to_string(1920 * i) + "+0";
    }
    return layout;
}

}  // namespace saver_benchmark
