#pragma once

#include "models/failure.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

// The outcome of a request or of reading a record from JSON: the value, or
// the reason there is none. A request's value is the reply object
// (ApiResult) and keeps the answer's HTTP status; a failure keeps its text,
// kind and status. Nothing throws across this boundary.
template<typename T>
class ParseResult
{
public:
    static ParseResult success(T value, int status = 200)
    {
        ParseResult result;
        result.m_value = std::move(value);
        result.m_status = status;
        return result;
    }
    static ParseResult failure(QString error) { return failure(Failure{std::move(error)}); }
    static ParseResult failure(Failure failure)
    {
        ParseResult result;
        result.m_failure = std::move(failure);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    // The value; on failure an empty one (for a reply, an empty object).
    const T &value() const { return m_value ? *m_value : empty(); }
    T &value() { return *m_value; }
    // The failure text; empty on success.
    const QString &error() const { return m_failure.text; }
    // Why it failed; a request's failure keeps its kind and status.
    const Failure &fault() const { return m_failure; }
    // The HTTP status of the answer (0 when none came).
    int status() const { return ok() ? m_status : m_failure.status; }

    // The value read by parse, or this failure carried over.
    template<typename U, typename Parse>
    ParseResult<U> parsed(Parse parse) const
    {
        if (!ok())
            return ParseResult<U>::failure(m_failure);
        return parse(*m_value);
    }

private:
    static const T &empty()
    {
        static const T none = [] {
            if constexpr (std::is_same_v<T, nlohmann::ordered_json>)
                return nlohmann::ordered_json::object();
            else
                return T{};
        }();
        return none;
    }

    std::optional<T> m_value;
    Failure m_failure;
    int m_status = 0; // of a success
};

// Every element of a JSON list through parse, in order; the first element
// that fails fails the whole list.
template<typename T>
ParseResult<QList<T>> parseList(const nlohmann::ordered_json &list,
                                const std::function<ParseResult<T>(const nlohmann::ordered_json &)> &parse)
{
    if (!list.is_array())
        return ParseResult<QList<T>>::failure(QStringLiteral("not a list"));
    QList<T> records;
    records.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        ParseResult<T> one = parse(list[i]);
        if (!one.ok())
            return ParseResult<QList<T>>::failure(QStringLiteral("element %1: %2").arg(i).arg(one.error()));
        records.append(std::move(one.value()));
    }
    return ParseResult<QList<T>>::success(std::move(records));
}
