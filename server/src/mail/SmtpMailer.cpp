#include "mail/SmtpMailer.h"

#include "util/Clock.h"
#include "util/HostName.h"
#include "util/Log.h"
#include "util/ObjectId.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace vocaby {

SmtpMailer::Endpoint SmtpMailer::Endpoint::parse(const std::string &url)
{
    Endpoint e;
    std::string rest;
    if (url.rfind("smtps://", 0) == 0) {
        e.implicitTls = true;
        e.port = 465;
        rest = url.substr(8);
    } else if (url.rfind("smtp://", 0) == 0) {
        rest = url.substr(7);
    } else {
        throw std::invalid_argument("the SMTP address must start with smtp:// or smtps://");
    }
    // Anything after the authority, such as a path, is ignored.
    auto slash = rest.find('/');
    if (slash != std::string::npos)
        rest.erase(slash);
    auto at = rest.rfind('@');
    if (at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        auto colon = credentials.find(':');
        e.user = credentials.substr(0, colon);
        if (colon != std::string::npos)
            e.password = credentials.substr(colon + 1);
    }
    // host, host:port, [IPv6] or [IPv6]:port
    std::optional<std::string> port;
    // A bracket must be closed and followed by nothing or by ":port". For example, "[::1]:2525"
    // gives host "::1" and port text "2525".
    if (!rest.empty() && rest[0] == '[') {
        auto close = rest.find(']');
        if (close == std::string::npos || (close + 1 < rest.size() && rest[close + 1] != ':'))
            throw std::invalid_argument("the SMTP address needs [IPv6] or [IPv6]:port");
        if (close + 1 < rest.size())
            port = rest.substr(close + 2);
        e.host = rest.substr(1, close - 1);
    } else {
        auto colon = rest.rfind(':');
        if (colon != std::string::npos)
            port = rest.substr(colon + 1);
        e.host = rest.substr(0, colon);
    }
    if (port) {
        // The port text must be 1 to 5 digits before stoi sees it, so signs and overflow never
        // reach it. Anything else becomes 0 and fails the range check, as do "host:" and "70000".
        bool digits = !port->empty() && port->size() <= 5 && port->find_first_not_of("0123456789") == std::string::npos;
        e.port = digits ? std::stoi(*port) : 0;
        if (e.port < 1 || e.port > 65535)
            throw std::invalid_argument("the SMTP port must be a number from 1 to 65535");
    }
    if (e.host.empty())
        throw std::invalid_argument("the SMTP address has no host");
    return e;
}

// worker_ is the last member, so the thread starts only after the endpoint, fallback, mutex and
// queue exist.
SmtpMailer::SmtpMailer(Endpoint endpoint, std::unique_ptr<OutboxMailer> fallback)
    : endpoint_(std::move(endpoint))
    , fallback_(std::move(fallback))
    , worker_([this] { run(); })
{}

SmtpMailer::~SmtpMailer()
{
    {
        // stopping_ is set under the lock so the worker's wait predicate cannot miss it. join then
        // waits for any queued mail to be tried.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void SmtpMailer::send(const MailMessage &message)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
    }
    cv_.notify_one();
}

void SmtpMailer::run()
{
    for (;;) {
        MailMessage message;
        {
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wakeups. After a stop request, the worker
            // still takes messages until the queue is empty.
            cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return; // stopping with nothing left
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        // Delivery runs outside the lock, so send never waits on a slow SMTP server.
        try {
            deliver(message);
            Log::info("vocaby.mail", "mail delivered over SMTP");
        } catch (const std::exception &e) {
            Log::error("vocaby.mail", std::string("SMTP delivery failed, kept in the outbox: ") + e.what());
            fallback_->send(message);
        }
    }
}

namespace {

// "Name <a@b>" gives "a@b". Text without a "<" before a ">" is used whole.
std::string addressOf(const std::string &mailbox)
{
    auto lt = mailbox.find('<');
    auto gt = mailbox.find('>');
    if (lt != std::string::npos && gt != std::string::npos && gt > lt)
        return mailbox.substr(lt + 1, gt - lt - 1);
    return mailbox;
}

// Feeds the message to libcurl, which stuffs leading dots and ends the DATA part itself.
struct Upload
{
    std::string data;
    std::size_t offset = 0;
};

// libcurl calls this for each chunk it uploads. It copies at most size*count bytes from the
// current offset, and returning 0 once everything is copied ends the upload.
std::size_t readUpload(char *buffer, std::size_t size, std::size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.data() + upload->offset, n);
    upload->offset += n;
    return n;
}

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Recipients = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

} // namespace

std::string SmtpMailer::Endpoint::url() const
{
    // Only an IPv6 literal contains ":". parse removed its brackets, so they are put back here.
    bool ipv6 = host.find(':') != std::string::npos;
    // The path names the domain libcurl greets the server with (EHLO vocaby).
    return (implicitTls ? "smtps://" : "smtp://") + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port)
        + "/vocaby";
}

void SmtpMailer::deliver(const MailMessage &message)
{
    // Global libcurl setup runs once per process, on the first delivery.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Curl curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw std::runtime_error("libcurl could not start a transfer");
    // Each attempt gets a fresh Message-ID and Date.
    Upload upload{message.toEml(ObjectId::generate() + "@vocaby", Clock::nowSeconds())};
    std::string from = "<" + addressOf(message.from) + ">";
    Recipients to(curl_slist_append(nullptr, ("<" + addressOf(message.to) + ">").c_str()), curl_slist_free_all);
    std::string url = endpoint_.url();
    // If libcurl leaves the buffer empty, the thrown message falls back to curl_easy_strerror.
    char error[CURL_ERROR_SIZE] = "";
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // STARTTLS whenever the server offers it; credentials never travel in the clear, except
    // to a server on this machine.
    bool credentials = !endpoint_.user.empty();
    // CURLUSESSL_ALL fails the transfer when TLS cannot be set up. CURLUSESSL_TRY sends in plain
    // text if the server offers no STARTTLS, which is allowed only without credentials or towards
    // a loopback host.
    bool mustEncrypt = credentials && !HostName::isLoopback(endpoint_.host);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(mustEncrypt ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (credentials) {
        curl_easy_setopt(c, CURLOPT_USERNAME, endpoint_.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, endpoint_.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, to.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // The size is given in advance, together with readUpload, so libcurl knows when the message
    // ends.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK)
        throw std::runtime_error(std::string("SMTP delivery failed: ") + (*error ? error : curl_easy_strerror(result)));
}

// An empty URL means outbox only. A malformed URL makes parse throw invalid_argument after the
// outbox folder has already been created.
std::unique_ptr<Mailer> Mailer::create(const std::string &outboxDir, const std::string &smtpUrl)
{
    auto outbox = std::make_unique<OutboxMailer>(outboxDir);
    if (smtpUrl.empty())
        return outbox;
    return std::make_unique<SmtpMailer>(SmtpMailer::Endpoint::parse(smtpUrl), std::move(outbox));
}

} // namespace vocaby
