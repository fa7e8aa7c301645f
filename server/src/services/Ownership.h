#pragma once
#include "records/Folder.h"
#include "records/Word.h"
#include "records/WordSet.h"
#include "repository/Database.h"
#include "services/Caller.h"

namespace vocaby {

// Loads a record for a caller. Another user's private record answers exactly as a
// missing one (404), so nobody learns which identifiers exist.
class Ownership
{
public:
    static WordSet ownSet(DbTransaction &tx, const Caller &caller, const std::string &setId);
    // Own sets, and public sets of others.
    static WordSet readableSet(DbTransaction &tx, const Caller &caller, const std::string &setId);
    // The same refusals where the set itself is not needed (its words are not counted).
    static void requireOwnSet(DbTransaction &tx, const Caller &caller, const std::string &setId);
    static void requireReadableSet(DbTransaction &tx, const Caller &caller, const std::string &setId);
    static Folder ownFolder(DbTransaction &tx, const Caller &caller, const std::string &folderId);
    static Word ownWord(DbTransaction &tx, const Caller &caller, const std::string &wordId);
    // An e-mail address sent in a request must be the caller's own.
    static void requireOwnEmail(const Caller &caller, const std::optional<std::string> &email);
};

} // namespace vocaby
