#pragma once
#include <QString>

namespace nurvane {

enum class MsgIcon { None, Information, Warning, Stop };

inline const QString AppTitle = QStringLiteral("NURVANE");

// The user's text as a message quotes it: a short beginning, so that any
// message still fits the screen.
QString quotedForMessage(const QString &text);

// Every message box, input box, beep and pointer change goes through here,
// so tests can answer them without a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString &text, MsgIcon icon, const QString &title = AppTitle) = 0;
    // The typed answer; empty when the user cancels.
    virtual QString inputBox(const QString &prompt, const QString &title = AppTitle,
                             const QString &defaultAnswer = {}) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
};

// Shows the busy pointer for its lifetime, so every exit path restores it.
class BusyPointer {
public:
    explicit BusyPointer(Dialogs &d) : d_(d) { d_.setBusy(true); }
    ~BusyPointer() { release(); }
    void release() { if (on_) { on_ = false; d_.setBusy(false); } }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
private:
    Dialogs &d_;
    bool on_ = true;
};

class QtDialogs : public Dialogs {
public:
    void message(const QString &text, MsgIcon icon, const QString &title = AppTitle) override;
    QString inputBox(const QString &prompt, const QString &title = AppTitle,
                     const QString &defaultAnswer = {}) override;
    void beep() override;
    void setBusy(bool busy) override;
};

} // namespace nurvane
