#pragma once
#include "util/Json.h"
#include <string>

namespace vocaby {

struct Word
{
    std::string id;
    std::string setId;
    std::string userId;
    std::string word;
    std::string meaning;
    std::string from;
    std::string to;
    std::string image;

    Json toJson() const;

    // The reply members of a word (of a Word or a WordView), in their order.
    template<typename W, typename Visit>
    static void members(const W &w, Visit &&visit)
    {
        visit("_id", w.id);
        visit("from", w.from);
        visit("to", w.to);
        visit("set_id", w.setId);
        visit("word", w.word);
        visit("meaning", w.meaning);
        visit("image", w.image);
    }
};

} // namespace vocaby
