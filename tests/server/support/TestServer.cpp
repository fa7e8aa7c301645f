#include "server_test_paths.h"
#include "support/TestServer.h"
#include "support/ServerCommand.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char **environ;

namespace vocaby::test {
namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

std::string backendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TestServer::TestServer(Backend backend, std::vector<std::string> extraArgs)
    : backend_(backend)
    , extraArgs_(std::move(extraArgs))
{
    char pattern[] = "/tmp/vocaby-server-test-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    dataDir_ = pattern;
    clientTokenFile_ = dataDir_ + "/client-token";
    if (backend_ == Backend::Postgres)
        pg_ = std::make_unique<PgScratch>();
}

std::unique_ptr<TestServer> TestServer::besides(const TestServer &first, std::vector<std::string> extraArgs)
{
    auto second = std::make_unique<TestServer>(Backend::Sqlite, std::move(extraArgs));
    second->backend_ = first.backend_;
    second->sharedDbUrl_ = first.dbUrl();
    second->clientTokenFile_ = first.clientTokenFile_;
    return second;
}

TestServer::~TestServer()
{
    if (stdout_ >= 0)
        close(stdout_);
    if (pid_ > 0)
        stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

std::string TestServer::dbUrl() const
{
    if (!sharedDbUrl_.empty())
        return sharedDbUrl_;
    return backend_ == Backend::Postgres ? pg_->url() : "sqlite:" + dataDir_ + "/vocaby.db";
}

std::string TestServer::clientToken() const
{
    std::string token = readFile(clientTokenFile_);
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
        token.pop_back();
    return token;
}

std::string TestServer::log() const
{
    return readFile(dataDir_ + "/server.log");
}

int TestServer::runPush(std::vector<std::string> args, std::string &output) const
{
    args.insert(args.begin(), {"push", "--db", dbUrl(), "--data-dir", dataDir_});
    return runServerCommand(args, output);
}

void TestServer::start()
{
    launch();
    awaitListening();
}

void TestServer::launch()
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {
        VOCABY_SERVER_BINARY,  "--listen",       host_ + ":0", "--data-dir", dataDir_, "--db", dbUrl(),
        "--client-token-file", clientTokenFile_, "--threads",  "8"};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string logPath = dataDir_ + "/server.log";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    int rc = posix_spawn(&pid_, VOCABY_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + std::string(VOCABY_SERVER_BINARY));
    }
    stdout_ = out[0];
}

void TestServer::awaitListening()
{
    int fd = stdout_;
    stdout_ = -1;
    // Wait for the one stdout line that names the address.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    std::smatch m;
    static const std::regex listening(R"(listening on (http://([^/\s]+):(\d+)/api/))");
    if (!std::regex_search(line, m, listening)) {
        kill9();
        throw std::runtime_error("the server did not start: " + line + "\n" + log());
    }
    apiUrl_ = m[1];
    port_ = std::stoi(m[3]);
}

int TestServer::stop()
{
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void TestServer::kill9()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::vector<std::string> TestServer::mailsTo(const std::string &email) const
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(outboxDir(), ec))
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end()); // names start with the time in milliseconds
    std::vector<std::string> mails;
    for (const auto &f : files) {
        std::string text = readFile(f);
        if (text.find("\r\nTo: " + email + "\r\n") != std::string::npos || text.rfind("To: " + email + "\r\n", 0) == 0)
            mails.push_back(text);
    }
    return mails;
}

std::string TestServer::lastLink(const std::string &email, const std::string &page) const
{
    auto mails = mailsTo(email);
    std::regex link("(https?://[^\\s]+/" + page + "\\?token=[A-Za-z0-9_-]+)");
    for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
        std::smatch m;
        if (std::regex_search(*it, m, link))
            return m[1];
    }
    return {};
}

} // namespace vocaby::test
