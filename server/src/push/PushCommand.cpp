/*
 * Implements the "push" command. It takes --email, --title, --body, --url and --image itself and
 * passes every other argument to the server's Options parser to find the database. It then applies
 * migrations and queues the notification for each of the user's devices through PushService. The
 * exit code is 0 when queued or for help, 1 for no device, an unknown account or any other
 * failure, and 2 for usage errors.
 */
#include "push/PushCommand.h"

#include "config/Options.h"
#include "repository/Database.h"
#include "repository/Migrations.h"
#include "services/PushService.h"
#include "services/ServiceError.h"

#include <iostream>

namespace vocaby {

std::string PushCommand::help()
{
    return "Usage: vocaby-server push --email ADDRESS --title TITLE --body TEXT [--url URL] [--image URL]\n"
           "                          [--data-dir DIR | --db URL]\n\n"
           "Sends a push message to every device of the user with that address, through the\n"
           "database of the server (a running server delivers it). --url is the address the\n"
           "message's \"Show\" button opens, --image the picture shown with it.\n";
}

int PushCommand::run(const std::vector<std::string> &args, const std::map<std::string, std::string> &env)
{
    PushService::Notification notification;
    std::string email;
    // Maps each flag to the string it fills, so "--title X" and "--title=X" set the same field. A
    // repeated flag keeps its last value.
    const std::map<std::string, std::string *> fields = {{"--email", &email},
                                                         {"--title", &notification.title},
                                                         {"--body", &notification.body},
                                                         {"--url", &notification.url},
                                                         {"--image", &notification.image}};
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << help();
            return 0;
        }
        std::string name = args[i], value;
        bool inlineValue = false;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        auto field = fields.find(name);
        if (field == fields.end()) {
            // Unknown arguments are passed on one by one. For "--db URL", both "--db" and the
            // following "URL" land in rest, in order.
            rest.push_back(args[i]); // storage options go to the server's parser
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                std::cerr << "vocaby-server push: " << name << " needs a value\n";
                return 2;
            }
            // The next argument is taken as the value even when it starts with "--".
            value = args[++i];
        }
        *field->second = value;
    }
    if (email.empty() || notification.title.empty() || notification.body.empty()) {
        std::cerr << "vocaby-server push: --email, --title and --body are required\n\n" << help();
        return 2;
    }
    Options options;
    if (auto error = Options::parse(rest, env, options)) {
        std::cerr << "vocaby-server push: " << *error << "\n";
        return 2;
    }
    try {
        auto db = Database::open(options.db, 2);
        // Migrations run first, so the command also works on a new or older database.
        Migrations::apply(*db);
        std::size_t devices = PushService(*db).sendToEmail(email, notification);
        if (devices == 0) {
            std::cerr << "vocaby-server push: " << email << " has no device that receives push messages yet\n";
            return 1;
        }
        std::cout << "queued for " << devices << (devices == 1 ? " device\n" : " devices\n");
        return 0;
    } catch (const ServiceError &e) {
        // The not-found key for the user becomes a readable sentence. Other service errors print
        // their message key.
        std::cerr << "vocaby-server push: "
                  << (e.messageKey() == "error.user.notFound" ? "no account has the address " + email : e.messageKey())
                  << "\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "vocaby-server push: " << e.what() << "\n";
        return 1;
    }
}

} // namespace vocaby
