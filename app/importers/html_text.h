#pragma once

#include "app_global.h"

#include <QString>

// The text of an HTML field of a flashcard deck: tags dropped, <br> and the
// ends of blocks as line ends, character references decoded, and the
// address of its first picture.
class APP_EXPORT HtmlText
{
public:
    // The text; <style> and <script> contents go too. Whitespace is kept.
    static QString toText(const QString &html);
    // The first <img>'s src, references decoded; empty when there is none.
    static QString firstImage(const QString &html);
    // The text with &name; &#N; and &#xN; references decoded (unknown ones stay).
    static QString decodeEntities(const QString &text);
};
