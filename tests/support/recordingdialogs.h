#pragma once
#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace nurvane::test {

// Records every message and answers input boxes from a script, so no modal
// loop ever blocks a test.
class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        MsgIcon icon;
        QString title;
    };
    QList<Message> messages;
    QStringList prompts;
    QStringList answers;  // handed out in order; empty (cancel) when none is left
    int beeps = 0;
    int busyDepth = 0;     // busy pointer currently shown when > 0
    int busyShown = 0;     // times the busy pointer was put up
    // Runs inside message(), as the user would act while a box is open.
    std::function<void(const Message &)> onMessage;

    void message(const QString &text, MsgIcon icon, const QString &title = AppTitle) override
    {
        messages.append({text, icon, title});
        if (onMessage)
            onMessage(messages.last());
    }
    QString inputBox(const QString &prompt, const QString & = AppTitle, const QString & = {}) override
    {
        prompts.append(prompt);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void beep() override { ++beeps; }
    void setBusy(bool busy) override
    {
        if (busy) {
            ++busyDepth;
            ++busyShown;
        } else {
            --busyDepth;
        }
    }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
};

} // namespace nurvane::test
