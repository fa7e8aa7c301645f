#pragma once
#include "http/Router.h"

namespace vocaby {

// sets, sets/<id>, sets/delete/<id>, sets/copy/<id>.
class SetsRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
