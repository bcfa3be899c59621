// The saver started full screen (/s) and headless as a process of its own,
// with the preloaded swap log noting every frame it shows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace saver_benchmark {

struct SaverLaunch {
    std::string saver;        // the program
    std::string swapLog;      // libswap_log.so
    std::string swapLogFile;  // where it writes the frames shown
    // NAME=value, over this process's own environment.
    std::vector<std::string> variables;
    std::string workingDirectory;  // empty: this process's
    std::string outputFile;        // standard output and error; empty: this process's
};

// The process id, or -1 when it could not start.
pid_t StartSaver(const SaverLaunch& launch);

// A SAVER_MONITORS layout of that many 1920 x 1080 monitors side by side.
std::string SideBySideMonitors(int monitors);

}  // namespace saver_benchmark
