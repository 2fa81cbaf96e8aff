#pragma once

#include "platform/core/Roles.h"

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

// A run-state step, as reported to the engine while a project runs.
enum TRunOperation : quint8 {
    ropClosedForm,
    ropShowedForm,
    ropAppFinished,
    ropComponentCreating,
    ropComponentCreated,
    ropComponentDestroying,
    ropComponentDestroyed,
    ropComponentForceDestroy,
    ropApplicationCreated,
    ropAppFinishing,
    ropAppStarting,
    ropMessage,
};

const char *runOperationName(TRunOperation operation);

class IIDEComponentStatus
{
public:
    virtual ~IIDEComponentStatus() = default;
    virtual TRunOperation GetRunOperation() const = 0;
    virtual TRunOperation GetCurrentOperation() const = 0;
    virtual void SetRunOperation(TRunOperation value) = 0;
    virtual QString GetNotifyInformation() const = 0;
    virtual void SetNotifyInformation(const QString &value) = 0;
};

class IExposeInternalComponent
{
public:
    virtual ~IExposeInternalComponent() = default;
    virtual QObject *GetInternalComponent() = 0;
};

// The status object every reporting object owns and delegates its status role to. Role queries
// made on it are answered by its controller (statusSupports), so asking a component's status
// for IExposeInternalComponent yields the component itself.
class TIDEComponentStatus final : public IIDEComponentStatus
{
public:
    explicit TIDEComponentStatus(QObject *controller) : m_controller(controller) {}

    TRunOperation GetRunOperation() const override { return fRunOperation; }
    TRunOperation GetCurrentOperation() const override { return fRunOperation; }
    void SetRunOperation(TRunOperation value) override;
    QString GetNotifyInformation() const override { return fNotifyInformation; }
    void SetNotifyInformation(const QString &value) override;

    QObject *controller() const { return m_controller; }

private:
    QObject *m_controller;
    TRunOperation fRunOperation = ropClosedForm;
    QString fNotifyInformation;
};

// The object that answers role queries for a status: its controller.
QObject *statusController(IIDEComponentStatus *status);

template<class I>
I *statusSupports(IIDEComponentStatus *status)
{
    return platform::supports<I>(statusController(status));
}

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IIDEComponentStatus, "{D4ADFACA-CEEA-4F50-8A01-A34C6A4AAFA4}")
Q_DECLARE_INTERFACE(quenvaris::runtime::IExposeInternalComponent,
                    "{D656BA4A-4D73-47D0-8013-B88A4327B80B}")
