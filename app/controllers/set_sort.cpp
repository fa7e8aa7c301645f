#include "controllers/set_sort.h"

SetSort::SetSort(QString keySetting, QString reverseSetting)
    : m_choice(std::move(keySetting), std::move(reverseSetting))
{}

void SetSort::sortTo(QList<SetModel> &sets, const QString &key, bool flip)
{
    m_choice.choose(key, flip);
    sort(sets, key, m_choice.reverse());
}

void SetSort::sort(QList<SetModel> &sets, const QString &key, bool reverse)
{
    if (key == QLatin1String("title"))
        ListSort::byField(sets, reverse, [](const SetModel &set) { return set.title; });
    else if (key == QLatin1String("date"))
        ListSort::byCreation(sets, reverse);
    else if (key == QLatin1String("words"))
        ListSort::byField(sets, reverse, [](const SetModel &set) { return set.wordsCount; });
    else if (key == QLatin1String("process"))
        ListSort::byField(sets, reverse, [](const SetModel &set) { return set.flashcardPercentage; });
}
