// The saver started full screen (/s) and headless as a process of its own,
// with the preloaded swap log noting every frame it shows.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace saver_benchmark {

struct SaverLaunch {
    std::string saver;        // the program
    std::string swapLog;      // libswap_log.so; empty: no log
    std::string swapLogFile;  // where it writes the frames shown
    // NAME=value, over this process's own environment.
    std::vector<std::string> variables;
    std::string workingDirectory;  // empty: this process's
    std::string outputFile;        // standard output and error; empty: this process's
};

// The process id, or -1 when it could not start.
pid_t StartSaver(const SaverLaunch& launch);

// The resident size of a running process; nothing once it has gone.
std::optional<long> ResidentKiB(pid_t process);

// A new folder of this user's own in the temporary folder, named from the
// prefix, for a run's registry, logs and cores; empty when none was made.
std::filesystem::path MakePrivateFolder(const std::string& prefix);

// The machine's load average over the last minute.
double LoadAverage();

// A SAVER_MONITORS layout of that many 1920 x 1080 monitors side by side.
std::string SideBySideMonitors(int monitors);

}  // namespace saver_benchmark
