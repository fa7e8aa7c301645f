#include "controllers/search_controller.h"

#include "api/words.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/set_if_changed.h"
#include "navigation/navigator.h"

SearchController::SearchController(QObject *parent)
    : SafeController(parent)
{}

void SearchController::setIsLoading(bool value)
{
    setIfChanged(m_isLoading, value, this, &SearchController::isLoadingChanged);
}

void SearchController::setIsLoadingMore(bool value)
{
    setIfChanged(m_isLoadingMore, value, this, &SearchController::isLoadingMoreChanged);
}

void SearchController::setHasMore(bool value)
{
    setIfChanged(m_hasMore, value, this, &SearchController::hasMoreChanged);
}

void SearchController::setPage(int page)
{
    setIfChanged(m_page, page, this, &SearchController::pageChanged);
}

void SearchController::search(const QString &text)
{
    if (m_query != text) {
        m_query = text;
        emit queryChanged();
    }
    setHasMore(false);
    setIsLoading(true);
    setPage(1);
    Words::search(AuthController::userEmail(), 1, m_pageSize, text, this,
                  [this](const ParseResult<QList<WordModel>> &result) {
                      if (result.ok()) {
                          m_results.setRecords(result.value());
                          setHasMore(result.value().size() == m_pageSize);
                      } else {
                          FailureBar::show(result.fault(), QStringLiteral("the search failed"));
                      }
                      setIsLoading(false);
                  });
}

void SearchController::loadMore(const QString &text)
{
    if (m_isLoading || !m_hasMore || m_isLoadingMore)
        return;
    setIsLoadingMore(true);
    setPage(m_page + 1);
    Words::search(AuthController::userEmail(), m_page, m_pageSize, text, this,
                  [this](const ParseResult<QList<WordModel>> &result) {
                      if (result.ok()) {
                          for (const WordModel &word : result.value())
                              m_results.append(word);
                          setHasMore(result.value().size() == m_pageSize);
                      } else {
                          FailureBar::show(result.fault(), QStringLiteral("the next search page failed"));
                      }
                      setIsLoadingMore(false);
                  });
}

void SearchController::scrolled(double position, double maxExtent)
{
    if (position >= maxExtent - loadMoreDistance && !m_isLoading && m_hasMore)
        loadMore(m_query);
}

void SearchController::openResult(int index)
{
    if (index < 0 || index >= m_results.count())
        return;
    const WordModel word = m_results.get(index);
    Navigator::instance()->push(QStringLiteral("/words?setId=") + word.setId + QStringLiteral("&from=") + word.from
                                + QStringLiteral("&to=") + word.to);
}
