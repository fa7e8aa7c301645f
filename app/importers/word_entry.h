#pragma once

#include <QList>
#include <QString>

// A word read from a file: its meaning and, from a deck, the name of its
// picture in the file (or a picture's web address); empty when it has none.
struct WordEntry
{
    QString word;
    QString meaning;
    QString picture;

    bool operator==(const WordEntry &other) const = default;
};
