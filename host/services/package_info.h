#pragma once

#include "build_info.h"
#include "platform/package_info_service.h"

// Name, version and build number of this build (set by CMake).
class PackageInfo : public PackageInfoService
{
    Q_OBJECT
public:
    using PackageInfoService::PackageInfoService;

    QString appName() const override { return QStringLiteral("Vocaby"); }
    QString version() const override { return QStringLiteral(VOCABY_VERSION); }
    QString buildNumber() const override { return QStringLiteral(VOCABY_BUILD_NUMBER); }
};
