#pragma once

#include "platform/ide/inspector/Inspector.h"

namespace quenvaris::runtime {

// The studio's object inspector: the kit's inspector with the system's property marks
// (HIDEININSPECTOR leaves a property out, SHOWININSPECTOR paints its row light blue) and the
// dialogs of the property-editor registry.
class TMyIDEInspector : public platform::TIDEInspector
{
    Q_OBJECT
public:
    explicit TMyIDEInspector(QWidget *parent = nullptr);

    void ShowProperties() { setMode(imProperties); }
    void ShowEvents() { setMode(imEvents); }

    static QColor markedRowColor() { return QColor(166, 202, 240); }

protected:
    bool isListed(const QMetaObject *inspected, const QString &name, bool isEvent) const override;
    QColor rowColor(const QMetaObject *inspected, const QString &name) const override;
    const QMetaObject *dialogEditorClass(const QMetaObject *inspected,
                                         const platform::InspectorRow &row) const override;
};

} // namespace quenvaris::runtime
