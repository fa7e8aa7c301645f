#pragma once
#include <string>
#include <vector>

namespace vocaby::fuzz {

// The input's lines, split at each '\n' (the last one may be empty); for the
// fuzzers whose input is a list of texts, such as arguments or header values.
std::vector<std::string> lines(const std::string &text);

} // namespace vocaby::fuzz
