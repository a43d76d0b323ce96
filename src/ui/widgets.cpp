#include "ui/widgets.h"

#include "platform/twips.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QCompleter>
#include <QCoreApplication>
#include <QListView>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <limits>

namespace nurvane {

namespace {

// Enter with no modifier but the keypad's; a held key presses once.
bool isEnter(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EnterPresses : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

class FrameTwin : public QWidget {
public:
    explicit FrameTwin(QAbstractScrollArea *framed) : QWidget(framed->parentWidget()), framed_(framed)
    {
        setObjectName(framed->objectName() + QStringLiteral("Frame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        framed->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            follow();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            update();
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        // The frame exactly as the box draws it (QFrame::drawFrame).
        QStyleOptionFrame option;
        option.initFrom(framed_);
        option.rect = rect().adjusted(1, 1, -1, -1);
        option.frameShape = framed_->frameShape();
        option.lineWidth = framed_->lineWidth();
        option.midLineWidth = framed_->midLineWidth();
        if (framed_->frameShadow() == QFrame::Sunken)
            option.state |= QStyle::State_Sunken;
        else if (framed_->frameShadow() == QFrame::Raised)
            option.state |= QStyle::State_Raised;
        QPainter painter(this);
        framed_->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, framed_);
    }

private:
    void follow()
    {
        setGeometry(framed_->geometry().adjusted(-1, -1, 1, 1));
        setVisible(!framed_->isHidden());
        raise();
    }
    QAbstractScrollArea *framed_;
};

} // namespace

void keepFramesWhole(QWidget *root)
{
    for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>()) {
        // Drop-down lists pop up in windows of their own.
        if (area->window() != root->window() || area->frameShape() == QFrame::NoFrame
            || area->property("nurvaneFrameTwin").toBool())
            continue;
        area->setProperty("nurvaneFrameTwin", true);
        new FrameTwin(area);
    }
}

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    // Tab reaches it; a mouse click does not leave a focus frame behind.
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void ClickLabel::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e) || (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier)) {
        if (!e->isAutoRepeat())
            emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void pressOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterPresses(button));
}

QString exactText(const QPlainTextEdit *field)
{
    QString text = field->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QLabel *caption(QWidget *page, const char *name, const QString &text, QRect r, bool wrap)
{
    auto *l = new QLabel(text, page);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(wrap);
    if (!wrap && l->textFormat() != Qt::RichText)
        r.setWidth(std::max(r.width(), l->fontMetrics().horizontalAdvance(text) + 2));
    l->setGeometry(r);
    return l;
}

QPushButton *pushButton(QWidget *page, const char *name, const QString &caption, QRect r)
{
    auto *b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    pressOnEnter(b);
    return b;
}

QLineEdit *captionedField(QWidget *page, const char *name, const char *labelName, const QString &labelText,
                          int left, int top, int width, int labelWidth)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(twipsRect(left, top, width, 285));
    QLabel *l = caption(page, labelName, labelText, twipsRect(left, top - 240, labelWidth ? labelWidth : width, 255));
    l->setBuddy(edit);
    edit->setAccessibleName(labelText);
    return edit;
}

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void makeEditable(QComboBox *c)
{
    static QPointer<QCompleter> placeholder;
    if (!placeholder)
        placeholder = new QCompleter(QCoreApplication::instance());
    auto *edit = new QLineEdit(c);
    edit->setPalette(c->palette());
    edit->setCompleter(placeholder);
    c->setLineEdit(edit);
    c->setCompleter(nullptr);
}

void PopupOnDemand::showPopup()
{
    if (!popupReady_) {
        popupReady_ = true;
        view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (auto *v = qobject_cast<QListView *>(view()))
            v->setUniformItemSizes(true);
    }
    QComboBox::showPopup();
}

} // namespace nurvane
