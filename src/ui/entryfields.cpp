#include "ui/entryfields.h"

#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <limits>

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

bool focusArrived(const QFocusEvent *e)
{
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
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
                std::function<void(QFocusEvent *)> onFocusOut, KeyTest refuseKey)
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
                onFocusOut_(static_cast<QFocusEvent *>(event));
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
    std::function<void(QFocusEvent *)> onFocusOut_;
    KeyTest refuseKey_;
};

} // namespace

void attachSelectAll(QWidget *field, std::function<void()> afterFocus)
{
    QPointer<QWidget> guard(field);
    new FieldFilter(
        field,
        [guard, afterFocus](QFocusEvent *e) {
            if (!focusArrived(e))
                return;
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

namespace {

// Qt's editable drop-down takes an entry's text, typed and left, for a pick
// of that entry (it answers the line edit's editingFinished); that answer
// is cut here, and the line edit's own length limit lifted.
class TypedEntry : public QObject {
public:
    explicit TypedEntry(QComboBox *list) : QObject(list), list_(list)
    {
        list->installEventFilter(this);
        treat();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A line edit made later is polished before anyone can type into it.
        if (event->type() == QEvent::ChildPolished)
            treat();
        return false;
    }

private:
    void treat()
    {
        QLineEdit *edit = list_->lineEdit();
        if (!edit || edit == treated_)
            return;
        treated_ = edit;
        edit->setMaxLength(std::numeric_limits<int>::max());
        QObject::disconnect(edit, &QLineEdit::editingFinished, list_, nullptr);
    }
    QComboBox *list_;
    QPointer<QLineEdit> treated_;
};

} // namespace

void attachTypedEntry(QComboBox *list)
{
    new TypedEntry(list);
}

void attachHelpLabel(QWidget *field, QLabel *label, const QString &help)
{
    QPointer<QLabel> l(label);
    // While the help shows it is the field's description too, so a screen
    // reader tells it with the field rather than missing a label that changed.
    new FieldFilter(
        field,
        [field, l, help](QFocusEvent *) {
            field->setAccessibleDescription(help);
            if (l)
                l->setText(help);
        },
        [field, l](QFocusEvent *e) {
            // A menu popped up over the field only borrows the keys.
            if (e->reason() == Qt::PopupFocusReason)
                return;
            field->setAccessibleDescription(QString());
            if (l)
                l->clear();
        },
        {});
}

QString editingKeysHelp()
{
    // Lines separated as one caption: a blank line after the heading.
    return QStringLiteral("Standard editing keys.\n\nCtrl+C = copy\nCtrl+X = Cut\nCtrl+V = Paste");
}

} // namespace nurvane
