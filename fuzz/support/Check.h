#pragma once

namespace vocaby::fuzz {

// Stops the fuzzer (a crash it keeps the input of) when a property of the code
// under test does not hold; `what` is the property, printed first.
void check(bool ok, const char *what);

} // namespace vocaby::fuzz
