#pragma once
#include "http/Router.h"

namespace vocaby {

// words, words/<id>, words/delete/<id>.
class WordsRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
