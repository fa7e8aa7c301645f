#pragma once
#include "http/Router.h"

namespace vocaby {

// search: the caller's words whose word or meaning contains a text.
class SearchRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
