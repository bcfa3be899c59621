// Reading a descriptor to its end.
#pragma once

#include <vector>

namespace platform {

// False on an error; errno tells which.
bool ReadAll(int descriptor, std::vector<unsigned char>* bytes);

}  // namespace platform
