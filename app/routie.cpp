#include "routie.h"

#include <QUrl>
#include <QUrlQuery>

const QList<RouteEntry> &Routie::pages()
{
    static const QList<RouteEntry> table = {
        {QStringLiteral("/ln/:language"), QStringLiteral("SplashPage"), true},
        {QStringLiteral("/splash"), QStringLiteral("SplashPage"), true},
        {QStringLiteral("/sets"), QStringLiteral("SetsPage"), false},
        {QStringLiteral("/public_sets"), QStringLiteral("PublicSetsPage"), false},
        {QStringLiteral("/words"), QStringLiteral("WordsPage"), false},
        {QStringLiteral("/edit_words"), QStringLiteral("EditWordsPage"), false},
        {QStringLiteral("/flashcard"), QStringLiteral("FlashcardPage"), false},
        {QStringLiteral("/statistics"), QStringLiteral("StatisticsPage"), false},
        {QStringLiteral("/login"), QStringLiteral("LoginPage"), false},
        {QStringLiteral("/register"), QStringLiteral("RegisterPage"), false},
        {QStringLiteral("/forgot_password"), QStringLiteral("ForgotPassPage"), false},
        {QStringLiteral("/change_password"), QStringLiteral("ChangePassPage"), false},
        {QStringLiteral("/exam"), QStringLiteral("ExamPage"), false},
        // The flashcard screen over the words to review today: of one set
        // ("setId", "from", "to") or of all sets (no parameter).
        {QStringLiteral("/review"), QStringLiteral("FlashcardPage"), false},
    };
    return table;
}

static QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString Routie::normalisedPath(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    return segmentsOf(url.path()).join(QLatin1Char('/'));
}

std::optional<RouteMatch> Routie::match(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QStringList segments = segmentsOf(url.path());

    QVariantMap parameters;
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        parameters.insert(item.first, item.second);

    const QList<RouteEntry> &table = pages();
    for (int i = 0; i < table.size(); ++i) {
        const QStringList pattern = segmentsOf(table[i].path);
        if (pattern.size() != segments.size())
            continue;
        QVariantMap bound;
        bool matches = true;
        for (int s = 0; s < pattern.size() && matches; ++s) {
            if (pattern[s].startsWith(QLatin1Char(':')))
                bound.insert(pattern[s].mid(1), segments[s]);
            else
                matches = pattern[s] == segments[s];
        }
        if (!matches)
            continue;
        RouteMatch result{i, table[i], parameters};
        result.parameters.insert(bound);
        return result;
    }
    return std::nullopt;
}
