#include "build_info.h"
#include "app/Cli.h"

#include "app/ServerApp.h"
#include "backup/BackupCommand.h"
#include "config/Options.h"
#include "push/PushCommand.h"
#include "util/Log.h"

#include <pthread.h>
#include <signal.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <thread>

namespace vocaby {
namespace {

struct Command
{
    const char *name;
    const char *summary;
    std::function<int(const std::vector<std::string> &)> run;
};

const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
        {"serve", "run the server (the default command)", Cli::serve},
        {"push", "send a push message to a user's devices (push --help)", Cli::push},
        {"backup", "copy a running SQLite server's data: backup --to FILE [--data-dir DIR]",
         [](const std::vector<std::string> &args) { return BackupCommand::backup(args, Options::environment()); }},
        {"restore", "put a backup into an empty data folder: restore --from FILE --data-dir DIR",
         [](const std::vector<std::string> &args) { return BackupCommand::restore(args, Options::environment()); }},
    };
    return all;
}

} // namespace

int Cli::main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string &a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << Options::help() << "\nCommands:\n";
            for (const Command &c : commands())
                std::cout << "  " << c.name << "  " << c.summary << "\n";
            return 0;
        }
        if (a == "--version") {
            std::cout << "vocaby-server " << VOCABY_SERVER_VERSION << " (build " << VOCABY_SERVER_BUILD << ")\n";
            return 0;
        }
    }
    std::string name = "serve";
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        name = args[0];
        args.erase(args.begin());
    }
    for (const Command &c : commands())
        if (name == c.name)
            return c.run(args);
    std::cerr << "vocaby-server: unknown command " << name << " (see --help)\n";
    return 2;
}

int Cli::serve(const std::vector<std::string> &args)
{
    Options options;
    if (auto error = Options::parse(args, Options::environment(), options)) {
        std::cerr << "vocaby-server: " << *error << "\n";
        return 2;
    }
    // SIGINT and SIGTERM are taken by one thread that stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
#ifdef __GLIBC__
    // glibc spreads the request threads over up to eight arenas per core and keeps each arena's
    // peak, so with dozens of threads the resident memory goes on rising for many minutes after
    // the heap in use has stopped growing. One arena per core (at least two) keeps it flat.
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
#endif

    ServerApp app(options);
    try {
        app.start();
    } catch (const std::exception &e) {
        Log::error("vocaby", std::string("cannot start: ") + e.what());
        return 1;
    }
    std::thread signalWaiter([&app, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        Log::info("vocaby", "stopping on signal " + std::to_string(received));
        app.stop();
    });
    std::printf("listening on %s\n", app.apiUrl().c_str());
    std::fflush(stdout);
    bool ok = app.run();
    pthread_kill(signalWaiter.native_handle(), SIGTERM); // wakes the waiter if the server ended by itself
    signalWaiter.join();
    Log::info("vocaby", "stopped");
    return ok ? 0 : 1;
}

int Cli::push(const std::vector<std::string> &args)
{
    return PushCommand::run(args, Options::environment());
}

} // namespace vocaby
