#pragma once

#include "platform/ide/hooks/CodeHook.h"

#include <QPointer>

#include <functional>

namespace quenvaris::platform {

class TIDEEngine;
class TIDEMemo;
class TIDEProjectFile;

// The engine's answer to the code hook: the units of its project. A new routine is typed into
// the script editor when it shows the unit (one undo step there), else written into the unit.
class EngineCodeHook : public CodeHook
{
public:
    explicit EngineCodeHook(TIDEEngine &engine);

    // Brings a unit's line into the script editor (the studio's engine switches files there),
    // the caret at the 1-based column.
    using ShowLine = std::function<void(TIDEProjectFile *unit, int line, int column)>;
    void setShowLine(ShowLine showLine) { m_showLine = std::move(showLine); }
    // The script editor that new routines are typed into while it shows their unit.
    void setMemo(TIDEMemo *memo);

    QStringList compatibleHandlers(const QObject *form,
                                   const QString &eventParameters) const override;
    QString existingHandler(const QObject *form, const QString &routine) const override;
    bool createHandler(const QObject *form,
                       const QString &routine,
                       const QString &eventParameters) override;
    void showHandler(const QObject *form, const QString &routine) override;

private:
    TIDEProjectFile *unitOf(const QObject *form) const;

    TIDEEngine &m_engine;
    ShowLine m_showLine;
    QPointer<TIDEMemo> m_memo;
};

} // namespace quenvaris::platform
