// Identity tokens of social sign-in and the key sets that check them. The first
// byte picks what the rest is:
//   0  a JWKS document, read as the server reads its key set file;
//   1  a whole token, checked against a key set holding the fuzzer's key;
//   2  a header and claims (split at the first newline), signed with that key
//      and then checked, so the checks behind the signature are reached.
// A token accepted must name a user.
#include "services/IdentityTokenVerifier.h"
#include "services/JwksKeySet.h"
#include "support/ScratchDir.h"
#include "support/TestKey.h"
#include "util/Crypto.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char *kProject = "vocaby-fuzz";

struct Keys
{
    vocaby::test::TestKey key;
    vocaby::fuzz::ScratchDir dir{"jwks"};
    vocaby::IdentityTokenVerifier verifier{kProject, dir.write("jwks.json", key.jwks("fuzz-key"))};
};

Keys &keys()
{
    static Keys k;
    return k;
}

void verify(const std::string &token)
{
    auto identity = keys().verifier.verify(token, std::time(nullptr));
    if (identity && (identity->uid.empty() || identity->uid.size() > 128)) {
        std::fprintf(stderr, "a token was accepted for the user \"%s\"\n", identity->uid.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    vocaby::Crypto::init();
    keys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string in(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        vocaby::JwksKeySet::parse(in);
        break;
    case 1:
        verify(in);
        break;
    default: {
        auto newline = in.find('\n');
        std::string header =
            newline == std::string::npos ? R"({"alg":"RS256","kid":"fuzz-key"})" : in.substr(0, newline);
        verify(keys().key.signParts(header, newline == std::string::npos ? in : in.substr(newline + 1)));
        break;
    }
    }
    return 0;
}
