/*
 * Keeps the two replaceable dialog handlers as function-local statics and returns them by
 * reference, so callers can assign new handlers. The defaults open a Yes/No question that defaults
 * to No, and a warning box, both with an empty title.
 */
#include "EditorMessages.h"

#include <QMessageBox>

namespace quenvaris::runtime {

EditorMessages::Confirm &EditorMessages::confirm()
{
    static Confirm handler = [](QWidget *parent, const QString &text) {
        return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    return handler;
}

EditorMessages::Error &EditorMessages::error()
{
    static Error handler = [](QWidget *parent, const QString &text) {
        QMessageBox::warning(parent, QString(), text);
    };
    return handler;
}

} // namespace quenvaris::runtime
