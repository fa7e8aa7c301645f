#pragma once
#include "http/Router.h"

namespace vocaby {

// review/due, review/words, review/undo, review/history, review/settings: spaced review of
// due words and the study history.
class ReviewRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
