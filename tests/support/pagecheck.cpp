#include "support/pagecheck.h"

#include "data/plannerdb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocumentFragment>

namespace nurvane::test {

void addLayoutColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twipsBox");
}

void addLayoutRow(const char *name, const char *caption, QRect twipsBox)
{
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << twipsBox;
}

QString captionOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return w->accessibleName();
    return {};
}

QList<QWidget *> tabStops(QWidget *page)
{
    QList<QWidget *> controls;
    for (QWidget *c : page->findChildren<QWidget *>())
        if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled() && c->isVisibleTo(page) && c->window() == page->window()
            && !qobject_cast<QComboBox *>(c->parentWidget()))
            controls << c;
    return controls;
}

QStringList lineTexts(const QListWidget *list)
{
    QStringList l;
    for (int i = 0; i < list->count(); ++i)
        l << list->item(i)->text();
    return l;
}

bool clickLine(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    if (!item)
        return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

QStringList storedRows(const PlannerDb &db, const QString &sql)
{
    QStringList rows;
    for (const QSqlRecord &r : db.select(sql)) {
        QStringList cols;
        for (int i = 0; i < r.count(); ++i)
            cols << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        rows << cols.join(u'|');
    }
    return rows;
}

} // namespace nurvane::test
