/*
 * Makes and reads the client token file. generate turns 45 random bytes into Base64, which is 45 /
 * 3 × 4 = 60 characters. loadOrCreate writes such a token only when the file is absent, then
 * returns what the file holds, trimmed, and rejects anything shorter than 16 characters.
 */
#include "config/ClientToken.h"

#include "util/Crypto.h"
#include "util/Text.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vocaby {

std::string ClientToken::generate()
{
    return Crypto::base64(Crypto::randomBytes(45));
}

std::string ClientToken::loadOrCreate(const std::string &path)
{
    std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    if (!std::filesystem::exists(file)) {
        // Written aside and linked into place, so instances starting together on one
        // file all read the whole token of whichever came first, never a half-written one.
        std::string aside = path + "." + Crypto::randomToken(8) + ".tmp";
        // The random suffix keeps instances racing here from sharing one aside name, and mode 0600
        // limits the file to its owner.
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot write the client token file " + path);
        std::string token = generate() + "\n";
        bool ok = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && ::fsync(fd) == 0;
        ::close(fd);
        // Unlike rename, link never replaces: EEXIST means another instance placed its token
        // first, and that token is read below instead. errno is consulted only when link failed.
        ok = ok && (::link(aside.c_str(), path.c_str()) == 0 || errno == EEXIST);
        ::unlink(aside.c_str());
        if (!ok)
            throw std::runtime_error("cannot write the client token file " + path);
    }
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the client token file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    // Trimming drops the newline written above and any whitespace added by hand.
    std::string token = Text::trim(ss.str());
    if (token.size() < 16)
        throw std::runtime_error("the client token in " + path + " is shorter than 16 characters");
    return token;
}

} // namespace vocaby
