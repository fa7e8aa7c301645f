#include "support/canned_http_responder.h"

// The responder's callback returns m_reply as it is at request time, so a later reply() call
// changes the answer to later requests.
CannedHttpResponder::CannedHttpResponder()
    : m_http([this](const HttpRequest &) { return m_reply; })
{}
