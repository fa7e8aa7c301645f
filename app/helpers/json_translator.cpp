#include "helpers/json_translator.h"

#include "helpers/app_translations.h"

QString JsonTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return QString();
    return AppTranslations::instance().lookup(QString::fromUtf8(sourceText)).value_or(QString());
}

bool JsonTranslator::isEmpty() const
{
    return false;
}
