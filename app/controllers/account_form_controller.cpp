/*
 * Base class of the account forms. It keeps the field texts, validator errors and server errors,
 * and errors() shows the last two merged. submitForm validates, sets loading and calls the
 * subclass's submit. Editing a field clears the last message and the server errors, so an old
 * reply is not shown against new text.
 */
#include "controllers/account_form_controller.h"

#include "helpers/set_if_changed.h"

AccountFormController::AccountFormController(QObject *parent)
    : Controller(parent)
{}

QVariantMap AccountFormController::errors() const
{
    QVariantMap shown = m_validatorErrors;
    // Server errors are inserted last, so for the same field the server's text wins.
    for (auto it = m_serverErrors.constBegin(); it != m_serverErrors.constEnd(); ++it)
        shown.insert(it.key(), it.value());
    return shown;
}

void AccountFormController::setField(const QString &name, const QString &text)
{
    // The contains check lets a first empty text be stored, since value() of an absent name is
    // already empty.
    if (m_fields.value(name) == text && m_fields.contains(name))
        return;
    m_fields.insert(name, text);
    // Any real edit clears the whole reply, even when that field had no server error.
    clearReply();
}

void AccountFormController::togglePasswordVisibility(const QString &field)
{
    // An absent field reads as false, so the first toggle makes the field visible.
    m_visible.insert(field, !m_visible.value(field).toBool());
    emit visibilityChanged();
}

void AccountFormController::submitForm()
{
    // Validation runs even while loading, so errors are updated, but an invalid form is never
    // sent.
    if (!validate() || m_loading)
        return;
    setLoading(true);
    submit();
}

bool AccountFormController::validate()
{
    QVariantMap found;
    for (const auto &[name, validator] : validators()) {
        const QString error = validator(m_fields.value(name));
        if (!error.isEmpty())
            found.insert(name, error);
    }
    // errorsChanged is emitted only when the set of errors differs.
    if (found != m_validatorErrors) {
        m_validatorErrors = found;
        emit errorsChanged();
    }
    return found.isEmpty();
}

void AccountFormController::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &AccountFormController::loadingChanged);
}

void AccountFormController::setServerErrors(const FormModel &form)
{
    QVariantMap found;
    for (const QString &name : form.names()) {
        const auto field = form[name];
        // Only non-empty error strings are kept.
        if (field && field->error && !field->error->isEmpty())
            found.insert(name, *field->error);
    }
    if (found == m_serverErrors)
        return;
    m_serverErrors = found;
    emit errorsChanged();
}

void AccountFormController::setLastMessage(const QString &message)
{
    setIfChanged(m_lastMessage, message, this, &AccountFormController::lastMessageChanged);
}

void AccountFormController::clearReply()
{
    setLastMessage(QString());
    // An empty FormModel has no names, so this empties the server errors.
    setServerErrors(FormModel());
}
