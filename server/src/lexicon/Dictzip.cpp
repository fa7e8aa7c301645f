#include "lexicon/Dictzip.h"

#include <atomic>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace vocaby {
namespace {

bool readAt(int fd, std::uint64_t offset, void *into, std::size_t size)
{
    auto *out = static_cast<char *>(into);
    while (size > 0) {
        ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::uint16_t le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

Dictzip::Dictzip(Dictzip &&other) noexcept
    : fd_(other.fd_)
    , serial_(other.serial_)
    , plain_(other.plain_)
    , chunkLength_(other.chunkLength_)
    , chunkOffsets_(std::move(other.chunkOffsets_))
{
    other.fd_ = -1;
}

Dictzip &Dictzip::operator=(Dictzip &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        serial_ = other.serial_;
        plain_ = other.plain_;
        chunkLength_ = other.chunkLength_;
        chunkOffsets_ = std::move(other.chunkOffsets_);
        other.fd_ = -1;
    }
    return *this;
}

Dictzip::~Dictzip()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<Dictzip> Dictzip::open(const std::string &path)
{
    static std::atomic<std::uint64_t> opened{0};
    Dictzip dz;
    dz.serial_ = ++opened;
    dz.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (dz.fd_ < 0)
        return std::nullopt;
    unsigned char head[12];
    if (!readAt(dz.fd_, 0, head, sizeof head) || head[0] != 0x1f || head[1] != 0x8b) {
        dz.plain_ = true; // an uncompressed .dict
        return dz;
    }
    const unsigned char flags = head[3];
    if (!(flags & 0x04))
        return std::nullopt; // gzip without the chunk table: not a dictzip
    std::uint16_t extraLength = le16(head + 10);
    std::vector<unsigned char> extra(extraLength);
    if (!readAt(dz.fd_, 12, extra.data(), extra.size()))
        return std::nullopt;
    std::vector<std::uint16_t> sizes;
    for (std::size_t i = 0; i + 4 <= extra.size();) {
        std::uint16_t length = le16(&extra[i + 2]);
        if (i + 4 + length > extra.size())
            return std::nullopt;
        if (extra[i] == 'R' && extra[i + 1] == 'A' && length >= 6) {
            const unsigned char *ra = &extra[i + 4];
            dz.chunkLength_ = le16(ra + 2);
            std::uint16_t count = le16(ra + 4);
            if (6u + 2u * count > length)
                return std::nullopt;
            for (std::uint16_t c = 0; c < count; ++c)
                sizes.push_back(le16(ra + 6 + 2 * c));
        }
        i += 4 + length;
    }
    if (sizes.empty() || dz.chunkLength_ == 0)
        return std::nullopt;
    std::uint64_t pos = 12 + extraLength;
    // Skip the optional name and comment (each ends with NUL) and the header CRC.
    for (unsigned char flag : {0x08, 0x10}) {
        if (!(flags & flag))
            continue;
        char c = 1;
        while (c != 0)
            if (!readAt(dz.fd_, pos++, &c, 1))
                return std::nullopt;
    }
    if (flags & 0x02)
        pos += 2;
    for (std::uint16_t size : sizes) {
        dz.chunkOffsets_.push_back(pos);
        pos += size;
    }
    dz.chunkOffsets_.push_back(pos);
    return dz;
}

std::string Dictzip::chunk(std::size_t index) const
{
    std::uint64_t start = chunkOffsets_[index];
    std::string packed(chunkOffsets_[index + 1] - start, '\0');
    if (!readAt(fd_, start, packed.data(), packed.size()))
        return {};
    std::string out(chunkLength_, '\0');
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_SYNC_FLUSH);
    std::size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        return {};
    out.resize(produced);
    return out;
}

std::string Dictzip::read(std::uint64_t offset, std::uint64_t length) const
{
    if (length == 0 || length > (1u << 24))
        return {};
    if (plain_) {
        std::string out(length, '\0');
        ssize_t got = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return out;
    }
    std::string out;
    std::size_t first = offset / chunkLength_;
    std::size_t last = (offset + length - 1) / chunkLength_;
    // Articles of one headword usually share a chunk: keep the last one per thread.
    thread_local std::uint64_t cachedFile = 0;
    thread_local std::size_t cachedIndex = 0;
    thread_local std::string cachedText;
    for (std::size_t c = first; c <= last && c + 1 < chunkOffsets_.size(); ++c) {
        if (cachedFile != serial_ || cachedIndex != c) {
            cachedText = chunk(c);
            cachedFile = serial_;
            cachedIndex = c;
        }
        const std::string &text = cachedText;
        std::uint64_t chunkStart = static_cast<std::uint64_t>(c) * chunkLength_;
        std::uint64_t from = offset > chunkStart ? offset - chunkStart : 0;
        if (from >= text.size())
            break;
        out += text.substr(from, offset + length - chunkStart - from);
    }
    return out;
}

} // namespace vocaby
