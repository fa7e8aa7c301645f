#pragma once

#include "controllers/word_importer.h"
#include "importers/word_file.h"
#include "navigation/controller.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <memory>

// "From a file…" of the import dialog (and a file dropped on the window):
// the file's words in a preview, the learner's choice of how to read it
// (a table's delimiter, columns and header row; the cards' separators), and
// the import of its words into the set, through the same rules as the
// dialog's lines (WordImporter: a repeated word keeps its last meaning,
// refusals are counted, a failure stops the import) with a progress and a
// Cancel. A deck's pictures are uploaded with their words.
class APP_EXPORT FileImportController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString setId MEMBER m_setId NOTIFY setChanged)
    Q_PROPERTY(QString from MEMBER m_from NOTIFY setChanged)
    Q_PROPERTY(QString to MEMBER m_to NOTIFY setChanged)
    // The name of the file read (empty: none).
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
    // "table", "cards" or "deck".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY fileChanged)
    // "," ";" or "\t".
    Q_PROPERTY(QString delimiter READ delimiter WRITE setDelimiter NOTIFY fileChanged)
    Q_PROPERTY(QString termSeparator READ termSeparator WRITE setTermSeparator NOTIFY fileChanged)
    Q_PROPERTY(QString cardSeparator READ cardSeparator WRITE setCardSeparator NOTIFY fileChanged)
    Q_PROPERTY(int wordColumn READ wordColumn WRITE setWordColumn NOTIFY fileChanged)
    Q_PROPERTY(int meaningColumn READ meaningColumn WRITE setMeaningColumn NOTIFY fileChanged)
    Q_PROPERTY(bool headerRow READ headerRow WRITE setHeaderRow NOTIFY fileChanged)
    // The first rows as the file is read now (lists of texts), and the
    // widest row's number of cells.
    Q_PROPERTY(QVariantList preview READ preview NOTIFY fileChanged)
    Q_PROPERTY(int columnCount READ columnCount NOTIFY fileChanged)
    // Words the import would send (after the repetition rule), and how many have a picture.
    Q_PROPERTY(int wordCount READ wordCount NOTIFY fileChanged)
    Q_PROPERTY(int pictureCount READ pictureCount NOTIFY fileChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)
public:
    static constexpr int previewRows = 8;

    explicit FileImportController(QObject *parent = nullptr);

    QString fileName() const { return m_fileName; }
    QString kind() const;
    void setKind(const QString &kind);
    QString delimiter() const { return m_file ? QString(m_file->delimiter()) : QString(); }
    void setDelimiter(const QString &delimiter);
    QString termSeparator() const { return m_file ? m_file->termSeparator() : QString(); }
    void setTermSeparator(const QString &separator);
    QString cardSeparator() const { return m_file ? m_file->cardSeparator() : QString(); }
    void setCardSeparator(const QString &separator);
    int wordColumn() const { return m_file ? m_file->wordColumn() : 0; }
    void setWordColumn(int column);
    int meaningColumn() const { return m_file ? m_file->meaningColumn() : 1; }
    void setMeaningColumn(int column);
    bool headerRow() const { return m_file && m_file->headerRow(); }
    void setHeaderRow(bool header);
    QVariantList preview() const { return m_preview; }
    int columnCount() const { return m_columnCount; }
    int wordCount() const { return int(m_entries.size()); }
    int pictureCount() const;
    bool importing() const { return m_importing; }
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }

    // Reads the file (a local file address or path); false, with the error
    // bar, when it cannot be imported.
    Q_INVOKABLE bool openFile(const QUrl &file);
    // Forgets the file (back to the lines).
    Q_INVOKABLE void clear();
    // "Import": the file's words into the set. When all were sent:
    // wordsImported(), closeRequested() and the bar counting refusals; a
    // failure shows the error bar and keeps the file.
    Q_INVOKABLE void importWords();
    // Ends the import after the batch under way; the bar tells how many
    // words were added.
    Q_INVOKABLE void cancel() { m_cancelled = true; }

    // How a batch of words is stored; the words endpoint (with pictures) unless set.
    void setAddBatch(WordImporter::AddBatch add) { m_add = std::move(add); }

signals:
    void setChanged();
    void fileChanged();
    void importingChanged();
    void progressChanged();
    void wordsImported();
    void closeRequested();
    void importFinished();

private:
    void reread();
    void setImporting(bool importing);
    void setProgress(int done, int total);

    QString m_setId;
    QString m_from = QStringLiteral("en");
    QString m_to = QStringLiteral("fa");
    std::shared_ptr<WordFile> m_file;
    QString m_fileName;
    QVariantList m_preview;
    int m_columnCount = 0;
    QList<WordEntry> m_entries;
    bool m_importing = false;
    bool m_cancelled = false;
    int m_progressDone = 0;
    int m_progressTotal = 0;
    WordImporter::AddBatch m_add;
};
