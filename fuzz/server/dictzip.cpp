// The dictzip reader of the offline dictionaries: the input's last bytes choose
// the ranges read, the rest is the .dict.dz file (a gzip with the chunk table in
// its "RA" extra field, or plain text). A read gives at most what was asked.
#include "lexicon/Dictzip.h"
#include "support/ScratchDir.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static vocaby::fuzz::ScratchDir dir("dictzip");
    FuzzedDataProvider input(data, size);
    struct Range
    {
        std::uint64_t offset, length;
    } ranges[3];
    for (Range &r : ranges) {
        r.offset = input.ConsumeIntegralInRange<std::uint64_t>(0, 1u << 18);
        r.length = input.ConsumeIntegralInRange<std::uint64_t>(0, 1u << 14); // articles are short
    }
    std::string file = dir.write("data.dict.dz", input.ConsumeRemainingBytesAsString());
    auto dz = vocaby::Dictzip::open(file);
    if (!dz)
        return 0;
    for (const Range &r : ranges) {
        std::string text = dz->read(r.offset, r.length);
        if (text.size() > r.length) {
            std::fprintf(stderr, "read %zu bytes where %llu were asked\n", text.size(),
                         static_cast<unsigned long long>(r.length));
            std::abort();
        }
    }
    return 0;
}
