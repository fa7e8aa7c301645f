#pragma once
#include "http/Router.h"

namespace vocaby {

// The pages a browser opens: /activate?token=..., /reset-password?token=... (form and
// its submission) and /privacy. The token in a link is its own credential.
class PagesRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
