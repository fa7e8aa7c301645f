#pragma once

#include "controllers/safe_controller.h"
#include "controllers/set_sort.h"
#include "models/folder_model.h"
#include "models/record_list.h"
#include "models/review_due_model.h"
#include "models/set_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The sets screen (home) and its folders: the user's sets, or those of the
// folder named by the route parameter "folderId", sorted by the stored
// choice; the folder strip; the set, folder and folder-picker dialogs'
// actions. Failed loads keep what is shown; failed saves show nothing.
class APP_EXPORT SetsController : public SafeController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool setsLoading READ setsLoading NOTIFY setsLoadingChanged)
    Q_PROPERTY(bool foldersLoading READ foldersLoading NOTIFY foldersLoadingChanged)
    // Rows of setModel (the id as "setId") and of folderModel ("folderId").
    Q_PROPERTY(RecordListModel *sets READ setList CONSTANT)
    Q_PROPERTY(RecordListModel *folders READ folderList CONSTANT)
    Q_PROPERTY(QString currentFolderId READ currentFolderId NOTIFY currentFolderIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString sortBy READ sortBy NOTIFY sortChanged)
    Q_PROPERTY(bool reverse READ reverse NOTIFY sortChanged)
    Q_PROPERTY(QString defaultFolderImage READ defaultFolderImage CONSTANT)
    // Words to review today over all sets (due and new); -1 until known.
    Q_PROPERTY(int dueToday READ dueToday NOTIFY dueChanged)
    // The same per set: set id -> count, for the sets with something to review.
    Q_PROPERTY(QVariantMap dueBySet READ dueBySet NOTIFY dueChanged)
public:
    explicit SetsController(QObject *parent = nullptr);

    void onInit() override;

    bool setsLoading() const { return m_setsLoading; }
    bool foldersLoading() const { return m_foldersLoading; }
    const QList<SetModel> &sets() const { return m_sets.records(); }
    const QList<FolderModel> &folders() const { return m_folders.records(); }
    RecordList<SetModel> *setList() { return &m_sets; }
    RecordList<FolderModel> *folderList() { return &m_folders; }
    QString currentFolderId() const { return m_currentFolderId; }
    QString title() const { return getTitle(m_currentFolderId); }
    QString sortBy() const { return m_sort.key(); }
    bool reverse() const { return m_sort.reverse(); }
    QString defaultFolderImage() const;
    int dueToday() const { return m_due ? int(m_due->all.total()) : -1; }
    QVariantMap dueBySet() const;

    // Sets.
    Q_INVOKABLE void fetchAllSets();
    Q_INVOKABLE void sortTo(const QString &key, bool flip = true);
    // Stores a set: update when it has an id, else add (in the open folder).
    // setSubmitted follows a success; a failure shows nothing.
    void submitSet(const SetModel &set, std::function<void(bool ok)> done = {});
    // The set dialog's confirm: a new set (empty id) or the listed set
    // changed in place, then submitSet.
    Q_INVOKABLE void confirmSet(const QString &id, const QString &title, const QString &description,
                                const QString &from, const QString &to);
    // Asks, then deletes; deleteConfirmed when the user agreed, setDeleted
    // once the server answered.
    Q_INVOKABLE void deleteSet(const QString &id);
    Q_INVOKABLE void setPublic(const QString &id);
    Q_INVOKABLE void openSet(const QString &id);

    // Spaced review: today's counts (after every load of the sets), and the
    // flashcard screen over the words to review of one set or of all sets.
    Q_INVOKABLE void fetchDue();
    Q_INVOKABLE void reviewSet(const QString &id);
    Q_INVOKABLE void reviewAll();

    // Folders.
    Q_INVOKABLE void fetchAllFolders();
    Q_INVOKABLE void loadFolder(const QString &folderId);
    Q_INVOKABLE void leaveFolder();
    Q_INVOKABLE QString getTitle(const QString &folderId) const;
    // The folder dialog's save: add when folderId is empty, else edit
    // (keeping the folder's sets). folderSaved follows a success; a failure
    // is logged.
    Q_INVOKABLE void saveFolder(const QString &folderId, const QString &title, const QString &image);
    Q_INVOKABLE void deleteFolder(const QString &folderId);
    // The folder picker's save: the set is added to every selected folder,
    // then removed from every other one, one request after the other; the
    // first failure ends it. Then the sets are reloaded.
    Q_INVOKABLE void saveSetFolders(const QString &setId, const QStringList &selectedFolderIds);
    void setFolders(const QString &setId, const QList<FolderModel> &selected, const QList<FolderModel> &rest,
                    std::function<void(bool ok)> done = {});

    // The drawer.
    Q_INVOKABLE QString userName() const;
    Q_INVOKABLE QString userEmail() const;
    Q_INVOKABLE QString userPhoto() const;
    Q_INVOKABLE void confirmLogout();

signals:
    void setsLoadingChanged();
    void foldersLoadingChanged();
    void currentFolderIdChanged();
    void titleChanged();
    void sortChanged();
    void setSubmitted();
    void deleteConfirmed();
    void setDeleted();
    void folderSaved();
    void dueChanged();

private:
    void setSetsLoading(bool loading);
    void setFoldersLoading(bool loading);
    int indexOfSet(const QString &id) const { return m_sets.indexOf(&SetModel::id, id); }
    // Sorts the loaded sets by the stored choice (storing it) and shows them, row by row.
    void showSets(QList<SetModel> sets);

    bool m_setsLoading = false;
    bool m_foldersLoading = false;
    RecordList<SetModel> m_sets{QByteArrayLiteral("setId")};
    RecordList<FolderModel> m_folders{QByteArrayLiteral("folderId")};
    QString m_currentFolderId;
    std::optional<ReviewDueModel> m_due;
    SetSort m_sort;
};
