// What a screen reader is told: roles, names and values read through the
// accessible interfaces, never through widget properties.
#include "app/frmbaby.h"
#include "app/instructionwindow.h"
#include "appointments/appointmentspage.h"
#include "general/generalpage.h"
#include "names/namespage.h"
#include "notes/notespage.h"
#include "shower/showerpage.h"
#include "ui/accessibility.h"
#include "ui/entryfields.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "support/testenv.h"
#include "wishlist/wishlistpage.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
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
QString descriptionOf(QObject *o) { return reader(o)->text(QAccessible::Description); }

// The lines of a drop-down's list a screen reader is told are selected.
QStringList selectedEntries(QComboBox *box)
{
    QAccessibleInterface *list = reader(box)->child(0);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->state().selected)
            names << list->child(i)->text(QAccessible::Name);
    return names;
}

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

    // A fixed drop-down's entry reaches the screen reader as the selected
    // line of its list, whichever way it was chosen; the items list says
    // which list it shows.
    void wish_list_selector_tells_its_entry()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.SSTab1()->setCurrentIndex(4);
        WishListPage *p = w.wishListPage();
        QComboBox *selector = p->t5SelectlistCombo;
        QCOMPARE(nameOf(selector), QStringLiteral("Choose a list"));
        QCOMPARE(selectedEntries(selector), QStringList{"Wish List"});
        QCOMPARE(nameOf(p->t5WishItemsLst), QStringLiteral("Wish List Items:"));
        selector->setFocus(Qt::TabFocusReason);
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(selector->currentText(), QStringLiteral("Baby Clothes"));
        QCOMPARE(selectedEntries(selector), QStringList{"Baby Clothes"});
        QCOMPARE(valueOf(selector), QStringLiteral("Baby Clothes"));
        QCOMPARE(nameOf(p->t5WishItemsLst), QStringLiteral("Baby Clothes Items:"));
        // The caption on the screen stays as it is for every list.
        QCOMPARE(child<QLabel>(&w, "Label41")->text(), QStringLiteral("Wish List Items:"));
        QTest::keyClick(selector, Qt::Key_End);
        QCOMPARE(selectedEntries(selector), QStringList{"Maternity Clothes"});
        QCOMPARE(nameOf(p->t5WishItemsLst), QStringLiteral("Maternity Clothes Items:"));
        // An editable drop-down with nothing picked has no line selected.
        w.SSTab1()->setCurrentIndex(1);
        QComboBox *boys = w.namesPage()->t1BnamesCombo;
        QCOMPARE(selectedEntries(boys), QStringList{});
        boys->setCurrentIndex(2);
        QCOMPARE(selectedEntries(boys), QStringList{boys->itemText(2)});
    }

    // Names are the words a caption shows, without the blanks some
    // captions carry; roles, states and presses are those of Qt's own buttons.
    void button_names_are_their_words_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("two leading blanks") << 3 << "t4ThankyouChk" << "Thank-You Card Sent" << int(QAccessible::CheckBox);
        QTest::newRow("equipment box") << 4 << "t5BassinetChk" << "Bassinet" << int(QAccessible::CheckBox);
        QTest::newRow("wish-list box") << 4 << "t5HaveItemChk" << "Have Item" << int(QAccessible::CheckBox);
        QTest::newRow("two blanks inside") << 2 << "t2cUpdateAppointment" << "Update Appointment" << int(QAccessible::Button);
        QTest::newRow("option button") << 1 << "t1GirlChk" << "Girl's Names" << int(QAccessible::RadioButton);
        QTest::newRow("push button") << 5 << "t6commands_4" << "Save Entry" << int(QAccessible::Button);
    }
    void button_names_are_their_words()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        TestEnv env;
        FrmBaby &w = env.start();
        w.SSTab1()->setCurrentIndex(page);
        auto *b = w.SSTab1()->page(page)->findChild<QAbstractButton *>(control);
        QVERIFY(b);
        QAccessibleInterface *iface = reader(b);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(int(iface->role()), role);
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        if (b->isCheckable()) {
            QVERIFY(iface->state().checkable);
            QVERIFY(!iface->state().checked);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(b->isChecked());
            QVERIFY(iface->state().checked);
        } else {
            QVERIFY(!iface->state().checkable);
            QSignalSpy pressed(b, &QAbstractButton::clicked);
            actions->doAction(QAccessibleActionInterface::pressAction());
            QTRY_COMPARE(pressed.count(), 1);
        }
        // A disabled one cannot be pressed.
        b->setEnabled(false);
        QVERIFY(actions->actionNames().isEmpty() || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    void a_mnemonic_is_the_buttons_shortcut()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.showInstructions(0);
        QAccessibleInterface *close = reader(w.instructionWindow()->Command1);
        QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Close"));
        QCOMPARE(close->text(QAccessible::Accelerator), QKeySequence(Qt::ALT | Qt::Key_C).toString(QKeySequence::NativeText));
        QCOMPARE(close->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{QKeySequence(Qt::ALT | Qt::Key_C).toString(QKeySequence::NativeText)});
    }

    // Two pairs of controls carry the same captions; each says what it does.
    void same_captions_are_told_apart()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        NamesPage *p = w.namesPage();
        const std::pair<QWidget *, QString> controls[] = {
            {p->t1cboys, "Show boys' names in the list"},
            {p->t1cGirls, "Show girls' names in the list"},
            {p->t1BoyChk, "Choose boys' names"},
            {p->t1GirlChk, "Choose girls' names"},
        };
        for (const auto &[c, description] : controls)
            QCOMPARE(descriptionOf(c), description);
        QCOMPARE(nameOf(p->t1cboys), nameOf(p->t1BoyChk));
        // The guest list has no caption of its own above it.
        ShowerPage *s = w.showerPage();
        QCOMPARE(nameOf(s->t4GuestsLst), QStringLiteral("Guests"));
        QCOMPARE(descriptionOf(s->t4GuestsLst), QStringLiteral("(Click to edit)"));
    }

    // The editing-keys help that shows beside the note field is the field's
    // description while it shows: a screen reader tells it with the field.
    void editing_keys_help_is_told_with_the_note_field()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        NotesPage *n = w.notesPage();
        QCOMPARE(descriptionOf(n->t6Notestxt), QString());
        QTest::mouseClick(n->t6Notestxt->viewport(), Qt::LeftButton);
        QVERIFY(n->t6Notestxt->hasFocus());
        QCOMPARE(descriptionOf(n->t6Notestxt), editingKeysHelp());
        QCOMPARE(n->t6windowskeys->text(), editingKeysHelp());
        // A menu over the field keeps it; leaving the field clears both.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(n->t6Notestxt, &popup);
        QCOMPARE(descriptionOf(n->t6Notestxt), editingKeysHelp());
        QTest::keyClick(n->t6Notestxt, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(!n->t6Notestxt->hasFocus());
        QCOMPARE(descriptionOf(n->t6Notestxt), QString());
        QCOMPARE(n->t6windowskeys->text(), QString());
    }

    void instructions_window_is_a_dialog_named_by_its_caption()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        w.showInstructions(2);
        InstructionWindow *win = w.instructionWindow();
        QCOMPARE(reader(win)->role(), QAccessible::Dialog);
        QCOMPARE(nameOf(win), QStringLiteral("Tab 3 Instructions"));
        w.showInstructions(5);
        QCOMPARE(nameOf(win), QStringLiteral("Tab 6 Instructions"));
        QCOMPARE(nameOf(win->Text1), QStringLiteral("Instructions"));
        // The main window stays the program's frame.
        QCOMPARE(reader(&w)->role(), QAccessible::Window);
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
        QTest::newRow("leading blanks") << "  Thank-You Card Sent" << "Thank-You Card Sent";
        QTest::newRow("doubled blank") << "Update  Appointment" << "Update Appointment";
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
