#pragma once
#include "http/Router.h"

namespace vocaby {

// flashcards (list and record an answer), flashcards/delete_set/<set id>.
class FlashcardsRoutes : public RouteGroup
{
public:
    void install(Router &router) override;
};

} // namespace vocaby
