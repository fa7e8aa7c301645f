#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// Random access to a dictd data file: a dictzip archive (gzip whose "RA" extra
// field lists independently inflatable chunks) or a plain text file. Only the
// chunks a read touches are inflated, so a large dictionary costs no memory
// until it is asked. Reads are positioned (pread), so threads may share one.
class Dictzip
{
public:
    // Opens and reads the header; none when the file is missing or malformed.
    static std::optional<Dictzip> open(const std::string &path);
    Dictzip(Dictzip &&other) noexcept;
    Dictzip &operator=(Dictzip &&other) noexcept;
    ~Dictzip();
    // `length` bytes of the uncompressed text from `offset` (shorter at the end).
    std::string read(std::uint64_t offset, std::uint64_t length) const;

private:
    Dictzip() = default;
    std::string chunk(std::size_t index) const;

    int fd_ = -1;
    std::uint64_t serial_ = 0; // tells files apart in the per-thread chunk cache
    bool plain_ = false;
    std::uint32_t chunkLength_ = 0;
    std::vector<std::uint64_t> chunkOffsets_; // file offset of each chunk; one more at the end
};

} // namespace vocaby
