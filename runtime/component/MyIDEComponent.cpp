/*
 * Reports a component's life cycle in run mode: creating and created around initialize, destroying
 * and destroyed around destruction. The id is drawn on first use, and the run-time folder named
 * after it is made when loading ends.
 */
#include "MyIDEComponent.h"

#include "runtime/component/RunContext.h"

#include <QDir>

namespace quenvaris::runtime {

TZELIDEComponent::TZELIDEComponent()
    : TStatusHolder(this)
{}

TZELIDEComponent::~TZELIDEComponent() = default;

void TZELIDEComponent::initialize(platform::Component *owner)
{
    if (engineRunMode())
        SetRunOperation(ropComponentCreating);
    TComponent::initialize(owner);
    if (engineRunMode())
        SetRunOperation(ropComponentCreated);
}

void TZELIDEComponent::loaded()
{
    TComponent::loaded();
    if (engineRunMode())
        QDir().mkpath(runtimeFolder()); // a folder that cannot be made is no reason to fail
}

void TZELIDEComponent::MyBeforeDestroy()
{
    // Reports a forced destroy without the run-mode check the other steps make.
    SetRunOperation(ropComponentForceDestroy);
}

int TZELIDEComponent::GetGUIDSource()
{
    // 0 means no id yet: the first call draws one and keeps it, so a loaded non-zero GUIDSource is
    // never replaced.
    if (fUIDSource == 0)
        fUIDSource = drawComponentId();
    return fUIDSource;
}

QString TZELIDEComponent::runtimeFolder()
{
    RunContext *context = runContext();
    // With no run context the path is relative, e.g. "rtinfo/42/".
    const QString base = context ? context->GetBasePath() : QString();
    return base + QStringLiteral("rtinfo/") + QString::number(GetGUIDSource()) + QLatin1Char('/');
}

void TZELIDEComponent::beforeDestruction()
{
    if (engineRunMode())
        SetRunOperation(ropComponentDestroying);
}

void TZELIDEComponent::afterDestruction()
{
    if (engineRunMode())
        SetRunOperation(ropComponentDestroyed);
}

} // namespace quenvaris::runtime
