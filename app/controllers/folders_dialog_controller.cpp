/*
 * Holds the ticked folder ids: reset replaces them all, toggle flips one id, and each emits
 * selectedChanged.
 */
#include "controllers/folders_dialog_controller.h"

void FoldersDialogController::reset(const QStringList &folderIds)
{
    m_selected = folderIds;
    emit selectedChanged();
}

void FoldersDialogController::toggle(const QString &folderId)
{
    if (!m_selected.removeOne(folderId))
        m_selected.append(folderId);
    emit selectedChanged();
}
