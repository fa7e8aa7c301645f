#pragma once

#include "controllers/word_importer.h"
#include "navigation/controller.h"

#include <QString>

// The import dialog of the words screen: the import text (it lives as long as
// the dialog object, so closing and reopening shows the same text), "Add"
// (store every well-formed line as a word of the set) and "Generate with AI"
// (let the server write such lines for a topic).
//
// The words screen sets setId, from and to (the route's values, language
// codes) and reloads its list on wordsImported().
class APP_EXPORT ImportWordsController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString setId MEMBER m_setId NOTIFY setChanged)
    Q_PROPERTY(QString from MEMBER m_from NOTIFY setChanged)
    Q_PROPERTY(QString to MEMBER m_to NOTIFY setChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // Of the import under way (or the last one): pairs answered and pairs in all.
    Q_PROPERTY(int progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)
    Q_PROPERTY(bool generating READ generating NOTIFY generatingChanged)
public:
    explicit ImportWordsController(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setSet(const QString &setId, const QString &from, const QString &to);
    bool importing() const { return m_importing; }
    bool generating() const { return m_generating; }
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }

    // "Add": the pairs of the text, a batch at a time in line order (the
    // progress counts the answered pairs); the text becomes the pairs that
    // were not stored, one "word=meaning" line each. When all were sent:
    // wordsImported(), closeRequested() and a bar that counts the refused
    // pairs. When a request fails the import stops there:
    // the error bar, the dialog stays open, and the failed pair and those
    // after it stay in the text with the refused ones.
    Q_INVOKABLE void submitWords();
    // "Generate with AI": the server's pairs for the text replace it, one
    // "word = meaning" line each.
    Q_INVOKABLE void generateWords();

    // How a batch of pairs is stored; the words endpoint of the set unless set.
    void setAddBatch(WordImporter::AddBatch add) { m_add = std::move(add); }

signals:
    void textChanged();
    void setChanged();
    void importingChanged();
    void progressChanged();
    void generatingChanged();
    // The words were sent: the words list should reload.
    void wordsImported();
    // The dialog should close.
    void closeRequested();
    // The import or the generation finished (in any way).
    void importFinished();
    void generationFinished();

private:
    void setImporting(bool importing);
    void setGenerating(bool generating);
    void setProgress(int done, int total);

    QString m_text;
    QString m_setId;
    QString m_from = QStringLiteral("en");
    QString m_to = QStringLiteral("fa");
    bool m_importing = false;
    bool m_generating = false;
    int m_progressDone = 0;
    int m_progressTotal = 0;
    WordImporter::AddBatch m_add;
};
