#pragma once

#include <string>
#include <vector>

namespace testsupport {
class SyscallFilter;
}

// A program run to its end in an environment of its own ("NAME=value" entries, nothing
// inherited), its standard output and error caught together.
struct ChildProcess {
    // Discarded output suits a program that leaves others running on its output (a
    // launcher): catching it would wait for them too.
    enum class Output { caught, discarded };

    int status = -1;  // the exit status; -1 when it could not start or did not exit
    std::string output;

    // `argv[0]` without a slash is looked up in the test's own PATH. `folder`, when given,
    // is the working folder of the child.
    // `filter`, when given, is installed in the child before the program starts.
    static ChildProcess Run(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment,
                            const std::string& folder = {}, Output output = Output::caught,
                            const testsupport::SyscallFilter* filter = nullptr);

    // A headless tool run in `folder`, which is also its home, with no display of any kind
    // and in the plain C locale: nothing of the tools may depend on either. Under `filter`,
    // when given (status 125 when it cannot be installed).
    static ChildProcess RunTool(const std::vector<std::string>& argv, const std::string& folder,
                                const testsupport::SyscallFilter* filter = nullptr);
};
