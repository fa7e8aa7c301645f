#include "support/Check.h"

#include <cstdio>
#include <cstdlib>

namespace vocaby::fuzz {

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace vocaby::fuzz
