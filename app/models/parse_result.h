#pragma once

#include <QString>

#include <optional>
#include <utility>

// The outcome of reading a record from JSON: the record, or the reason it
// could not be read. Parsing never throws across this boundary.
template<typename T>
class ParseResult
{
public:
    static ParseResult success(T value)
    {
        ParseResult result;
        result.m_value = std::move(value);
        return result;
    }
    static ParseResult failure(QString error)
    {
        ParseResult result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};
