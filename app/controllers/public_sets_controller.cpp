/*
 * Loads every public set on init and keeps the full list in m_all. show() sorts a list by the
 * stored sort key and puts it into the shown rows. filter() rebuilds the shown rows from m_all
 * using the two language filters. Copying asks first with a message bar. Only its "Copy" button
 * sends the request, whose answer shows a success or failure bar and is passed to the optional
 * callback.
 */
#include "controllers/public_sets_controller.h"

#include "api/sets.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"

#include <QPointer>

PublicSetsController::PublicSetsController(QObject *parent)
    : SafeController(parent)
    , m_sort(QStringLiteral("sort_by_sets_public"), QStringLiteral("sort_by_revers_sets_public"))
{}

void PublicSetsController::onInit()
{
    fetchAllSets();
}

void PublicSetsController::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &PublicSetsController::loadingChanged);
}

void PublicSetsController::setFilters(const QString &from, const QString &to)
{
    m_fromFilter = from;
    m_toFilter = to;
    // This only records the filters. The shown rows change when filter() is called.
    emit filtersChanged();
}

void PublicSetsController::fetchAllSets()
{
    setLoading(true);
    Sets::getAllSets({{QStringLiteral("is_public"), QStringLiteral("true")}}, this,
                     [this](const ParseResult<Sets::List> &result) {
                         setLoading(false);
                         if (!result.ok()) {
                             FailureBar::show(result.fault(), QStringLiteral("public sets were not loaded"));
                             return;
                         }
                         // A reload shows every set; the filters apply on the next filter().
                         m_all = result.value().data;
                         show(m_all);
                         emit setsChanged();
                     });
}

void PublicSetsController::sortTo(const QString &key, bool flip)
{
    // Sorts the shown rows in place and refreshes the model, so the applied filters stay in force.
    // Choosing the same key again with flip inverts the direction.
    m_sort.sortTo(m_shown.records(), key, flip);
    m_shown.refresh();
    emit sortChanged();
}

static bool passes(const QString &filter, const QString &code)
{
    // Example: a filter of "" or "All" passes any code; "en" passes only the exact code "en",
    // since that comparison is case-sensitive.
    return filter.isEmpty() || filter.toLower() == QLatin1String("all") || code == filter;
}

void PublicSetsController::show(QList<SetModel> sets)
{
    // With flip false, the stored direction is kept and only the rows are reordered.
    m_sort.sortTo(sets, m_sort.key(), false); // stores the choice, as every load does
    m_shown.assign(sets);
}

void PublicSetsController::filter()
{
    QList<SetModel> shown;
    // Filtering always starts from the full loaded list, so narrowing and then widening a filter
    // brings back the rows that were hidden.
    for (const SetModel &set : std::as_const(m_all)) {
        if (passes(m_fromFilter, set.from.code) && passes(m_toFilter, set.to.code))
            shown.append(set);
    }
    show(std::move(shown));
}

void PublicSetsController::copySet(const QString &id)
{
    copySet(id, {});
}

void PublicSetsController::copySet(const QString &id, std::function<void(bool)> done)
{
    // The bar can outlive the controller, so the press checks the guarded pointer and does nothing
    // once it is gone.
    QPointer<PublicSetsController> self(this);
    SnackOptions question;
    question.buttonText = ::tr(QStringLiteral("Copy"));
    question.buttonColor = QColor(Qt::white);
    question.onPress = [self, id, done] {
        if (!self)
            return;
        // done is captured by value, so the answer can still report to it after copySet has
        // returned.
        Sets::copySet(id, AuthController::userEmail(), self, [done](const ApiResult &result) {
            if (result.ok()) {
                SnackOptions success;
                success.backgroundColor = QColor(0x4C, 0xAF, 0x50);
                success.color = QColor(Qt::white);
                success.buttonText = QStringLiteral("OK");
                success.buttonColor = QColor(Qt::white);
                SnackbarHelper::showSnack(::tr(QStringLiteral("Set copied successfully")),
                                          ::tr(QStringLiteral("Success")), success);
            } else {
                FailureBar::show(result.fault(), QStringLiteral("the set was not copied"));
            }
            // done may be empty; the single-argument overload passes an empty function.
            if (done)
                done(result.ok());
        });
    };
    SnackbarHelper::showSnack(::tr(QStringLiteral("Do you want to copy this set for yourself?")),
                              ::tr(QStringLiteral("Copy Set")), question);
}
