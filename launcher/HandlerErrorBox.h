#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace quenvaris::platform::script {
struct ScriptError;
}

namespace quenvaris::launcher {

// Errors of the running project's event handlers: on the standard error output and in one
// message box that does not wait for an answer. The same error again (a handler on a timer)
// counts in the box instead of opening another; the box shows the latest error. The box is
// found by its object name "HandlerErrorBox" and carries the count as property "count".
class HandlerErrorBox : public QObject
{
    Q_OBJECT

public:
    explicit HandlerErrorBox(QWidget *window);
    ~HandlerErrorBox() override;

    void report(const platform::script::ScriptError &error);
    int count() const { return m_count; }

private:
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_box;
    QString m_text;
    int m_count = 0;
};

} // namespace quenvaris::launcher
