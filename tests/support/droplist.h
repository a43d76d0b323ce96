#pragma once
#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

namespace nurvane::test {

// Picks entry `row` from the open drop-down with the mouse, as a user does.
inline void pickFromDropDown(QComboBox *c, int row)
{
    QVERIFY(row >= 0 && row < c->count());
    c->showPopup();
    QAbstractItemView *view = c->view();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(c->currentIndex(), row);
}

} // namespace nurvane::test
