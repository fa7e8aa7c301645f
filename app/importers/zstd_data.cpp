/*
 * Streams Zstandard data through a decompression context into a growing buffer, one output chunk
 * at a time, and compresses whole buffers at level 3.
 */
#include "importers/zstd_data.h"

#include <zstd.h>

#include <memory>

std::optional<QByteArray> ZstdData::decompress(const QByteArray &data, qint64 maxBytes)
{
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream || ZSTD_isError(ZSTD_initDStream(stream.get())))
        return std::nullopt;
    QByteArray out;
    QByteArray chunk(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    ZSTD_inBuffer in{data.constData(), size_t(data.size()), 0};
    // ZSTD_decompressStream returns 0 when a frame is complete and a positive hint otherwise; the
    // last value decides at the end whether the data was cut short.
    size_t left = 1; // 0 once a frame ended exactly
    while (in.pos < in.size) {
        ZSTD_outBuffer buffer{chunk.data(), size_t(chunk.size()), 0};
        left = ZSTD_decompressStream(stream.get(), &buffer, &in);
        if (ZSTD_isError(left))
            return std::nullopt;
        out.append(chunk.constData(), qsizetype(buffer.pos));
        // Checked after each chunk, so the buffer can pass maxBytes by at most one chunk before
        // the call fails.
        if (out.size() > maxBytes)
            return std::nullopt;
        if (buffer.pos == 0 && in.pos == in.size)
            break;
    }
    // Flush what the last frame still holds.
    while (left != 0) {
        ZSTD_outBuffer buffer{chunk.data(), size_t(chunk.size()), 0};
        left = ZSTD_decompressStream(stream.get(), &buffer, &in);
        // No output while a frame is still open means the input ended inside it.
        if (ZSTD_isError(left) || buffer.pos == 0)
            break;
        out.append(chunk.constData(), qsizetype(buffer.pos));
        if (out.size() > maxBytes)
            return std::nullopt;
    }
    // Empty input never enters the first loop and the flush produces nothing, so it fails as well.
    if (left != 0 || data.isEmpty())
        return std::nullopt; // cut short
    return out;
}

QByteArray ZstdData::compress(const QByteArray &data)
{
    // ZSTD_compressBound gives the worst-case size, so one call fits; the buffer is then cut to
    // the real size.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t size = ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    if (ZSTD_isError(size))
        return {};
    out.truncate(qsizetype(size));
    return out;
}
