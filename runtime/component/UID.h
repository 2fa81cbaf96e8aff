#pragma once

#include <QObject>

namespace quenvaris::runtime {

// The persistent id of a component, naming its run-time folder.
class IZELDIDEComponentUID
{
public:
    virtual ~IZELDIDEComponentUID() = default;
    virtual int GetGUIDSource() = 0;
};

// Draws a fresh id from 0 to 2147483646 from one process-wide generator, seeded once.
int drawComponentId();

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELDIDEComponentUID, "{D3562363-3115-42E6-BC22-80405E287616}")
