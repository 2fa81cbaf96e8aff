#pragma once

#include "platform/ide/memo/IDEMemo.h"

#include <QList>
#include <QPointer>

namespace quenvaris::platform {
class TIDEEngine;
}

namespace quenvaris::runtime {

class TCodeWizardForm;

// The studio's script editor: the kit's memo with code insight over the engine's project and the
// code wizard window; the mark of a script error goes when its line is edited.
class TMemo : public platform::TIDEMemo
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // The project whose units code insight reads.
    void setIDEEngine(platform::TIDEEngine *engine);

    // Opens another code wizard window over the active unit (not modal).
    TCodeWizardForm *ShowCodeWizard();

private:
    platform::TIDEEngine *m_ideEngine = nullptr;
};

} // namespace quenvaris::runtime
