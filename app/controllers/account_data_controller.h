#pragma once

#include "navigation/controller.h"

#include <QString>

// The drawer's "Export my data" and "Delete my account". The export is saved
// as a JSON file (see DataExportFile) and a bar says where; deleting asks the
// server with the password from the confirmation dialog and, once the account
// is gone, ends the local session and returns to the welcome screen. Every
// failure is shown in a translated bar.
class APP_EXPORT AccountDataController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit AccountDataController(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    // Whether deleting asks for a password: not for an account that signs in
    // with Google or Apple only, which the server confirms by its address.
    Q_INVOKABLE bool needsPassword() const;

    Q_INVOKABLE void exportData();
    // The path as the bar shows it, left to right in a right-to-left sentence too.
    static QString isolated(const QString &path);
    Q_INVOKABLE void deleteAccount(const QString &password);

signals:
    void busyChanged();
    // The export was written to path.
    void exported(const QString &path);
    // The server refused the deletion (the dialog stays open).
    void deleteRefused();
    // The account is gone and the local session has ended.
    void accountDeleted();

private:
    void setBusy(bool busy);
    bool m_busy = false;
};
