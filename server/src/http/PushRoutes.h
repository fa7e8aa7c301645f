#pragma once
#include "http/Router.h"

namespace vocaby {

// push: where devices open the push channel's WebSocket ({"url": "ws://.../push"}).
class PushRoutes : public RouteGroup
{
public:
    explicit PushRoutes(std::string pushUrl)
        : pushUrl_(std::move(pushUrl))
    {}
    void install(Router &router) override;

private:
    std::string pushUrl_;
};

} // namespace vocaby
