#include "helpers/import_bars.h"

#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"

namespace {

void show(const QString &key, int count)
{
    SnackOptions options;
    options.backgroundColor = QColor(0x30, 0x30, 0x30);
    options.buttonText = ::tr(QStringLiteral("Close"));
    options.buttonColor = QColor(Qt::white);
    options.showFor = 0;
    options.slideMilliseconds = 1000;
    SnackbarHelper::showSnack(::trParams(key, {{QStringLiteral("count"), QString::number(count)}}),
                              ::tr(QStringLiteral("Import")), options);
}

} // namespace

void ImportBars::notAdded(int count)
{
    show(QStringLiteral("@count are not added."), count);
}

void ImportBars::cancelled(int added)
{
    show(QStringLiteral("import.cancelled"), added);
}
