/*
 * Percent-encodes each key and value, writes them as key=value pairs and joins the pairs with '&';
 * an empty list gives an empty array.
 */
#include "services/form_encoding.h"

#include <QUrl>

QByteArray formEncode(const QList<QPair<QString, QString>> &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}
