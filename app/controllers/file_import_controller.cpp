/*
 * Turns a chosen word file into a preview, a list of word entries and a batched import into the
 * set. openFile reads the file into a shared WordFile. Each setter changes one reading option on
 * that object and calls reread, which rebuilds the preview rows, the column count and the entries,
 * then emits fileChanged. importWords hands the entries to WordImporter::addAll with a batch
 * function: the one given through setAddBatch, or else a picture-aware words endpoint. While
 * m_importing is true, openFile, clear and a second import are refused.
 */
#include "controllers/file_import_controller.h"

#include "controllers/picture_batch.h"
#include "features/failure_bar.h"
#include "helpers/import_bars.h"

#include "helpers/log.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The error bar for a file that cannot be imported; key is its translation key.
void fileRefused(const QString &key, const QString &what)
{
    // The log line puts the caller's description before the key, so the two refusals that share
    // "import.error.empty" can still be told apart.
    Log::e(what + QStringLiteral(": ") + key);
    // The learner sees the translated text for the key, not the log wording.
    SnackbarHelper::showError(FailureBar::text(key));
}

} // namespace

FileImportController::FileImportController(QObject *parent)
    : Controller(parent)
{}

QString FileImportController::kind() const
{
    if (!m_file)
        return {};
    // Deck breaks out of the switch to the final return, which also answers any kind value outside
    // the three cases.
    switch (m_file->kind()) {
    case WordFile::Kind::Table:
        return QStringLiteral("table");
    case WordFile::Kind::Cards:
        return QStringLiteral("cards");
    case WordFile::Kind::Deck:
        break;
    }
    return QStringLiteral("deck");
}

void FileImportController::setKind(const QString &kind)
{
    if (!m_file || kind == this->kind())
        return;
    // Only "cards" selects cards; any other text, "deck" included, selects a table.
    m_file->setKind(kind == QLatin1String("cards") ? WordFile::Kind::Cards : WordFile::Kind::Table);
    reread();
}

void FileImportController::setDelimiter(const QString &delimiter)
{
    // The delimiter must be exactly one character: "\t" passes as a single tab, while ";;" or an
    // empty text is ignored.
    if (!m_file || delimiter.size() != 1 || delimiter == this->delimiter())
        return;
    m_file->setDelimiter(delimiter.at(0));
    reread();
}

void FileImportController::setTermSeparator(const QString &separator)
{
    if (!m_file || separator.isEmpty() || separator == termSeparator())
        return;
    m_file->setTermSeparator(separator);
    reread();
}

void FileImportController::setCardSeparator(const QString &separator)
{
    if (!m_file || separator.isEmpty() || separator == cardSeparator())
        return;
    m_file->setCardSeparator(separator);
    reread();
}

void FileImportController::setWordColumn(int column)
{
    // Negative columns are ignored; no upper bound is checked here, so a column past the widest
    // row is accepted.
    if (!m_file || column < 0 || column == wordColumn())
        return;
    m_file->setWordColumn(column);
    reread();
}

void FileImportController::setMeaningColumn(int column)
{
    if (!m_file || column < 0 || column == meaningColumn())
        return;
    m_file->setMeaningColumn(column);
    reread();
}

void FileImportController::setHeaderRow(bool header)
{
    if (!m_file || header == headerRow())
        return;
    m_file->setHeaderRow(header);
    reread();
}

int FileImportController::pictureCount() const
{
    int count = 0;
    // Only entries whose picture name is non-empty are counted.
    for (const WordEntry &entry : m_entries)
        count += entry.picture.isEmpty() ? 0 : 1;
    return count;
}

bool FileImportController::openFile(const QUrl &file)
{
    // Refused during an import so that the file whose words are being sent is not replaced.
    if (m_importing)
        return false;
    // A local file address becomes a path; any other address is passed on as its full text.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    auto read = std::make_shared<WordFile>(WordFile::open(path));
    // A non-empty error is a translation key, which fileRefused turns into the error bar.
    if (!read->error().isEmpty()) {
        fileRefused(read->error(), QStringLiteral("the file was not read"));
        return false;
    }
    // The controller's file is replaced only after a successful read, so a refused file leaves the
    // previous one in place.
    m_file = read;
    m_fileName = QFileInfo(path).fileName();
    reread();
    // Only an empty deck is refused. An empty table or cards file stays open, since changing its
    // delimiter, columns or separators can still yield words.
    if (m_entries.isEmpty() && m_file->kind() == WordFile::Kind::Deck) {
        fileRefused(QStringLiteral("import.error.empty"), QStringLiteral("the deck has no words"));
        // clear drops the file and, through reread, emits fileChanged so the view empties.
        clear();
        return false;
    }
    return true;
}

void FileImportController::clear()
{
    if (m_importing)
        return;
    m_file.reset();
    m_fileName.clear();
    reread();
}

void FileImportController::reread()
{
    m_preview.clear();
    m_columnCount = 0;
    m_entries.clear();
    if (m_file) {
        const QList<QStringList> rows = m_file->rows();
        for (const QStringList &row : rows)
            m_columnCount = std::max(m_columnCount, int(row.size()));
        // At most previewRows (8) rows are kept; a file of 3 rows previews all 3.
        for (qsizetype i = 0; i < rows.size() && i < previewRows; ++i)
            m_preview.append(QVariant(rows.at(i)));
        // The entries pass through WordImporter::unique, so wordCount and pictureCount count what
        // would actually be sent.
        m_entries = WordImporter::unique(m_file->entries());
    }
    // Emitted also when there is no file, so that clear refreshes every file-bound property.
    emit fileChanged();
}

void FileImportController::setImporting(bool importing)
{
    setIfChanged(m_importing, importing, this, &FileImportController::importingChanged);
}

void FileImportController::setProgress(int done, int total)
{
    // An unchanged pair emits nothing, which keeps repeated progress reports quiet.
    if (m_progressDone == done && m_progressTotal == total)
        return;
    m_progressDone = done;
    m_progressTotal = total;
    emit progressChanged();
}

void FileImportController::importWords()
{
    if (m_importing || !m_file)
        return;
    // With no entries, the error bar is shown and nothing is sent or changed.
    if (m_entries.isEmpty()) {
        fileRefused(QStringLiteral("import.error.empty"), QStringLiteral("the file has no words"));
        return;
    }
    // Maps each word to its picture name; QHash::insert replaces, so a repeated word would keep
    // the last picture.
    QHash<QString, QString> pictureOf;
    for (const WordEntry &entry : m_entries) {
        if (!entry.picture.isEmpty())
            pictureOf.insert(entry.word, entry.picture);
    }
    // The picture lambda holds its own reference to the file, so it stays readable for as long as
    // the batch function lives.
    std::shared_ptr<const WordFile> file = m_file;
    WordImporter::AddBatch add = m_add
        ? m_add
        : PictureBatch::wordsEndpoint(m_setId, m_from, m_to, std::move(pictureOf),
                                      [file](const QString &name) { return file->picture(name); });
    // Reset before starting, so a Cancel pressed during an earlier import does not stop this one.
    m_cancelled = false;
    setProgress(0, int(m_entries.size()));
    setImporting(true);
    WordImporter::addAll(
        WordPair::listOf(m_entries), std::move(add), this,
        [this](const WordImporter::Result &result) {
            // Importing is turned off first; otherwise the clear() below would be refused by its
            // own m_importing guard.
            setImporting(false);
            if (result.added > 0)
                emit wordsImported();
            // Cancel and failure both keep the file open; only a completed import closes the
            // dialog and forgets the file.
            if (result.cancelled) {
                ImportBars::cancelled(result.added);
            } else if (!result.completed) {
                FailureBar::show(result.failure, QStringLiteral("the import stopped"));
            } else {
                emit closeRequested();
                clear();
                if (!result.notAdded.isEmpty())
                    ImportBars::notAdded(int(result.notAdded.size()));
            }
            // importFinished is emitted on every outcome, after the branch's bars and signals.
            emit importFinished();
        },
        [this](int done, int total) { setProgress(done, total); }, [this] { return m_cancelled; });
}
