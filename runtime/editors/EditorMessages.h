#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quenvaris::runtime {

// How the design-time editors ask the user a question and tell of an error. Message boxes by
// default; tests put their own answers in.
struct EditorMessages
{
    using Confirm = std::function<bool(QWidget *parent, const QString &text)>;
    using Error = std::function<void(QWidget *parent, const QString &text)>;

    static Confirm &confirm();
    static Error &error();
};

} // namespace quenvaris::runtime
