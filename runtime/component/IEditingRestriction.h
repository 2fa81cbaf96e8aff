#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

// A component that refuses its design-time editor until it is configured.
class IEditingRestriction
{
public:
    virtual ~IEditingRestriction() = default;
    // False, with a reason for people, while the editor may not open; the reason is left as
    // it was when the answer is true.
    virtual bool EditingAllowed(QString &aReason) = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IEditingRestriction,
                    "{09CC1369-5ACD-41E2-B1DC-E8DB8A0A7C5F}")
