/*
 * Implements the out-of-line members of the streaming test components. The loaded() overrides call
 * their base first and then append an entry to one shared static log, so tests can read the order
 * of loaded calls. Constructors create the sub-objects a server or device owns. setLevel and
 * TTestFailingLoad::loaded throw ComponentError. registerTestClasses registers all eight classes
 * once per process.
 */
#include "TestComponents.h"

#include "platform/core/ClassRegistry.h"

namespace streamtest {

using quenvaris::platform::createComponent;
using quenvaris::platform::registerClass;

QStringList &loadedLog()
{
    // A function-local static, built on first use, shared by every test and never cleared in this
    // file.
    static QStringList log;
    return log;
}

void TTestForm::loaded()
{
    Component::loaded();
    loadedLog() << name();
}

void TTestLabel::loaded()
{
    Component::loaded();
    loadedLog() << name();
}

TTestServer::TTestServer()
    : m_groups(new TCollection(&TTestGroup::staticMetaObject, this))
{
    setSubComponent(true);
}

void TTestServer::loaded()
{
    TComponent::loaded();
    // The entry reads "server of " followed by the owner's name, so an owner is needed by the time
    // loading ends.
    loadedLog() << QStringLiteral("server of ") + owner()->name();
}

void TTestInstallation::loaded()
{
    TComponent::loaded();
    loadedLog() << name();
}

TTestDevice::TTestDevice()
    : m_settings(new TTestSettings(this))
{
    // Created in the constructor, so every device has a server, named like its OPCServer property.
    m_server = createComponent<TTestServer>(this);
    m_server->setName(QStringLiteral("OPCServer"));
}

void TTestDevice::loaded()
{
    TComponent::loaded();
    // References are resolved before any component hears that loading is over.
    loadedLog() << (m_installation ? name() + QStringLiteral(" with ") + m_installation->name()
                                   : name());
}

void TTestStrict::setLevel(int v)
{
    // 10 is accepted and 11 throws; on a throw m_level keeps its old value.
    if (v > 10)
        throw quenvaris::platform::ComponentError(QStringLiteral("Level must not exceed 10"));
    m_level = v;
}

void TTestFailingLoad::loaded()
{
    TComponent::loaded();
    throw quenvaris::platform::ComponentError(QStringLiteral("Cannot start"));
}

void registerTestClasses()
{
    // The static's initializer runs the lambda only on the first call, so later calls register
    // nothing again.
    static const bool once = [] {
        registerClass<TTestForm>();
        registerClass<TTestLabel>();
        registerClass<TTestPanel>();
        registerClass<TTestServer>();
        registerClass<TTestInstallation>();
        registerClass<TTestDevice>();
        registerClass<TTestStrict>();
        registerClass<TTestFailingLoad>();
        return true;
    }();
    (void)once;
}

} // namespace streamtest
