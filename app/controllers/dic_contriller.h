#pragma once

#include "models/dic_model.h"
#include "models/record_list.h"
#include "navigation/controller.h"

#include <QList>
#include <QString>

// The dictionary dialog's state: the search field, the lookup flag and the
// entries of the latest lookup. Every lookup starts clean; answers to
// earlier ones are dropped.
class APP_EXPORT DicContriller : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString wordField READ wordField WRITE setWordField NOTIFY wordFieldChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Rows of dicModel, one per entry; each lookup replaces them all.
    Q_PROPERTY(RecordListModel *results READ resultList CONSTANT)
    // The translated reason the latest lookup failed; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit DicContriller(QObject *parent = nullptr);

    QString wordField() const { return m_wordField; }
    void setWordField(const QString &word);
    bool loading() const { return m_loading; }
    const QList<DicModel> &results() const { return m_results.records(); }
    RecordList<DicModel> *resultList() { return &m_results; }
    QString error() const { return m_error; }

    // Clears the results and looks the field's text up (even when empty).
    Q_INVOKABLE void searchWord();
    // Plays a pronunciation's recording through the audio player service; a
    // recording that cannot be played is passed over without a message.
    Q_INVOKABLE void playAudio(const QString &address);

signals:
    void wordFieldChanged();
    void loadingChanged();
    void errorChanged();
    // The latest lookup has completed (after `loading` was cleared).
    void searched();

private:
    void setLoading(bool loading);

    QString m_wordField;
    bool m_loading = false;
    RecordList<DicModel> m_results;
    QString m_error;
    quint64 m_lookup = 0; // number of the latest lookup
};
