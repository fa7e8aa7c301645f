#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// application/x-www-form-urlencoded, every reserved character escaped.
QByteArray formEncode(const QList<QPair<QString, QString>> &items);
