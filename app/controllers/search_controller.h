#pragma once

#include "controllers/safe_controller.h"
#include "models/word_list_model.h"

#include <QString>

// The word search: pages of the learner's words that match a text, across
// all sets, fetched as the result list is scrolled.
//
//     search(text)          - a new search from page 1
//     scrolled(pos, extent) - the list's scroll position; near the end
//                             (within 200) the next page is asked for
//     openResult(index)     - the words screen of the result's set
class APP_EXPORT SearchController : public SafeController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(RecordListModel *results READ results CONSTANT)
    Q_PROPERTY(int pageSize READ pageSize CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
public:
    static constexpr int defaultPageSize = 20;
    // How close to the end of the list (in scroll units) the next page is asked for.
    static constexpr double loadMoreDistance = 200;

    explicit SearchController(QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool hasMore() const { return m_hasMore; }
    WordListModel *results() { return &m_results; }
    int pageSize() const { return m_pageSize; }
    int page() const { return m_page; }
    QString query() const { return m_query; }

    Q_INVOKABLE void search(const QString &text);
    // The next page of the current search; nothing while a page is being
    // fetched or after the last page.
    Q_INVOKABLE void loadMore(const QString &text);
    // The result list's scroll position and its maximum.
    Q_INVOKABLE void scrolled(double position, double maxExtent);
    // Pushes "/words?setId=...&from=...&to=..." of the result at index.
    Q_INVOKABLE void openResult(int index);

signals:
    void isLoadingChanged();
    void isLoadingMoreChanged();
    void hasMoreChanged();
    void pageChanged();
    void queryChanged();

private:
    void setIsLoading(bool value);
    void setIsLoadingMore(bool value);
    void setHasMore(bool value);
    void setPage(int page);

    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    bool m_hasMore = true;
    WordListModel m_results;
    int m_pageSize = defaultPageSize;
    int m_page = 1;
    QString m_query;
};
