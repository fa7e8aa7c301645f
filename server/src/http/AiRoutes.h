#pragma once
#include "http/Router.h"

namespace vocaby {

// ai/dic, ai/export_words and ai/content/<setId> from the assistance engine (the
// language model when one is configured, else offline data), and the English
// dictionary that shares its data. Other ai/* paths
// answer 503 "error.ai.unavailable"; groups with their own ai/* routes install
// before this one.
class AiRoutes : public RouteGroup {
public:
    void install(Router &router) override;
};

} // namespace vocaby
