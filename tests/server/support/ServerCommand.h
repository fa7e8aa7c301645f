#pragma once
#include <string>
#include <vector>

namespace vocaby::test {

// Runs the vocaby-server binary with these arguments (no shell) and waits for it;
// returns its exit status (-1 when it could not run or did not exit) and fills
// `output` with what it wrote to standard output and standard error.
int runServerCommand(const std::vector<std::string> &args, std::string &output);

} // namespace vocaby::test
