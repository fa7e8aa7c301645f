#pragma once
#include "http/Router.h"

#include <memory>

namespace vocaby {

class DictionaryService;

// The English dictionary at /api/v2/entries/en/<word> in the public dictionary's
// request and reply form, and the spoken words its entries point at
// (/api/v2/audio/en/<word>.wav). Open to anyone, like the service it stands in for.
class DictionaryRoutes : public RouteGroup
{
public:
    explicit DictionaryRoutes(std::shared_ptr<DictionaryService> dictionary)
        : dictionary_(std::move(dictionary))
    {}
    void install(Router &router) override;

private:
    std::shared_ptr<DictionaryService> dictionary_;
};

} // namespace vocaby
