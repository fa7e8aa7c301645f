#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// Where "Export my data" puts its file: the Downloads folder of the platform's
// standard folders (the documents folder, else the home folder, when there is
// none), named "vocaby-YYYY-MM-DD.json", or "...-2.json", "...-3.json" when
// that name is taken, so an earlier export is never overwritten.
class APP_EXPORT DataExportFile
{
public:
    static QString folder();
    // The first name of the day that no file in folder has.
    static QString freePath(const QString &folder, const QDate &day);
    // Writes the bytes at a free path of the day, all or nothing; returns the
    // path, or the empty text when it could not be written.
    static QString save(const QByteArray &bytes, const QDate &day = QDate::currentDate());
};
