#include "ui/widgets.h"

#include "platform/twips.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <limits>

namespace nurvane {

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
