#pragma once

#include "models/api/form_model.h"
#include "navigation/controller.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// Shared state of the account forms (login, registration, password reset and
// change): the field texts, the loading flag, the password eye buttons and
// the errors shown under the fields.
//
// Validator errors are set when the form is submitted; the server's field
// errors of the last reply are shown over them until the form changes.
class APP_EXPORT AccountFormController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccountFormController is a base class")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY visibilityChanged)
    Q_PROPERTY(QVariantMap visiblePasswords READ visiblePasswords NOTIFY visibilityChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(QString lastMessage READ lastMessage NOTIFY lastMessageChanged)
public:
    using Validator = QString (*)(const QString &);

    explicit AccountFormController(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool passwordVisible() const { return m_visible.value(QStringLiteral("password")).toBool(); }
    QVariantMap visiblePasswords() const { return m_visible; }
    // Field name -> translation key of the error shown under it.
    QVariantMap errors() const;
    QString lastMessage() const { return m_lastMessage; }

    Q_INVOKABLE QString field(const QString &name) const { return m_fields.value(name); }
    // A change of any field clears the server's field errors.
    Q_INVOKABLE void setField(const QString &name, const QString &text);
    Q_INVOKABLE void togglePasswordVisibility(const QString &field = QStringLiteral("password"));
    // Validates every field, then sends the form unless a request is running.
    Q_INVOKABLE void submitForm();

signals:
    void loadingChanged();
    void visibilityChanged();
    void errorsChanged();
    void lastMessageChanged();

protected:
    virtual QList<QPair<QString, Validator>> validators() const = 0;
    virtual void submit() = 0;

    void setLoading(bool loading);
    void setServerErrors(const FormModel &form);
    const QVariantMap &serverErrors() const { return m_serverErrors; }
    void setLastMessage(const QString &message);
    void clearReply();

private:
    bool validate();

    QMap<QString, QString> m_fields;
    QVariantMap m_visible;
    QVariantMap m_validatorErrors;
    QVariantMap m_serverErrors;
    QString m_lastMessage;
    bool m_loading = false;
};
