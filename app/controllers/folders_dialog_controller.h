#pragma once

#include "navigation/controller.h"

#include <QStringList>

// The selection of the folder picker of a set: the identifiers of the
// folders that are ticked.
class APP_EXPORT FoldersDialogController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList selected READ selected NOTIFY selectedChanged)
public:
    using Controller::Controller;

    QStringList selected() const { return m_selected; }
    Q_INVOKABLE void reset(const QStringList &folderIds);
    Q_INVOKABLE void toggle(const QString &folderId);

signals:
    void selectedChanged();

private:
    QStringList m_selected;
};
