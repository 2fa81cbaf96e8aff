#pragma once

#include "platform/script/CodeInsight.h"

#include <QList>

namespace quenvaris::platform {
class TIDEEngine;
class TIDEProjectFile;
} // namespace quenvaris::platform

namespace quenvaris::runtime {

// Code insight over a project while it is designed: the units' current texts, the form classes of
// the form directives with the components of their design forms, and the run's application object
// "MyApplication". Runs on a script engine of its own, so a running project is not disturbed.
class ProjectInsight
{
public:
    explicit ProjectInsight(const platform::TIDEEngine *engine)
        : m_engine(engine)
    {}

    // The names in scope at a 1-based line and column of the unit, or the members of what stands
    // before a dot there.
    QList<platform::script::InsightEntry> namesInScope(const platform::TIDEProjectFile *unit,
                                                       int line, int column) const;

private:
    QList<platform::script::InsightEntry> collect(const platform::TIDEProjectFile *unit, int line,
                                                  int column) const;

    const platform::TIDEEngine *m_engine;
};

} // namespace quenvaris::runtime
