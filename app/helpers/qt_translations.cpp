#include "helpers/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

const QStringList &QtTranslations::modules()
{
    static const QStringList names = {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")};
    return names;
}

QtTranslations::~QtTranslations()
{
    removeAll();
}

void QtTranslations::removeAll()
{
    for (QTranslator *translator : std::as_const(m_installed)) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_installed.clear();
}

int QtTranslations::switchTo(const QString &localeName)
{
    removeAll();
    // Qt's texts are English already: nothing to read at a start in English.
    if (!QCoreApplication::instance() || localeName.isEmpty() || localeName == QLatin1String("en")
        || localeName.startsWith(QLatin1String("en_")))
        return 0;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &module : modules()) {
        auto *translator = new QTranslator;
        // "qtbase_fa_IR" is looked for as qtbase_fa_IR.qm, then qtbase_fa.qm.
        if (translator->load(module + QLatin1Char('_') + localeName, folder)
            && QCoreApplication::installTranslator(translator)) {
            m_installed.append(translator);
        } else {
            delete translator;
        }
    }
    return int(m_installed.size());
}
