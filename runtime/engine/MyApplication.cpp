/*
 * Builds the run's application object; once it has an owner, it names itself and reports that the
 * application was created.
 */
#include "MyApplication.h"

namespace quenvaris::runtime {

TMyApplication::TMyApplication()
    : TStatusHolder(this)
{}

void TMyApplication::initialize(platform::Component *owner)
{
    TComponent::initialize(owner);
    setName(QStringLiteral("TMyApplication"));
    SetRunOperation(ropApplicationCreated);
}

} // namespace quenvaris::runtime
