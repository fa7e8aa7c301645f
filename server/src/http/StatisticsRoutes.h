#pragma once
#include "http/Router.h"

namespace vocaby {

// statistics/<user id>, also reached as "/api//statistics/<user id>".
class StatisticsRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
