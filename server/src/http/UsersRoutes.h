#pragma once
#include "http/Router.h"

namespace vocaby {

// register, login, resend-activation, forgot-password, change-password/<id>,
// update_user, user/language/<id>, logout.
class UsersRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
