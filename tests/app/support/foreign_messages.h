#pragma once

#include <QStringList>

// Collects, while it lives, the warnings that are not our own log lines (QML
// warnings and the like), so that a screen test can require none. Messages
// still reach the previous handler. One at a time.
class ForeignMessages
{
public:
    ForeignMessages();
    ~ForeignMessages();
    ForeignMessages(const ForeignMessages &) = delete;
    ForeignMessages &operator=(const ForeignMessages &) = delete;

    QStringList collected() const;
};
