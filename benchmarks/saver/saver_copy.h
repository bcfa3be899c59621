// A copy of a saver in a folder of its own that plays a given document: the
// copy reads it from a saver.res beside it, as a Windows tool writes a scene
// into a copy of the engine, so that any build's saver can be given.
#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

namespace saver_benchmark {

// The copy's path (folder/saver), or empty when it could not be written.
std::filesystem::path CopySaverWithDocument(const std::filesystem::path& saver, const std::filesystem::path& folder,
                                            const std::vector<BYTE>& document);

}  // namespace saver_benchmark
