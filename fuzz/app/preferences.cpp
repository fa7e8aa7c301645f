// The learner's preferences file (PreferencesStore: one JSON object of texts and
// booleans). Whatever the file holds, the store starts (a broken file is moved
// aside), takes a new value, and a second store reading the file it wrote finds
// the same values (texts that are not whole Unicode, such as a lone surrogate
// written as "\ud800", cannot be written back as they were and are left out of
// that comparison).
#include "services/preferences_store.h"
#include "support/CoreApp.h"
#include "support/ScratchDir.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

bool wholeUnicode(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!it.key().isValidUtf16() || !it->toString().isValidUtf16())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vocaby::fuzz::startCoreApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static vocaby::fuzz::ScratchDir dir("preferences");
    const QString path =
        QString::fromStdString(dir.write("preferences.json", std::string(reinterpret_cast<const char *>(data), size)));
    PreferencesStore store(path);
    store.load();
    if (!store.setValue(QStringLiteral("fuzz"), QStringLiteral("value"))) {
        std::fprintf(stderr, "the store could not take a value\n");
        std::abort();
    }
    const QVariantMap written = store.load();
    const QVariantMap read = PreferencesStore(path).load();
    if (wholeUnicode(written) && read != written) {
        std::fprintf(stderr, "the file read back differs: %lld values written, %lld read\n",
                     static_cast<long long>(written.size()), static_cast<long long>(read.size()));
        std::abort();
    }
    QFile::remove(path + QStringLiteral(".broken"));
    return 0;
}
