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
    // A Yes/No question; No when the user closes the box. No is the default
    // button, so a hasty Enter never confirms.
    virtual bool question(const QString &text, MsgIcon icon = MsgIcon::Warning, const QString &title = AppTitle) = 0;
    // The file the user chose; empty when they cancel. `suggested` is a full
    // path; `filter` as QFileDialog takes it ("PDF files (*.pdf)").
    virtual QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
};

// Asks for the name of a file to write, with `suffix` (".pdf") added when
// the user typed none; a file that already exists is replaced only after
// they agree. Empty when they cancel.
QString askFileToWrite(Dialogs &dialogs, const QString &caption, const QString &suggested, const QString &filter,
                       const QString &suffix);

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
    bool question(const QString &text, MsgIcon icon = MsgIcon::Warning, const QString &title = AppTitle) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
};

} // namespace nurvane
