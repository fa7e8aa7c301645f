#include "models/paging_model.h"

namespace {
using json = nlohmann::ordered_json;

// Reads one member: missing or null keeps the default; a wrong type fails.
bool readInt(const json &paging, const char *name, qint64 &target, QString &error)
{
    const auto it = paging.find(name);
    if (it == paging.end() || it->is_null())
        return true;
    if (!it->is_number_integer()) {
        error = QStringLiteral("paging member \"%1\" is not an integer").arg(QLatin1String(name));
        return false;
    }
    target = it->get<qint64>();
    return true;
}

bool readBool(const json &paging, const char *name, bool &target, QString &error)
{
    const auto it = paging.find(name);
    if (it == paging.end() || it->is_null())
        return true;
    if (!it->is_boolean()) {
        error = QStringLiteral("paging member \"%1\" is not a boolean").arg(QLatin1String(name));
        return false;
    }
    target = it->get<bool>();
    return true;
}

bool readText(const json &paging, const char *name, QString &target, QString &error)
{
    const auto it = paging.find(name);
    if (it == paging.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        error = QStringLiteral("paging member \"%1\" is not a text").arg(QLatin1String(name));
        return false;
    }
    target = QString::fromStdString(it->get<std::string>());
    return true;
}
} // namespace

ParseResult<PagingModel> PagingModel::fromJson(const json &paging)
{
    if (!paging.is_object())
        return ParseResult<PagingModel>::failure(QStringLiteral("\"paging\" is not a JSON object"));
    PagingModel model;
    QString error;
    const bool ok = readInt(paging, "total", model.total, error) && readInt(paging, "count", model.count, error)
        && readInt(paging, "page", model.page, error) && readInt(paging, "pageSize", model.pageSize, error)
        && readInt(paging, "toEnd", model.toEnd, error) && readInt(paging, "rangeTo", model.rangeTo, error)
        && readInt(paging, "rangeFrom", model.rangeFrom, error)
        && readBool(paging, "disableFirst", model.disableFirst, error)
        && readBool(paging, "disableLast", model.disableLast, error)
        && readText(paging, "orderBy", model.orderBy, error)
        && readBool(paging, "orderReverse", model.orderReverse, error);
    if (!ok)
        return ParseResult<PagingModel>::failure(error);
    return ParseResult<PagingModel>::success(model);
}
