#include "helpers/import_bars.h"

#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"

namespace {

void show(const QString &message, const QString &title)
{
    SnackOptions options;
    options.backgroundColor = QColor(0x30, 0x30, 0x30);
    options.buttonText = ::tr(QStringLiteral("Close"));
    options.buttonColor = QColor(Qt::white);
    options.showFor = 0;
    options.slideMilliseconds = 1000;
    SnackbarHelper::showSnack(message, title, options);
}

QString counted(const QString &key, int count)
{
    return ::trParams(key, {{QStringLiteral("count"), QString::number(count)}});
}

} // namespace

void ImportBars::notAdded(int count)
{
    show(counted(QStringLiteral("@count are not added."), count), ::tr(QStringLiteral("Import")));
}

void ImportBars::cancelled(int added)
{
    show(counted(QStringLiteral("import.cancelled"), added), ::tr(QStringLiteral("Import")));
}

void ImportBars::exported(const QString &path)
{
    show(::trParams(QStringLiteral("export.csv.saved"), {{QStringLiteral("path"), path}}),
         ::tr(QStringLiteral("Export to CSV")));
}
