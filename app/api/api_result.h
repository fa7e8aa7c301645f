#pragma once

#include "models/failure.h"
#include "models/parse_result.h"

#include <QString>

#include <nlohmann/json.hpp>

// Outcome of a request through ApiInteface: the reply object, or why there is
// none (the server's "message", "error.unknown", or the transport or decoding
// error, with its kind and status).
using ApiResult = ParseResult<nlohmann::ordered_json>;
