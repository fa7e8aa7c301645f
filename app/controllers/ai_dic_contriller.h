#pragma once

#include "models/ai_dic_model.h"
#include "navigation/controller.h"

#include <QString>
#include <QVariant>

#include <optional>

// The AI dictionary dialog's state: the search field, the language pair as
// catalogue codes, the request flag, and the reply or failure of the latest
// request. Every request starts clean; replies of earlier ones are dropped.
class APP_EXPORT AiDicContriller : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString wordField READ wordField WRITE setWordField NOTIFY wordFieldChanged)
    Q_PROPERTY(QString from READ from WRITE setFrom NOTIFY languagesChanged)
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY languagesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QVariant result READ resultValue NOTIFY resultChanged)
    Q_PROPERTY(QString error READ error NOTIFY resultChanged)
public:
    explicit AiDicContriller(QObject *parent = nullptr);

    QString wordField() const { return m_wordField; }
    void setWordField(const QString &word);
    QString from() const { return m_from; }
    void setFrom(const QString &code);
    QString to() const { return m_to; }
    void setTo(const QString &code);
    bool loading() const { return m_loading; }
    bool hasResult() const { return m_result.has_value(); }
    const std::optional<AiDicModel> &result() const { return m_result; }
    QVariant resultValue() const { return m_result ? QVariant::fromValue(*m_result) : QVariant(); }
    // The translated failure of the latest request; empty otherwise.
    QString error() const { return m_error; }

    // Asks the server about the field's text, from `from` to `to` (sent as
    // the languages' English names). The previous reply and failure are
    // cleared first; a failed request leaves no result, sets `error` and
    // shows an "Error" message bar.
    Q_INVOKABLE void searchWord();

signals:
    void wordFieldChanged();
    void languagesChanged();
    void loadingChanged();
    void resultChanged();
    // The latest request has completed either way (after `loading` was cleared).
    void searched();

private:
    void setLoading(bool loading);
    void answer(const ParseResult<AiDicModel> &reply);

    QString m_wordField;
    QString m_from = QStringLiteral("en");
    QString m_to = QStringLiteral("fa");
    bool m_loading = false;
    std::optional<AiDicModel> m_result;
    QString m_error;
    quint64 m_request = 0; // number of the latest request
};
