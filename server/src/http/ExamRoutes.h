#pragma once
#include "http/Router.h"

namespace vocaby {

// ai/make_exam/<set id>: an exam written from the set's own words. Installed before
// the other ai/* routes so that this path is matched here first.
class ExamRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
