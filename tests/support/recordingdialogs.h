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
    // Yes/No questions asked, and the answers handed out in order (No when
    // none is left).
    QStringList questions;
    QList<bool> questionAnswers;
    // File dialogs: what each was asked (caption, then the suggested path or
    // folder), and the chosen paths handed out in order (cancel when none
    // is left).
    struct FileRequest {
        QString caption;
        QString suggested;
        QString filter;
        bool save;
    };
    QList<FileRequest> fileRequests;
    QStringList fileAnswers;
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
    bool question(const QString &text, MsgIcon = MsgIcon::Warning, const QString & = AppTitle) override
    {
        questions.append(text);
        return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
    }
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override
    {
        fileRequests.append({caption, suggested, filter, true});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        fileRequests.append({caption, folder, filter, false});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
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
