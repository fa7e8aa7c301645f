#include "support/CoreApp.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace vocaby::fuzz {

void startCoreApp(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    new QCoreApplication(*argc, *argv); // lives until the process exits
}

} // namespace vocaby::fuzz
