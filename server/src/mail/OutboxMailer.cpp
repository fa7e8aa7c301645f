/*
 * Writes each message as its own .eml file in the outbox folder. The text goes to a ".tmp" file
 * that is created exclusively with mode 0600, synced, and then renamed, so the folder only ever
 * shows finished files under their final name. send logs any failure and returns, while write
 * throws it and returns the path.
 */
#include "mail/OutboxMailer.h"

#include "util/Clock.h"
#include "util/Files.h"
#include "util/Log.h"
#include "util/ObjectId.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace vocaby {

OutboxMailer::OutboxMailer(std::string directory)
    : directory_(std::move(directory))
{
    // The folder is made when the mailer is built, before any message is written.
    Files::createPrivateDirectory(directory_);
}

void OutboxMailer::send(const MailMessage &message)
{
    try {
        write(message);
    } catch (const std::exception &e) {
        Log::error("vocaby.mail", std::string("could not write to the outbox: ") + e.what());
    }
}

std::string OutboxMailer::write(const MailMessage &message)
{
    std::int64_t now = Clock::nowSeconds();
    std::string id = ObjectId::generate();
    std::string eml = message.toEml(id + "@vocaby", now);
    // The name starts with the current milliseconds, so files sort by time. The generated id keeps
    // two mails from the same millisecond apart.
    std::string finalPath = directory_ + "/" + std::to_string(Clock::nowMillis()) + "-" + id + ".eml";
    std::string tempPath = finalPath + ".tmp";
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + tempPath);
    std::size_t written = 0;
    // write may take only part of the buffer, so this loops until all is written. On a failed
    // write, the half-written temp file is removed before throwing.
    while (written < eml.size()) {
        ssize_t n = ::write(fd, eml.data() + written, eml.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tempPath.c_str());
            throw std::runtime_error("cannot write " + tempPath);
        }
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (std::rename(tempPath.c_str(), finalPath.c_str()) != 0)
        throw std::runtime_error("cannot rename mail");
    Log::info("vocaby.mail", "mail written to the outbox: " + finalPath);
    return finalPath;
}

} // namespace vocaby
