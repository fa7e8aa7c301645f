#include "controllers/sets_controller.h"

#include "api/folders.h"
#include "api/review_api.h"
#include "api/sets.h"
#include "config/app_config.h"
#include "controllers/auth_controller.h"
#include "core/languages.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"

#include <QPointer>

#include <memory>

SetsController::SetsController(QObject *parent)
    : SafeController(parent)
    , m_sort(QStringLiteral("sort_by_sets"), QStringLiteral("sort_by_revers_sets"))
{
    // Inside a folder the title is the folder's.
    connect(&m_folders, &QAbstractItemModel::modelReset, this, &SetsController::titleChanged);
    connect(&m_folders, &QAbstractItemModel::dataChanged, this, &SetsController::titleChanged);
    connect(&m_folders, &RecordListModel::countChanged, this, &SetsController::titleChanged);
    connect(this, &SetsController::currentFolderIdChanged, this, &SetsController::titleChanged);
    // Outside a folder the title is the app's name in the interface language.
    connect(&AppTranslations::instance(), &AppTranslations::languageChanged, this, &SetsController::titleChanged);
}

void SetsController::onInit()
{
    fetchAllSets();
}

QString SetsController::defaultFolderImage() const
{
    return AppConfig::instance().serverIconUrl();
}

void SetsController::setSetsLoading(bool loading)
{
    setIfChanged(m_setsLoading, loading, this, &SetsController::setsLoadingChanged);
}

void SetsController::setFoldersLoading(bool loading)
{
    setIfChanged(m_foldersLoading, loading, this, &SetsController::foldersLoadingChanged);
}

void SetsController::showSets(QList<SetModel> sets)
{
    m_sort.sortTo(sets, m_sort.key(), false); // stores the choice, as every load does
    m_sets.assign(sets);
}

void SetsController::fetchAllSets()
{
    if (m_sets.isEmpty())
        setSetsLoading(true);
    const QString folderId = parameter(QStringLiteral("folderId"));
    if (folderId != m_currentFolderId) {
        m_currentFolderId = folderId;
        emit currentFolderIdChanged();
    }
    fetchAllFolders();
    fetchDue();
    auto done = [this](const ParseResult<Sets::List> &result) {
        if (result.ok())
            showSets(result.value().data);
        else
            FailureBar::show(result.fault(), QStringLiteral("sets were not loaded"));
        setSetsLoading(false);
    };
    if (!m_currentFolderId.isEmpty())
        Folders::getSetsByFolderId(m_currentFolderId, this, done);
    else
        Sets::getAllSets({{QStringLiteral("email"), AuthController::userEmail()}}, this, done);
}

void SetsController::sortTo(const QString &key, bool flip)
{
    m_sort.sortTo(m_sets.records(), key, flip);
    m_sets.refresh();
    emit sortChanged();
}

void SetsController::submitSet(const SetModel &set, std::function<void(bool)> done)
{
    const bool stored = !set.id.isEmpty();
    auto finished = [this, stored, done = std::move(done)](const ApiResult &result) {
        if (result.ok()) {
            emit setSubmitted();
            fetchAllSets();
        } else {
            FailureBar::show(result.fault(), QStringLiteral("the set was not saved"));
            // The list shows the change already; read back what is stored.
            if (stored)
                fetchAllSets();
        }
        if (done)
            done(result.ok());
    };
    if (!set.id.isEmpty())
        Sets::updateSet(set, this, finished);
    else
        Sets::addSet(set.title, set.description, AuthController::userEmail(), set.from.code, set.to.code,
                     m_currentFolderId, this, finished);
}

void SetsController::confirmSet(const QString &id, const QString &title, const QString &description,
                                const QString &from, const QString &to)
{
    const LanguageModel fromLanguage = LanguageCore::findFromCode(from);
    const LanguageModel toLanguage = LanguageCore::findFromCode(to);
    if (id.isEmpty()) {
        submitSet(SetModel::create(title, description, AuthController::userEmail(), fromLanguage, toLanguage));
        return;
    }
    const int index = indexOfSet(id);
    if (index < 0)
        return;
    SetModel set = m_sets.get(index);
    set.title = title;
    set.description = description;
    set.to = toLanguage;
    set.from = fromLanguage;
    m_sets.replace(index, set);
    submitSet(set);
}

void SetsController::deleteSet(const QString &id)
{
    QPointer<SetsController> self(this);
    SnackOptions options;
    options.onPress = [self, id] {
        if (!self)
            return;
        emit self->deleteConfirmed();
        Sets::deleteSet(id, self, [self](const ApiResult &result) {
            if (!result.ok()) {
                FailureBar::show(result.fault(), QStringLiteral("the set was not deleted"));
                return;
            }
            self->fetchAllSets();
            emit self->setDeleted();
            SnackbarHelper::closeAll();
        });
    };
    SnackbarHelper::showSnack(::tr(QStringLiteral("Are you sure to delete this set?")), ::tr(QStringLiteral("Delete")),
                              options);
}

void SetsController::setPublic(const QString &id)
{
    const int index = indexOfSet(id);
    if (index < 0)
        return;
    SetModel set = m_sets.get(index);
    set.isPublic = !set.isPublic;
    m_sets.replace(index, set);
    Sets::updateSet(set, this, [this](const ApiResult &result) {
        if (!result.ok())
            FailureBar::show(result.fault(), QStringLiteral("the set was not published"));
        fetchAllSets();
    });
}

void SetsController::openSet(const QString &id)
{
    const int index = indexOfSet(id);
    if (index < 0)
        return;
    const SetModel &set = m_sets.records().at(index);
    Navigator::instance()->push(
        QStringLiteral("/words/?setId=%1&from=%2&to=%3").arg(set.id, set.from.code, set.to.code));
}

void SetsController::fetchDue()
{
    ReviewApi::due(this, [this](const ParseResult<ReviewDueModel> &result) {
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the review counts were not loaded"));
            return;
        }
        m_due = result.value();
        emit dueChanged();
    });
}

QVariantMap SetsController::dueBySet() const
{
    QVariantMap counts;
    if (m_due) {
        for (auto it = m_due->sets.cbegin(); it != m_due->sets.cend(); ++it)
            counts.insert(it.key(), int(it->total()));
    }
    return counts;
}

void SetsController::reviewSet(const QString &id)
{
    const int index = indexOfSet(id);
    if (index < 0)
        return;
    const SetModel &set = m_sets.records().at(index);
    Navigator::instance()->push(
        QStringLiteral("/review/?setId=%1&from=%2&to=%3").arg(set.id, set.from.code, set.to.code));
}

void SetsController::reviewAll()
{
    Navigator::instance()->push(QStringLiteral("/review"));
}

void SetsController::fetchAllFolders()
{
    setFoldersLoading(true);
    Folders::getAllFolders({{QStringLiteral("email"), AuthController::userEmail()}}, this,
                           [this](const ParseResult<QList<FolderModel>> &result) {
                               setFoldersLoading(false);
                               if (!result.ok()) {
                                   FailureBar::show(result.fault(), QStringLiteral("folders were not loaded"));
                                   return;
                               }
                               m_folders.assign(result.value());
                           });
}

void SetsController::loadFolder(const QString &folderId)
{
    Navigator::instance()->push(QStringLiteral("/sets?folderId=") + folderId);
}

void SetsController::leaveFolder()
{
    m_currentFolderId.clear();
    emit currentFolderIdChanged();
    Navigator::instance()->replaceAll(QStringLiteral("/sets"));
}

QString SetsController::getTitle(const QString &folderId) const
{
    for (const FolderModel &folder : folders()) {
        if (!folderId.isEmpty() && folder.id == folderId)
            return folder.title;
    }
    return ::tr(QStringLiteral("app.title"));
}

void SetsController::saveFolder(const QString &folderId, const QString &title, const QString &image)
{
    auto done = [this](const ApiResult &result) {
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the folder was not saved"));
            return;
        }
        fetchAllFolders();
        emit folderSaved();
    };
    if (folderId.isEmpty()) {
        Folders::addNewFolder(title, image, AuthController::userEmail(), this, done);
        return;
    }
    QStringList sets;
    if (const int row = m_folders.indexOf(&FolderModel::id, folderId); row >= 0)
        sets = folders().at(row).sets;
    Folders::editFolder(folderId, title, image, AuthController::userEmail(), sets, this, done);
}

void SetsController::deleteFolder(const QString &folderId)
{
    QPointer<SetsController> self(this);
    SnackOptions options;
    options.onPress = [self, folderId] {
        if (self)
            Folders::deleteFolder(folderId, self, [self](const ApiResult &result) {
                if (!result.ok())
                    FailureBar::show(result.fault(), QStringLiteral("the folder was not deleted"));
                else
                    self->fetchAllFolders();
            });
    };
    SnackbarHelper::showSnack(::tr(QStringLiteral("Are you sure to delete this Folder?")),
                              ::tr(QStringLiteral("Delete")), options);
}

void SetsController::saveSetFolders(const QString &setId, const QStringList &selectedFolderIds)
{
    QList<FolderModel> selected;
    QList<FolderModel> rest;
    for (const FolderModel &folder : folders())
        (selectedFolderIds.contains(folder.id) ? selected : rest).append(folder);
    setFolders(setId, selected, rest);
}

void SetsController::setFolders(const QString &setId, const QList<FolderModel> &selected,
                                const QList<FolderModel> &rest, std::function<void(bool)> done)
{
    struct Step
    {
        QString folderId;
        bool add;
    };
    auto steps = std::make_shared<QList<Step>>();
    for (const FolderModel &folder : selected)
        steps->append({folder.id, true});
    for (const FolderModel &folder : rest)
        steps->append({folder.id, false});

    auto next = std::make_shared<std::function<void(int)>>();
    *next = [this, steps, setId, done, weakNext = std::weak_ptr(next)](int index) {
        if (index == steps->size()) {
            fetchAllSets();
            if (done)
                done(true);
            return;
        }
        const Step &step = steps->at(index);
        auto after = [this, done, index, step, next = weakNext.lock()](const ApiResult &result) {
            if (!result.ok()) {
                FailureBar::show(result.fault(),
                                 QStringLiteral("folder %1 of the set was not changed").arg(step.folderId));
                fetchAllSets();
                if (done)
                    done(false);
                return;
            }
            (*next)(index + 1);
        };
        if (step.add)
            Folders::addSetToFolder(step.folderId, setId, this, after);
        else
            Folders::removeSetFromFolder(step.folderId, setId, this, after);
    };
    (*next)(0);
}

QString SetsController::userName() const
{
    const auto user = AuthController::_readUser();
    const QString name = user ? user->value(QStringLiteral("name")) : QString();
    return name.isEmpty() ? ::tr(QStringLiteral("Unkown")) : name;
}

QString SetsController::userEmail() const
{
    return AuthController::userEmail();
}

QString SetsController::userPhoto() const
{
    return AuthController::photoUrl();
}

void SetsController::confirmLogout()
{
    SnackOptions options;
    options.backgroundColor = QColor(0, 0, 0, qRound(255 * 0.38));
    options.color = QColor(Qt::white);
    options.buttonText = ::tr(QStringLiteral("Logout"));
    options.buttonColor = QColor(Qt::white);
    options.onPress = [] {
        AuthController::logout([] { Navigator::instance()->replaceAll(QStringLiteral("/splash")); });
    };
    SnackbarHelper::showSnack(::tr(QStringLiteral("Are you sure you want to logout?")), ::tr(QStringLiteral("Logout!")),
                              options);
}
