#pragma once
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace nurvane {

class Dialogs;
class PlannerDb;

// The window "instruction": the instruction text of one page, read from the
// Tips row named by the window's caption each time the window is activated.
class InstructionWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own beside the main window, never blocking it. A
    // database failure while the text loads is told through `dialogs`.
    InstructionWindow(PlannerDb &db, Dialogs &dialogs, QWidget *owner);
    // "Tab N Instructions" gives the row "Tab N"; an unknown caption shows nothing.
    void loadText();
    QPlainTextEdit *Text1;
    QPushButton *Command1;
protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
private:
    // `tell` is false where the same failure was already told since the
    // last load the user asked for.
    void load(bool tell);
    PlannerDb &db_;
    Dialogs &dialogs_;
    bool failureTold_ = false;
    bool centred_ = false;
};

} // namespace nurvane
