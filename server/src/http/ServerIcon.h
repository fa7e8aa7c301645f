#pragma once
#include <string_view>

namespace vocaby {

// The PNG bytes of the server's icon (the app's logo, compiled in).
std::string_view serverIconPng();

} // namespace vocaby
