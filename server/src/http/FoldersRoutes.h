#pragma once
#include "http/Router.h"

namespace vocaby {

// folders, folders/<id>, folders/add_set/<id>, folders/remove_set/<id>, folders/delete/<id>.
class FoldersRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
