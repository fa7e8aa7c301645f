// The app's settings file, vocaby.conf (an INI file read through QSettings into
// AppConfig), as a learner or a packager might write it. Each input is a file of
// a name not used for the last thousand inputs, so QSettings' cache of files
// (a few entries) never answers for an earlier one. The names come round again
// so that the environment holds a fixed set of texts: a new value for
// VOCABY_CONFIG each time is memory setenv keeps, which made libFuzzer look for
// a leak after every input (a whole-heap scan, about ten milliseconds each).
#include "config/app_config.h"
#include "support/CoreApp.h"
#include "support/ScratchDir.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vocaby::fuzz::startCoreApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static vocaby::fuzz::ScratchDir dir("conf");
    static unsigned count = 0;
    count = (count + 1) % 8;
    std::string path =
        dir.write("vocaby-" + std::to_string(count) + ".conf", std::string(reinterpret_cast<const char *>(data), size));
    qputenv("VOCABY_CONFIG", QByteArray::fromStdString(path));
    AppConfig &config = AppConfig::instance();
    config.reload();
    // Every address the app reads from the file (the client token may name a file
    // to read, which is the learner's own choice, so it is left out).
    config.serverBaseUrl();
    config.dictionaryUrl();
    config.imageSearchUrl();
    config.privacyUrl();
    config.serverIconUrl();
    config.pushUrl();
    QFile::remove(QString::fromStdString(path));
    return 0;
}
