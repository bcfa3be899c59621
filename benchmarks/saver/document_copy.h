// A copy of the saver that plays a document of its own: the saver reads the
// document from a saver.res beside it, so any build can be given.
#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

namespace saver_benchmark {

// Copies the saver into the folder with the document beside it as the
// resource the saver loads ("DDS" 107); the copy's path.
std::filesystem::path CopySaverWithDocument(const std::filesystem::path& saver, const std::vector<BYTE>& document,
                                            const std::filesystem::path& folder);

// The machine's load average over the last minute.
double LoadAverage();

}  // namespace saver_benchmark
