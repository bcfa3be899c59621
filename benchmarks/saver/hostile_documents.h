// Scene documents that a careless or hostile author could pass round, each
// made from the sample scene as the program carries it by pushing one kind
// of object far past what a real show asks: the documents the saver must
// still play without holding the user from the desktop or exhausting the
// machine. Made when asked, so that nothing but this code is kept.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace saver_benchmark {

struct HostileDocument {
    std::string name;  // what it holds
    std::function<std::vector<BYTE>()> make;
};

// The ten documents, in the order the benchmark plays them. Making one
// loads the program's own sample scene (linked into the caller).
const std::vector<HostileDocument>& HostileDocuments();

}  // namespace saver_benchmark
