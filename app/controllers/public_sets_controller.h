#pragma once

#include "controllers/safe_controller.h"
#include "controllers/set_sort.h"
#include "models/record_list.h"
#include "models/set_model.h"

#include <QList>
#include <QString>

#include <functional>

// The public sets screen: every public set, filtered by a language pair
// (an empty filter, or "all", lets every language through), sorted by this
// screen's stored choice, and copied into the user's sets on request.
class APP_EXPORT PublicSetsController : public SafeController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Rows of setModel (the id as "setId"): the sets that pass the filters.
    Q_PROPERTY(RecordListModel *sets READ shownList CONSTANT)
    Q_PROPERTY(int allCount READ allCount NOTIFY setsChanged)
    Q_PROPERTY(QString fromFilter READ fromFilter WRITE setFromFilter NOTIFY filtersChanged)
    Q_PROPERTY(QString toFilter READ toFilter WRITE setToFilter NOTIFY filtersChanged)
    Q_PROPERTY(QString sortBy READ sortBy NOTIFY sortChanged)
    Q_PROPERTY(bool reverse READ reverse NOTIFY sortChanged)
public:
    explicit PublicSetsController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    const QList<SetModel> &shown() const { return m_shown.records(); }
    RecordList<SetModel> *shownList() { return &m_shown; }
    int allCount() const { return static_cast<int>(m_all.size()); }
    QString sortBy() const { return m_sort.key(); }
    bool reverse() const { return m_sort.reverse(); }
    QString fromFilter() const { return m_fromFilter; }
    QString toFilter() const { return m_toFilter; }
    void setFromFilter(const QString &code) { setFilters(code, m_toFilter); }
    void setToFilter(const QString &code) { setFilters(m_fromFilter, code); }
    void setFilters(const QString &from, const QString &to);

    Q_INVOKABLE void fetchAllSets();
    Q_INVOKABLE void sortTo(const QString &key, bool flip = true);
    Q_INVOKABLE void filter();
    // Asks with a message bar; its "Copy" sends the copy. done(ok) runs when
    // the server has answered.
    Q_INVOKABLE void copySet(const QString &id);
    void copySet(const QString &id, std::function<void(bool ok)> done);

signals:
    void loadingChanged();
    void setsChanged();
    void filtersChanged();
    void sortChanged();

private:
    void setLoading(bool loading);
    // Shows sets in the stored order, row by row.
    void show(QList<SetModel> sets);

    bool m_loading = false;
    RecordList<SetModel> m_shown{QByteArrayLiteral("setId")};
    QList<SetModel> m_all;
    QString m_fromFilter;
    QString m_toFilter;
    SetSort m_sort;
};
