#include "config/ClientToken.h"

#include "util/Crypto.h"
#include "util/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vocaby {

std::string ClientToken::generate() { return Crypto::base64(Crypto::randomBytes(45)); }

std::string ClientToken::loadOrCreate(const std::string &path) {
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::string token = generate() + "\n";
        bool ok = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw std::runtime_error("cannot write the client token file " + path);
    }
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the client token file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string token = Text::trim(ss.str());
    if (token.size() < 16) throw std::runtime_error("the client token in " + path + " is shorter than 16 characters");
    return token;
}

} // namespace vocaby
