// What a screen reader is told: roles, names and values read through the
// accessible interfaces, never through widget properties.
#include "app/frmbaby.h"
#include "appointments/appointmentspage.h"
#include "general/generalpage.h"
#include "names/namespage.h"
#include "ui/accessibility.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "support/testenv.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

QAccessibleInterface *reader(QObject *o)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(o);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return iface;
}
QString nameOf(QObject *o) { return reader(o)->text(QAccessible::Name); }
QString valueOf(QObject *o) { return reader(o)->text(QAccessible::Value); }

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void value_labels_say_caption_and_value()
    {
        TestEnv env;  // today is 10 January 2001
        FrmBaby &w = env.start();
        GeneralPage *g = w.generalPage();
        const std::pair<QLabel *, QString> values[] = {
            {g->t0CurrentWeek, "Week:"},
            {g->t0Trimester, "Trimester:"},
            {g->t0DateDue, "Due Date:"},
            {g->t0Symptoms, "Physical changes:"},
        };
        for (const auto &[label, caption] : values) {
            QCOMPARE(reader(label)->role(), QAccessible::StaticText);
            QCOMPARE(nameOf(label), caption);
            QCOMPARE(valueOf(label), QString());
        }

        g->t0LastPeriod->setText(QStringLiteral("9/20/2000"));
        QTest::mouseClick(g->ct0UpdateInfo, Qt::LeftButton);
        QCOMPARE(nameOf(g->t0CurrentWeek), QStringLiteral("Week: 17"));
        QCOMPARE(valueOf(g->t0CurrentWeek), QStringLiteral("17"));
        QCOMPARE(nameOf(g->t0Trimester), QStringLiteral("Trimester: 2"));
        QCOMPARE(nameOf(g->t0DateDue), QStringLiteral("Due Date: 6/27/2001"));
        QCOMPARE(valueOf(g->t0DateDue), QStringLiteral("6/27/2001"));
        QVERIFY(nameOf(g->t0Symptoms).startsWith(QStringLiteral("Physical changes: Month 4 ")));
        QCOMPARE(valueOf(g->t0Symptoms), g->t0Symptoms->text());

        g->t0LastPeriod->setText(QStringLiteral("1/10/2001"));
        QTest::mouseClick(g->ct0UpdateInfo, Qt::LeftButton);
        QCOMPARE(nameOf(g->t0CurrentWeek), QStringLiteral("Week: 1"));
        // A date that cannot be used leaves no stale value to be read.
        g->t0LastPeriod->setText(QStringLiteral("soon"));
        QTest::mouseClick(g->ct0UpdateInfo, Qt::LeftButton);
        for (const auto &[label, caption] : values)
            QCOMPARE(nameOf(label), caption);
        env.dialogs.messages.clear();

        // A value that explains itself on a click can be asked to.
        QVERIFY(reader(g->t0DateDue)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        reader(g->t0DateDue)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY(env.dialogs.lastText().startsWith(QStringLiteral("Another way of calculating your due date")));
        QVERIFY(!reader(g->t0CurrentWeek)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    void weight_gain_percentage_says_caption_and_value()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(2);
        w.generalPage()->t0NormalWeight->setText(QStringLiteral("120"));
        AppointmentsPage *p = w.appointmentsPage();
        QCOMPARE(nameOf(p->t2TotalOfAve), QStringLiteral("Percentage of total average weight gain:"));
        p->t2CurrentWeight->setText(QStringLiteral("135"));
        QCOMPARE(nameOf(p->t2TotalOfAve), QStringLiteral("Percentage of total average weight gain: 55%"));
        QCOMPARE(valueOf(p->t2TotalOfAve), QStringLiteral("55%"));
    }

    void drop_downs_are_named_by_their_caption()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab1()->setCurrentIndex(1);
        NamesPage *p = w.namesPage();
        const std::pair<QComboBox *, QString> lists[] = {
            {p->t1BnamesCombo, "Boy's Names:"}, {p->t1GnamesCombo, "Girls Names:"}, {p->t1OriginCombo, "Origin:"},
            {p->t1FnameCombo, "First Name:"},   {p->t1MnameCombo, "Middle Name:"},
        };
        for (const auto &[list, caption] : lists) {
            QCOMPARE(reader(list)->role(), QAccessible::ComboBox);
            QCOMPARE(nameOf(list), caption);
            QCOMPARE(valueOf(list), list->currentText());
            QVERIFY(reader(list)->state().editable);
        }
        QCOMPARE(valueOf(p->t1OriginCombo), QStringLiteral("All"));

        // Whatever entry it shows, picked or typed.
        p->t1OriginCombo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p->t1OriginCombo, Qt::Key_Down);
        QCOMPARE(nameOf(p->t1OriginCombo), QStringLiteral("Origin:"));
        QCOMPARE(valueOf(p->t1OriginCombo), QStringLiteral("Arabic"));
        p->t1BnamesCombo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(p->t1BnamesCombo, QStringLiteral("Aaron"));
        QCOMPARE(nameOf(p->t1BnamesCombo), QStringLiteral("Boy's Names:"));
        QCOMPARE(valueOf(p->t1BnamesCombo), QStringLiteral("Aaron"));

        // Its list and its typing part are its children; the reader can open it.
        QAccessibleInterface *origin = reader(p->t1OriginCombo);
        QCOMPARE(origin->childCount(), 2);
        QCOMPARE(origin->child(1)->object(), p->t1OriginCombo->lineEdit());
        QCOMPARE(origin->indexOfChild(origin->child(0)), 0);
        QVERIFY(!origin->state().expanded);
        origin->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(p->t1OriginCombo->view()->isVisible());
        QVERIFY(origin->state().expanded);
        p->t1OriginCombo->hidePopup();
    }

    // Any drop-down beside a caption that names it as buddy, on any page.
    void drop_down_named_by_its_buddy()
    {
        installAccessibility();
        QWidget host;
        auto *caption = new QLabel(QStringLiteral("&Category:"), &host);
        auto *fixed = new QComboBox(&host);
        fixed->addItems({QStringLiteral("Clothes"), QStringLiteral("Toys")});
        caption->setBuddy(fixed);
        auto *unnamed = new QComboBox(&host);
        unnamed->addItem(QStringLiteral("Crib"));
        QCOMPARE(nameOf(fixed), QStringLiteral("Category:"));
        QCOMPARE(valueOf(fixed), QStringLiteral("Clothes"));
        QCOMPARE(reader(fixed)->childCount(), 1);
        fixed->setCurrentIndex(1);
        QCOMPARE(nameOf(fixed), QStringLiteral("Category:"));
        QCOMPARE(valueOf(fixed), QStringLiteral("Toys"));
        // With no caption at all the entry is all there is to say.
        QCOMPARE(nameOf(unnamed), QStringLiteral("Crib"));
    }

    void tabs_are_page_tabs_in_a_page_tab_list()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SSTab *tabs = w.SSTab1();
        const QStringList captions = {"General Information", "Name Your Baby", "Prenatal Appointments",
                                      "Announcements & Shower", "Wish List & Check List", "Tips & Personal Notes"};
        QAccessibleInterface *list = reader(tabs->tabButton(0)->parentWidget());
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 6);
        const auto selected = [&] {
            QList<int> on;
            for (int i = 0; i < 6; ++i)
                if (reader(tabs->tabButton(i))->state().selected)
                    on << i;
            return on;
        };
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface *tab = reader(tabs->tabButton(i));
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), captions[i]);
            QCOMPARE(list->child(i)->object(), tabs->tabButton(i));
            QCOMPARE(tab->parent()->object(), list->object());
            QVERIFY(tab->state().selectable);
            QVERIFY(!tab->state().checkable);
        }
        QCOMPARE(selected(), QList<int>{5});
        // The pages are named after their tabs.
        QCOMPARE(nameOf(tabs->page(2)), captions[2]);

        QTest::mouseClick(tabs->tabButton(1), Qt::LeftButton);
        QCOMPARE(selected(), QList<int>{1});
        // Ctrl+Tab and the reader's own press move the selection too.
        QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(selected(), QList<int>{2});
        reader(tabs->tabButton(4))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs->currentIndex(), 4);
        QCOMPARE(selected(), QList<int>{4});
    }

    // Every control a user can reach on every page has a name of its own;
    // a drop-down's name is never the entry it happens to show.
    void every_control_on_every_page_is_named()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SSTab *tabs = w.SSTab1();
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs->tabButton(page), Qt::LeftButton);
            const QList<QWidget *> controls = tabs->page(page)->findChildren<QWidget *>();
            int named = 0;
            for (QWidget *c : controls) {
                if (!c->isVisibleTo(tabs->page(page)) || c->focusPolicy() == Qt::NoFocus || c->inherits("QAbstractItemView")
                    || (qobject_cast<QLineEdit *>(c) && qobject_cast<QComboBox *>(c->parentWidget())))
                    continue;
                const QString name = nameOf(c);
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(c->objectName())));
                if (auto *combo = qobject_cast<QComboBox *>(c)) {
                    combo->setCurrentIndex(combo->count() - 1);
                    QVERIFY2(combo->currentText().isEmpty() || name != combo->currentText(), qPrintable(c->objectName()));
                }
                ++named;
            }
            QVERIFY2(named > 3, qPrintable(QString::number(page)));
        }
        QCOMPARE(nameOf(w.findChild<QComboBox *>(QStringLiteral("t6DatesCombo"))), QStringLiteral("Date:"));
    }

    void entry_fields_say_caption_and_text()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QLineEdit *provider = w.generalPage()->t0Provider;
        provider->setText(QStringLiteral("Dr. Able"));
        QCOMPARE(reader(provider)->role(), QAccessible::EditableText);
        QCOMPARE(nameOf(provider), QStringLiteral("Care Provider:"));
        QCOMPARE(valueOf(provider), QStringLiteral("Dr. Able"));
    }

    void plain_captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        QTest::newRow("mnemonic") << "&Close" << "Close";
        QTest::newRow("doubled ampersand") << "Tips && Personal Notes" << "Tips & Personal Notes";
        QTest::newRow("both") << "&Wish list && Check List" << "Wish list & Check List";
        QTest::newRow("none") << "Week:" << "Week:";
        QTest::newRow("trailing ampersand") << "A&" << "A";
    }
    void plain_captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        QCOMPARE(plainCaption(caption), plain);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
