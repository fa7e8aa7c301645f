/*
 * Passes a picture the server already takes untouched; decodes any other readable one, shrinks it
 * to fit maxSide and writes it again.
 */
#include "helpers/upload_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

std::optional<QByteArray> UploadPicture::prepared(const QByteArray &picture)
{
    QBuffer source;
    source.setData(picture);
    QImageReader reader(&source);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    const bool kept = format == "png" || format == "jpeg" || format == "gif" || format == "webp";
    // The header size is checked against twice maxSide: a 1600 × 1200 PNG of 500 KiB passes as it
    // is, while one 1601 pixels wide, or of 701 KiB, is rewritten.
    if (kept && picture.size() <= maxBytes && size.isValid() && size.width() <= maxSide * 2
        && size.height() <= maxSide * 2)
        return picture;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    if (image.hasAlphaChannel())
        image.save(&sink, "PNG");
    // Runs when there is no PNG or it is too big: JPEG at quality 85, 70, 55 and 40, flattened to
    // RGB32, stopping at the first that fits maxBytes.
    for (int quality = 85; (out.isEmpty() || out.size() > maxBytes) && quality >= 40; quality -= 15) {
        out.clear();
        sink.seek(0);
        image.convertToFormat(QImage::Format_RGB32).save(&sink, "JPEG", quality);
    }
    if (out.isEmpty() || out.size() > maxBytes)
        return std::nullopt;
    return out;
}
