#include "ui/entryfields.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

namespace nurvane {

void Selectedtext(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        if (!line->text().isEmpty())
            line->setSelection(0, int(line->text().size()));
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
        if (!edit->document()->isEmpty())
            edit->selectAll();
    }
}

namespace {

// A key that enters a character (Backspace and control combinations make
// one too); Delete, arrows and focus keys make none.
bool producesCharacter(const QKeyEvent *e)
{
    // Menu mnemonics and other Alt combinations enter nothing.
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    return !e->text().isEmpty();
}

class FieldFilter : public QObject {
public:
    using KeyTest = std::function<bool(QObject *, QKeyEvent *)>;
    FieldFilter(QObject *field, std::function<void(QFocusEvent *)> onFocusIn,
                std::function<void()> onFocusOut, KeyTest refuseKey)
        : QObject(field), onFocusIn_(std::move(onFocusIn)), onFocusOut_(std::move(onFocusOut)),
          refuseKey_(std::move(refuseKey))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (onFocusIn_)
                onFocusIn_(static_cast<QFocusEvent *>(event));
            break;
        case QEvent::FocusOut:
            if (onFocusOut_)
                onFocusOut_();
            break;
        case QEvent::KeyPress:
            if (refuseKey_ && refuseKey_(watched, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride:
            // Copy, cut and paste are refused like any other key, so the
            // field must see them as key presses first.
            if (refuseKey_ && refuseKey_(watched, static_cast<QKeyEvent *>(event))) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QFocusEvent *)> onFocusIn_;
    std::function<void()> onFocusOut_;
    KeyTest refuseKey_;
};

} // namespace

void attachSelectAll(QWidget *field, std::function<void()> afterFocus)
{
    QPointer<QWidget> guard(field);
    new FieldFilter(
        field,
        [guard, afterFocus](QFocusEvent *e) {
            Selectedtext(guard);
            // A mouse click places the cursor after the focus arrives;
            // select again once it has.
            if (e->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, guard, [guard] { if (guard && guard->hasFocus()) Selectedtext(guard); });
            if (afterFocus)
                afterFocus();
        },
        {}, {});
}

void attachPhoneLimit(QLineEdit *field)
{
    new FieldFilter(field, {}, {}, [field](QObject *, QKeyEvent *e) {
        return field->text().size() > PhoneLengthLimit && producesCharacter(e);
    });
}

void attachNoApostrophe(QLineEdit *field)
{
    new FieldFilter(field, {}, {}, [](QObject *, QKeyEvent *e) {
        return e->type() == QEvent::KeyPress && e->text() == QStringLiteral("'");
    });
}

void attachHelpLabel(QWidget *field, QLabel *label, const QString &help)
{
    QPointer<QLabel> l(label);
    new FieldFilter(
        field, [l, help](QFocusEvent *) { if (l) l->setText(help); },
        [l] { if (l) l->clear(); }, {});
}

QString editingKeysHelp()
{
    // Lines separated as one caption: a blank line after the heading.
    return QStringLiteral("Standard editing keys.\n\nCtrl+C = copy\nCtrl+X = Cut\nCtrl+V = Paste");
}

} // namespace nurvane
