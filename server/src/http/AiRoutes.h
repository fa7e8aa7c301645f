#pragma once
#include "http/Router.h"

namespace vocaby {

// ai/*: answers 503 "error.ai.unavailable" to signed-in callers until the
// assistance engine is built; replace this group to add it.
class AiRoutes : public RouteGroup {
public:
    void install(Router &router) override;
};

} // namespace vocaby
