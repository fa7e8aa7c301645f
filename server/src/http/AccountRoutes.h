#pragma once
#include "http/Router.h"

namespace vocaby {

// account/export and account/delete: a learner's own data as one document, and
// the end of the account.
class AccountRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
