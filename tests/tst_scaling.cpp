// The main window on small and scaled screens: it opens within the screen,
// scrolls where it must, shows every control a keyboard user reaches, and
// draws every frame whole. The screen and the scale come from the
// environment (NURVANE_TEST_SCREEN, NURVANE_TEST_SCALE), and
// NURVANE_TEST_EXPECT says whether the window fits there ("fits") or must
// scroll ("scrolls").
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "support/pagecheck.h"
#include "support/testenv.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QBackingStore>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

bool expectScrolling() { return qgetenv("NURVANE_TEST_EXPECT") != "fits"; }

QScrollArea *clientArea(FrmBaby &w) { return child<QScrollArea>(&w, "clientArea"); }

// The part of `w` the client area shows, in the area's viewport.
QRect shownPart(QScrollArea *area, QWidget *w)
{
    const QRect inViewport(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return inViewport.intersected(area->viewport()->rect());
}

// Shown whole, or filling the view where it is larger than the view.
bool inView(QScrollArea *area, QWidget *w)
{
    const QRect part = shownPart(area, w);
    const QSize view = area->viewport()->size();
    return part.width() >= std::min(w->width(), view.width()) && part.height() >= std::min(w->height(), view.height());
}

// The control of a page that holds the focus widget (an editable
// drop-down's typing part counts as the drop-down).
QWidget *focusedControl(const QList<QWidget *> &controls)
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (controls.contains(w))
            return w;
    return nullptr;
}

// The window as it was drawn for the screen, in device pixels: its backing
// store (the offscreen platform's screen grab stops at the logical size).
QImage screenImage(FrmBaby &w)
{
    QCoreApplication::processEvents();
    QPaintDevice *device = w.backingStore() ? w.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    return *static_cast<QImage *>(device);
}

} // namespace

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    void window_opens_within_the_screen()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        QScrollArea *area = clientArea(w);
        QWidget *client = child<QWidget>(&w, "client");
        const QRect room = w.screen()->availableGeometry();
        QVERIFY2(room.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 window on a %3x%4 screen")
                                .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                                .arg(room.width()).arg(room.height())));
        // The client keeps its size and its place in the window whatever the screen.
        QCOMPARE(client->size(), QSize(582, 411));
        QCOMPARE(w.SSTab1()->parentWidget(), client);
        if (!expectScrolling()) {
            // Nothing changes where it fits.
            QCOMPARE(area->size(), client->size());
            QCOMPARE(area->viewport()->size(), client->size());
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(!area->verticalScrollBar()->isVisible());
            QCOMPARE(w.size(), w.sizeHint());
            return;
        }
        // The keyboard starts on the front page's tab, which is shown; the
        // bars tell where the view stands.
        QVERIFY(inView(area, QApplication::focusWidget()));
        QCOMPARE(-client->pos(), QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()));
        // Both ways, by mouse: the bars reach every part of the client.
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->horizontalScrollBar()->maximum(), client->width() - area->viewport()->width());
        QCOMPARE(area->verticalScrollBar()->maximum(), client->height() - area->viewport()->height());
        // The menu bar stays on the screen above the scrolling part.
        QVERIFY(w.menuBar()->isVisible());
        QVERIFY(room.contains(w.menuBar()->mapToGlobal(w.menuBar()->rect().bottomRight())));
    }

    // From the tab in front, Ctrl+PgDn through the six pages; on each page
    // Tab goes through every control, and each one it reaches is in view.
    void every_control_can_be_reached_and_is_shown()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        QScrollArea *area = clientArea(w);
        SSTab *tabs = w.SSTab1();
        QVERIFY(inView(area, QApplication::focusWidget()));
        for (int step = 1; step <= tabs->count(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
            const int page = tabs->currentIndex();
            QCOMPARE(page, (5 + step) % tabs->count());
            const QList<QWidget *> controls = tabStops(tabs->page(page));
            QVERIFY2(controls.size() > 5, qPrintable(QString::number(page)));
            QSet<QWidget *> reached;
            for (int i = 0; i < 2 * controls.size(); ++i) {
                QWidget *c = focusedControl(controls);
                if (!c)
                    break;
                QVERIFY2(inView(area, c), qPrintable(QStringLiteral("page %1: %2 is out of view").arg(page).arg(c->objectName())));
                reached.insert(c);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            for (QWidget *c : controls) {
                // Tab stops once in a group of option buttons; the arrow keys
                // move within it.
                auto *option = qobject_cast<QRadioButton *>(c);
                if (option && !reached.contains(c) && reached.contains(option->group()->buttons().constFirst())) {
                    option->group()->buttons().constFirst()->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                    QCOMPARE(QApplication::focusWidget(), c);
                    QVERIFY(inView(area, c));
                    continue;
                }
                QVERIFY2(reached.contains(c), qPrintable(QStringLiteral("page %1: Tab never reaches %2").arg(page).arg(c->objectName())));
            }
        }
        // The tabs themselves, along the row with the arrow keys.
        tabs->tabButton(tabs->currentIndex())->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QVERIFY(inView(area, QApplication::focusWidget()));
        }
    }

    // Nothing a user works with overlaps another control or runs into the
    // frame of its page.
    void controls_keep_clear_of_each_other_and_of_the_page_frame()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        SSTab *tabs = w.SSTab1();
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs->tabButton(page), Qt::LeftButton);
            QWidget *stack = tabs->page(page)->parentWidget();
            const QRect inside = static_cast<QFrame *>(stack)->contentsRect();
            const QList<QWidget *> controls = tabStops(tabs->page(page));
            for (QWidget *c : controls) {
                const QRect r(c->mapTo(stack, QPoint(0, 0)), c->size());
                QVERIFY2(inside.adjusted(4, 4, -4, -4).contains(r),
                         qPrintable(QStringLiteral("page %1: %2 meets the page frame").arg(page).arg(c->objectName())));
                for (QWidget *other : controls)
                    if (other != c && !c->isAncestorOf(other) && !other->isAncestorOf(c))
                        QVERIFY2(!r.intersects(QRect(other->mapTo(stack, QPoint(0, 0)), other->size())),
                                 qPrintable(QStringLiteral("page %1: %2 overlaps %3").arg(page).arg(c->objectName(), other->objectName())));
            }
        }
    }

    // Frames of lists, text boxes and rectangles show all four lines: at
    // fractional scales Qt can lose a frame line under the list it frames.
    void every_frame_is_drawn_whole()
    {
        TestEnv env;
        FrmBaby &w = env.startShown();
        SSTab *tabs = w.SSTab1();
        QStringList lost;
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs->tabButton(page), Qt::LeftButton);
            QList<QFrame *> frames;
            for (QFrame *f : tabs->page(page)->findChildren<QFrame *>())
                if (f->isVisibleTo(tabs->page(page)) && f->window() == &w && f->frameShape() != QFrame::NoFrame
                    && !qobject_cast<QLabel *>(f))
                    frames << f;
            QVERIFY(!frames.isEmpty());
            for (QFrame *f : frames) {
                // Seen whole: scrolled into view first where the window scrolls.
                const QRect inClient(f->mapTo(clientArea(w)->widget(), QPoint(0, 0)), f->size());
                clientArea(w)->ensureVisible(inClient.center().x(), inClient.center().y(), f->width() / 2 + 2,
                                             f->height() / 2 + 2);
                const QImage shot = screenImage(w);
                const qreal dpr = shot.devicePixelRatio();
                QCOMPARE(shot.size(), w.size() * dpr);
                const QRect r(f->mapTo(&w, QPoint(0, 0)), f->size());
                // Any device pixel of a line across the side, a third of
                // the way along it (clear of captions over frame tops and
                // of scroll bars), within a pixel of where it belongs.
                const auto lineAt = [&](QPointF along, bool horizontal) {
                    for (qreal d = -1.5; d <= 1.5; d += 1 / dpr) {
                        const QPointF at = horizontal ? along + QPointF(0, d) : along + QPointF(d, 0);
                        const QPoint p = (at * dpr).toPoint();
                        if (shot.rect().contains(p) && qGray(shot.pixel(p)) < 0xd8)
                            return true;
                    }
                    return false;
                };
                const qreal x = r.left() + r.width() / 3.0, y = r.top() + r.height() * 2 / 3.0;
                const std::pair<const char *, bool> sides[] = {
                    {"top", lineAt({x, qreal(r.top())}, true)},
                    {"bottom", lineAt({x, qreal(r.bottom())}, true)},
                    {"left", lineAt({qreal(r.left()), y}, false)},
                    {"right", lineAt({qreal(r.right()), y}, false)},
                };
                for (const auto &[side, drawn] : sides)
                    if (!drawn)
                        lost << QStringLiteral("page %1: the %2 line of %3").arg(page).arg(QLatin1StringView(side), f->objectName());
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("; "))));
    }
};

int main(int argc, char **argv)
{
    // The screen is set before the application exists: the offscreen
    // platform reads its screens from a file.
    QTemporaryDir dir;
    const QByteArray screen = qEnvironmentVariableIsSet("NURVANE_TEST_SCREEN") ? qgetenv("NURVANE_TEST_SCREEN")
                                                                                : QByteArray("1024x768");
    const QList<QByteArray> size = screen.split('x');
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (size.size() != 2 || !config.open(QIODevice::WriteOnly))
        qFatal("bad NURVANE_TEST_SCREEN %s", screen.constData());
    config.write("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " + size[0] + ", \"height\": "
                 + size[1] + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", qEnvironmentVariableIsSet("NURVANE_TEST_SCALE") ? qgetenv("NURVANE_TEST_SCALE")
                                                                               : QByteArray("2"));
    QApplication app(argc, argv);
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
