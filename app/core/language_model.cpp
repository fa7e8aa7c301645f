#include "core/language_model.h"

#include "core/languages.h"

#include <QStringList>

QString LanguageModel::flag() const
{
    return LanguageCore::flag(country);
}

bool LanguageModel::isRtl() const
{
    static const QStringList rtl = {QStringLiteral("ar"),  QStringLiteral("fa"), QStringLiteral("he"),
                                    QStringLiteral("ur"),  QStringLiteral("ps"), QStringLiteral("sd"),
                                    QStringLiteral("ckb"), QStringLiteral("ku")};
    return rtl.contains(code);
}
