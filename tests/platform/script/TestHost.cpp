/*
 * Implements the test controls' events: scripts bind handlers by name through bindEvent, and Click
 * and Close raise them through fire with the object as Sender. Names are lower-cased when stored
 * and when looked up, so binding and firing ignore case.
 */
#include "TestHost.h"

namespace quenvaris::platform::script::testhost {

void TTestControl::Click()
{
    QVariantList args{QVariant::fromValue<QObject *>(this)};
    fire(QStringLiteral("OnClick"), args);
}

bool TTestControl::bindEvent(const QString &name, const ScriptCallable &handler)
{
    if (!name.startsWith(QLatin1String("On"), Qt::CaseInsensitive))
        return false;
    if (handler.isValid())
        m_events.insert(name.toLower(), handler);
    else
        m_events.remove(name.toLower());
    return true;
}

bool TTestControl::fire(const QString &name, QVariantList &args)
{
    const auto it = m_events.constFind(name.toLower());
    if (it == m_events.cend())
        return false;
    const ScriptCallable handler = *it;
    handler.call(args);
    return true;
}

void TTestForm::Close()
{
    QVariantList args{QVariant::fromValue<QObject *>(this), QVariant(1)};
    fire(QStringLiteral("OnClose"), args);
    // args[1] is passed on by reference, so a handler may change the action; it stays 1 when none
    // is bound.
    m_closeAction = args.value(1).toInt();
    m_showing = false;
}

TTestForm *TTestForm::create(QObject *owner)
{
    auto *form = createComponent<TTestForm>(Component::fromObject(owner));
    for (const char *name : {"Label1", "Button1", "Edit1"})
        createComponent<TTestControl>(form)->setName(QString::fromLatin1(name));
    return form;
}

} // namespace quenvaris::platform::script::testhost
