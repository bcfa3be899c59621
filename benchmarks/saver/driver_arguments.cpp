#include "saver/driver_arguments.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "display/monitor_layout_text.h"

namespace saver_benchmark {
namespace {

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

template <typename Value>
bool ReadWhole(const std::string& text, Value& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

DriverArguments::DriverArguments(int argc, char** argv, int required, int optional, std::string usage)
    : program_(argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "driver"),
      arguments_(argv + std::min(argc, 1), argv + argc),
      usage_(std::move(usage)) {
    const auto count = static_cast<int>(arguments_.size());
    if (count < required || count > required + optional)
        refusals_.push_back(std::to_string(count) + " argument(s), not " + std::to_string(required) +
                            (optional > 0 ? " to " + std::to_string(required + optional) : std::string()));
}

const std::string* DriverArguments::Given(int index) const {
    return index >= 1 && index <= static_cast<int>(arguments_.size()) ? &arguments_[index - 1] : nullptr;
}

void DriverArguments::Refuse(int index, const std::string& why) {
    refusals_.push_back("\"" + arguments_[index - 1] + "\": " + why);
}

std::string DriverArguments::Program(int index, const char* what) {
    const std::string* given = Given(index);
    if (!given) return {};
    if (!IsRegularFile(*given) || access(given->c_str(), X_OK) != 0)
        Refuse(index, std::string("no ") + what + " there (not an executable file)");
    return *given;
}

std::string DriverArguments::File(int index, const char* what) {
    const std::string* given = Given(index);
    if (!given) return {};
    if (!IsRegularFile(*given) || access(given->c_str(), R_OK) != 0)
        Refuse(index, std::string("no ") + what + " there (not a readable file)");
    return *given;
}

int DriverArguments::Integer(int index, const char* what, int lowest, int highest, int fallback) {
    const std::string* given = Given(index);
    if (!given) return fallback;
    int value = 0;
    if (!ReadWhole(*given, value) || value < lowest || value > highest) {
        Refuse(index, std::string(what) + " must be a whole number from " + std::to_string(lowest) + " to " +
                          std::to_string(highest));
    }
    return value;
}

std::vector<int> DriverArguments::IntegerList(int index, const char* what, int lowest, int highest,
                                              std::vector<int> fallback) {
    const std::string* given = Given(index);
    if (!given) return fallback;
    std::vector<int> values;
    size_t start = 0;
    while (start <= given->size()) {
        const size_t comma = std::min(given->find(',', start), given->size());
        int value = 0;
        if (!ReadWhole(given->substr(start, comma - start), value) || value < lowest || value > highest) {
            Refuse(index, std::string(what) + " must be whole numbers from " + std::to_string(lowest) + " to " +
                              std::to_string(highest) + " separated by commas");
            return {};
        }
        values.push_back(value);
        start = comma + 1;
    }
    return values;
}

double DriverArguments::Number(int index, const char* what, double lowest, double fallback) {
    const std::string* given = Given(index);
    if (!given) return fallback;
    double value = 0;
    if (!ReadWhole(*given, value) || !(value > lowest))
        Refuse(index, std::string(what) + " must be a number above " + Shown(lowest));
    return value;
}

std::string DriverArguments::MonitorLayout(int index, const std::string& fallback) {
    const std::string* given = Given(index);
    if (!given) return fallback;
    if (!platform::display::ParseMonitorLayout(*given))
        Refuse(index, "not a monitor layout such as 1920x1080,1280x1024+1920+0");
    return *given;
}

bool DriverArguments::Accepted() const {
    if (refusals_.empty()) return true;
    for (const std::string& refusal : refusals_) std::fprintf(stderr, "%s: %s\n", program_.c_str(), refusal.c_str());
    std::fprintf(stderr, "usage: %s %s\n", program_.c_str(), usage_.c_str());
    return false;
}

}  // namespace saver_benchmark
