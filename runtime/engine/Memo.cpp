#include "Memo.h"

#include "runtime/engine/CodeWizard.h"
#include "runtime/engine/ProjectInsight.h"

#include "platform/ide/IDEEngine.h"

namespace quenvaris::runtime {

TMemo::TMemo(QWidget *parent)
    : TIDEMemo(parent)
{
    // A mark that stayed after its line was edited would point at an error fixed already.
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (errorLine() > 0 && !isRunning() && cursorLine() == errorLine())
            clearErrorLine();
    });
}

void TMemo::setIDEEngine(platform::TIDEEngine *engine)
{
    m_ideEngine = engine;
    setCompletionSource([this](int line, int column) {
        if (!m_ideEngine || !file())
            return QList<platform::script::InsightEntry>();
        return ProjectInsight(m_ideEngine).namesInScope(file(), line, column);
    });
}

TCodeWizardForm *TMemo::ShowCodeWizard()
{
    auto *wizard = new TCodeWizardForm(this);
    wizard->show();
    return wizard;
}

} // namespace quenvaris::runtime
