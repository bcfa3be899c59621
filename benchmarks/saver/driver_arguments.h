// The command line of a program that drives the saver for minutes: every
// argument is checked before the first run, so that a saver that does not
// exist or a monitor count it does not play is refused at once rather
// than answered with a table of zeros or an empty one.
#pragma once

#include <string>
#include <vector>

namespace saver_benchmark {

class DriverArguments {
public:
    // required and optional: how many arguments may follow the program's
    // name; usage names them, such as "<saver> [monitors]".
    DriverArguments(int argc, char** argv, int required, int optional, std::string usage);

    // Each reads the argument at index (1 is the first after the name),
    // named what in a refusal. An optional one not given is the fallback.
    // An executable file:
    std::string Program(int index, const char* what);
    // A file that can be read:
    std::string File(int index, const char* what);
    int Integer(int index, const char* what, int lowest, int highest, int fallback);
    // A number above lowest:
    double Number(int index, const char* what, double lowest, double fallback);
    // Whole numbers from lowest to highest separated by commas, such as 1,4,9:
    std::vector<int> IntegerList(int index, const char* what, int lowest, int highest, std::vector<int> fallback);
    // A SAVER_MONITORS layout, such as 1920x1080,1280x1024+1920+0:
    std::string MonitorLayout(int index, const std::string& fallback);

    // False, having said on standard error what was wrong and the usage,
    // when an argument was refused or their count is wrong.
    bool Accepted() const;

private:
    const std::string* Given(int index) const;
    void Refuse(int index, const std::string& why);

    std::string program_;
    std::vector<std::string> arguments_;  // after the program's name
    std::string usage_;
    std::vector<std::string> refusals_;
};

}  // namespace saver_benchmark
