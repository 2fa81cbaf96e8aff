#pragma once

#include <QObject>

namespace quenvaris::runtime {

class TMyCustomInstallation;

// The accessors of MyInstallation, shared by devices and live installation trees.
class IMyInstallationLinkProperty
{
public:
    virtual ~IMyInstallationLinkProperty() = default;
    virtual void SetMyInstallation(TMyCustomInstallation *value) = 0;
    virtual TMyCustomInstallation *GetMyInstallation() const = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IMyInstallationLinkProperty,
                    "{10987D3E-F813-4091-AD79-CF0AEC94A94C}")
