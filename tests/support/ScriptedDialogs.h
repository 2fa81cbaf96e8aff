#pragma once

#include "platform/ide/dialogs/Dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace quenvaris::testing {

// Answers the engine's dialogs from queues the test fills, and records what was asked.
class ScriptedDialogs : public platform::IDEDialogs
{
public:
    std::deque<QString> fileNames;              // empty text: the user cancels
    std::deque<platform::DialogAnswer> answers; // default when empty: No / Ok
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList questions;
    QStringList messages;

    QString askFileName(const platform::FileDialogRequest &request) override
    {
        fileRequests.push_back(request);
        if (fileNames.empty())
            return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }

    platform::DialogAnswer ask(const QString &text, const QString &, platform::DialogButtons buttons) override
    {
        questions << text;
        if (answers.empty())
            return buttons == platform::DialogButtons::OkCancel ? platform::DialogAnswer::Ok
                                                                : platform::DialogAnswer::No;
        const platform::DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void showMessage(const QString &text) override { messages << text; }
};

} // namespace quenvaris::testing
