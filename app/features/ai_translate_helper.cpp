/*
 * Asks the server's AI dictionary to translate a word or a meaning between two languages that
 * arrive as codes and are turned into language names. meaningOf and wordOf share the private
 * translate with the direction swapped, and the QML verbs wrap a JS function into the same Done
 * callback. The reply either reaches done with the translation or shows a failure bar or an error
 * snackbar, and in those cases done is not called.
 */
#include "features/ai_translate_helper.h"

#include "api/ai_dic_api.h"
#include "core/languages.h"
#include "core/session.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"

#include <QJSEngine>

AiTranslateHelper::AiTranslateHelper(QObject *parent)
    : QObject(parent)
{}

AiTranslateHelper *AiTranslateHelper::instance()
{
    // A function-local static that is created on first use and never deleted, so QML and C++
    // callers share one object.
    static AiTranslateHelper *helper = new AiTranslateHelper();
    return helper;
}

AiTranslateHelper *AiTranslateHelper::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine must not take ownership of the singleton and delete it, because C++ callers
    // keep using instance().
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

static QString sourceName(const QString &code)
{
    // The source side passes "en" and the target side passes "fa" to the lookup as fallback codes.
    return LanguageCore::findFromCode(code, QStringLiteral("en")).name;
}

static QString targetName(const QString &code)
{
    return LanguageCore::findFromCode(code, QStringLiteral("fa")).name;
}

void AiTranslateHelper::meaningOf(const QString &word, const QString &from, const QString &to, QObject *context,
                                  Done done)
{
    translate(word, sourceName(from), targetName(to), context, std::move(done));
}

void AiTranslateHelper::wordOf(const QString &meaning, const QString &from, const QString &to, QObject *context,
                               Done done)
{
    // The sides are swapped: the meaning is in the target language, so it is translated from
    // targetName(to) into sourceName(from).
    translate(meaning, targetName(to), sourceName(from), context, std::move(done));
}

void AiTranslateHelper::translate(const QString &text, const QString &fromName, const QString &toName, QObject *context,
                                  Done done)
{
    // An empty text sends no request, and done is never called.
    if (text.isEmpty())
        return;
    AiDicApi::dic(Session::email(), fromName, toName, text, context,
                  [done = std::move(done)](const ParseResult<AiDicModel> &reply) {
                      if (!reply.ok()) {
                          FailureBar::show(reply.fault(), QStringLiteral("no translation"));
                          return;
                      }
                      // A reply that parsed can still report failure, and only a successful one
                      // hands the meaning to done.
                      if (reply.value().success) {
                          done(reply.value().meaning);
                          return;
                      }
                      // The server answers with message keys ("error.ai.not_found"); a learner
                      // reads their translation, and a plain text stays as it is.
                      SnackbarHelper::showError(::tr(reply.value().message));
                  });
}

static AiTranslateHelper::Done callback(const QJSValue &done)
{
    // A JS value that is not callable, such as null or undefined, makes the callback do nothing.
    return [done](const QString &translation) {
        // QJSValue::call is not const, so a copy is made inside the lambda, whose captures are
        // const.
        QJSValue function = done;
        if (function.isCallable())
            function.call({QJSValue(translation)});
    };
}

void AiTranslateHelper::meaning(const QString &word, const QString &from, const QString &to, QObject *context,
                                const QJSValue &done)
{
    meaningOf(word, from, to, context, callback(done));
}

void AiTranslateHelper::word(const QString &meaning, const QString &from, const QString &to, QObject *context,
                             const QJSValue &done)
{
    wordOf(meaning, from, to, context, callback(done));
}
