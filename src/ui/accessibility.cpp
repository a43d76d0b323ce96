#include "ui/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace nurvane {

namespace {

const char *const CaptionProperty = "nurvaneValueCaption";
const char *const PageTabProperty = "nurvanePageTab";
const char *const PageTabListProperty = "nurvanePageTabList";
const char *const DialogProperty = "nurvaneDialog";
const char *const SelectionKeptProperty = "nurvaneSelectionKept";

// The caption a field is announced by: its own accessible name, else the
// label that names it as its buddy.
QString captionOf(const QWidget *field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName().simplified();
    if (const QWidget *parent = field->parentWidget())
        for (const QLabel *l : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == field)
                return plainCaption(l->text());
    return {};
}

// A control the reader can press; each of `pressNames` does the press.
class PressableAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QStringList actionNames() const override { return pressNames() + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (pressNames().contains(action))
            press();
        else
            QAccessibleWidget::doAction(action);
    }

protected:
    virtual QStringList pressNames() const { return {pressAction()}; }
    virtual void press() = 0;
};

// Qt names an editable drop-down on Linux by the entry it shows, so a
// screen reader hears "All" instead of "Origin:".
class DropDownAccessible : public PressableAccessible {
public:
    explicit DropDownAccessible(QComboBox *box) : PressableAccessible(box, QAccessible::ComboBox)
    {
        keepSelectionOnCurrentEntry(box);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString caption = captionOf(box());
            return caption.isEmpty() ? box()->currentText() : caption;
        }
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }
    // The entries' list, then the typing part.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

private:
    QStringList pressNames() const override { return {showMenuAction(), pressAction()}; }
    void press() override { box()->showPopup(); }
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    // AT-SPI hears of a fixed drop-down's entry only as the selected line of
    // its list, which Qt keeps in step only while the list is open.
    static void keepSelectionOnCurrentEntry(QComboBox *box)
    {
        if (box->property(SelectionKeptProperty).toBool())
            return;
        box->setProperty(SelectionKeptProperty, true);
        const auto select = [box] {
            QItemSelectionModel *selection = box->view()->selectionModel();
            if (!selection)
                return;
            const QModelIndex entry = box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
            if (entry.isValid())
                selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
            else
                selection->clear();
        };
        QObject::connect(box, &QComboBox::currentIndexChanged, box, select);
        select();
    }
};

// Push buttons, check boxes and option buttons as Qt presents them, named by
// their words: "  Thank-You Card Sent" is read without its leading blanks.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton *b) : QAccessibleWidget(b, roleOf(b))
    {
        addControllingSignal(b->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return plainCaption(button()->accessibleName().isEmpty() ? button()->text() : button()->accessibleName());
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::Role role() const override { return roleOf(button()); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton *b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        if (auto *box = qobject_cast<QCheckBox *>(b))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        s.pressed = b->isDown();
        if (auto *push = qobject_cast<QPushButton *>(b))
            s.defaultButton = push->isDefault();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction())
            button()->animateClick();
        else if (action == toggleAction())
            button()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        const QKeySequence key = QKeySequence::mnemonic(button()->text());
        if ((action == pressAction() || action == toggleAction()) && !key.isEmpty())
            return {key.toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    static QAccessible::Role roleOf(const QAbstractButton *b)
    {
        if (!b->isCheckable())
            return QAccessible::Button;
        return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// A value under its caption; by default a screen reader hears the caption
// or the value alone, never both.
class ValueLabelAccessible : public PressableAccessible {
public:
    ValueLabelAccessible(QLabel *value, QLabel *caption)
        : PressableAccessible(value, QAccessible::StaticText), caption_(caption)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString caption = caption_ ? plainCaption(caption_->text()) : QString();
            const QString v = value();
            return v.isEmpty() || caption.isEmpty() ? caption + v : caption + u' ' + v;
        }
        case QAccessible::Value:
            return value();
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    // A value that explains itself on a click can be asked to by the reader.
    QStringList pressNames() const override
    {
        if (widget()->metaObject()->indexOfSignal("clicked()") < 0)
            return {};
        return {pressAction()};
    }
    void press() override { QMetaObject::invokeMethod(widget(), "clicked"); }
    QString value() const { return static_cast<QLabel *>(widget())->text().trimmed(); }
    QPointer<QLabel> caption_;
};

// A page tab, not the check box a checkable button would be taken for.
class PageTabAccessible : public PressableAccessible {
public:
    explicit PageTabAccessible(QAbstractButton *tab) : PressableAccessible(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tab()->accessibleName().isEmpty() ? plainCaption(tab()->text()) : tab()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isChecked();
        return s;
    }

private:
    void press() override { tab()->click(); }
    QAbstractButton *tab() const { return static_cast<QAbstractButton *>(widget()); }
};

class PageTabListAccessible : public QAccessibleWidget {
public:
    explicit PageTabListAccessible(QWidget *list) : QAccessibleWidget(list, QAccessible::PageTabList) {}
};

// A secondary window, which Qt would present as a filler; its caption names it.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Dialog) {}
};

QAccessibleInterface *nurvaneInterface(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto *box = qobject_cast<QComboBox *>(object))
        return new DropDownAccessible(box);
    if (object->property(PageTabProperty).toBool())
        if (auto *tab = qobject_cast<QAbstractButton *>(object))
            return new PageTabAccessible(tab);
    if (object->property(PageTabListProperty).toBool())
        return new PageTabListAccessible(static_cast<QWidget *>(object));
    if (object->property(DialogProperty).toBool())
        return new DialogAccessible(static_cast<QWidget *>(object));
    if (qobject_cast<QPushButton *>(object) || qobject_cast<QCheckBox *>(object) || qobject_cast<QRadioButton *>(object))
        return new ButtonAccessible(static_cast<QAbstractButton *>(object));
    if (auto *label = qobject_cast<QLabel *>(object)) {
        const QVariant caption = label->property(CaptionProperty);
        if (caption.isValid())
            return new ValueLabelAccessible(label, qobject_cast<QLabel *>(caption.value<QObject *>()));
    }
    return nullptr;
}

// An interface made before the widget was marked (setting a text makes
// one) is dropped, so the next question makes the right one.
template <class Wanted>
void renewInterface(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !dynamic_cast<Wanted *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(nurvaneInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceAsValue(QLabel *value, QLabel *caption)
{
    installAccessibility();
    value->setProperty(CaptionProperty, QVariant::fromValue<QObject *>(caption));
    // A label with no accessible name of its own tells the reader of each
    // new text.
    value->setAccessibleName(QString());
    renewInterface<ValueLabelAccessible>(value);
}

void announceAsPageTabs(QWidget *list, const QList<QAbstractButton *> &tabs)
{
    installAccessibility();
    list->setProperty(PageTabListProperty, true);
    renewInterface<PageTabListAccessible>(list);
    for (QAbstractButton *tab : tabs) {
        tab->setProperty(PageTabProperty, true);
        renewInterface<PageTabAccessible>(tab);
        // The reader hears which page came to the front.
        QObject::connect(tab, &QAbstractButton::toggled, tab, [tab] {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        });
    }
}

void announceAsDialog(QWidget *window)
{
    installAccessibility();
    window->setProperty(DialogProperty, true);
    renewInterface<DialogAccessible>(window);
}

QString plainCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // "&&" is one ampersand; a single one marks the mnemonic.
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                plain += u'&', ++i;
            continue;
        }
        plain += caption.at(i);
    }
    return plain.simplified();
}

} // namespace nurvane
