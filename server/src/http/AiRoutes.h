#pragma once
#include "http/Router.h"

namespace vocaby {

// ai/dic, ai/export_words and ai/content/<setId> from the assistance engine (the
// language model when one is configured, else offline data), and the English
// dictionary that shares its data. Other ai/* paths are unknown paths like any
// (404), a malformed set id is refused (400).
class AiRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
