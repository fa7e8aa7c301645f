#pragma once

#include "app_global.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTranslator;

// Qt's own texts (the buttons of its file dialog: "Open", "Save",
// "Cancel"...) in the interface language, from the tables Qt ships
// (qtbase_<language>.qm and the like in QLibraryInfo's translations
// folder). A language Qt has no table for keeps Qt's English texts.
class APP_EXPORT QtTranslations
{
public:
    // The Qt modules whose texts the app shows.
    static const QStringList &modules();

    QtTranslations() = default;
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;
    ~QtTranslations();

    // Installs in the application the tables of a locale name ("fa_IR",
    // "zh_CN"; the language alone when there is none for the country) in
    // place of those installed before; how many tables were found.
    int switchTo(const QString &localeName);

private:
    void removeAll();

    QList<QTranslator *> m_installed;
};
