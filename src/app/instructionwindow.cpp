#include "app/instructionwindow.h"

#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/twips.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>

namespace nurvane {

InstructionWindow::InstructionWindow(PlannerDb &db, Dialogs &dialogs, QWidget *owner)
    : QWidget(owner, Qt::Window), db_(db), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("instruction"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(5325), twips(4140));
    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(120, 120, 5055, 3615));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setAccessibleName(QStringLiteral("Instructions"));
    // Tab goes on to "&Close", as in the window's focus order.
    Text1->setTabChangesFocus(true);
    Command1 = pushButton(this, "Command1", QStringLiteral("&Close"), twipsRect(3480, 3840, 1695, 255));
    setTabOrder(Text1, Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // A window of its own, not a part of another: a screen reader names it
    // by its caption.
    announceAsDialog(this);
    keepFramesWhole(this);
}

void InstructionWindow::loadText()
{
    load(true);
}

void InstructionWindow::load(bool tell)
{
    static const QRegularExpression caption(QStringLiteral("^Tab ([1-6]) Instructions$"));
    const QRegularExpressionMatch m = caption.match(windowTitle());
    if (!m.hasMatch()) {
        Text1->clear();
        return;
    }
    const QString key = QStringLiteral("Tab ") + m.captured(1);
    try {
        const QList<QSqlRecord> rows =
            db_.select(QStringLiteral("Select TipNotes From Tips Where Tip = ?"), {key});
        Text1->setPlainText(rows.isEmpty() ? QString() : PlannerDb::text(rows.first(), QStringLiteral("TipNotes")));
        failureTold_ = false;
    } catch (const DbError &e) {
        // No other page's text may stay under this caption.
        Text1->clear();
        // The window is activated again when the message closes; the same
        // failure is told once, not in an endless round of messages.
        if (tell || !failureTold_) {
            failureTold_ = true;
            dialogs_.message(e.text(), MsgIcon::Stop);
        }
    }
}

bool InstructionWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        load(false);
    return QWidget::event(e);
}

void InstructionWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

} // namespace nurvane
