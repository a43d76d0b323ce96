#include "timers/timerwindow.h"

#include "data/dberror.h"
#include "data/plannerdb.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "ui/accessibility.h"
#include "ui/look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace nurvane {

namespace {

const char *const QuietCaption = "nurvaneQuietCaption";

// Qt tells a reader of every new text of a label; a running time would be
// read out each second. This one answers with its caption and value when
// asked and is announced only on purpose.
class QuietValueAccessible : public QAccessibleWidget {
public:
    explicit QuietValueAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        const auto *l = static_cast<const QLabel *>(widget());
        switch (t) {
        case QAccessible::Name:
            return l->property(QuietCaption).toString() + u' ' + l->text();
        case QAccessible::Value:
            return l->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *quietInterface(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object); label && label->property(QuietCaption).isValid())
        return new QuietValueAccessible(label);
    return nullptr;
}

bool isActionKey(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier
           && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

// A change made by either timer window touches only its own table; the
// other one need not read its rows again for it.
int timerWrites = 0;

} // namespace

TimerWindow::TimerWindow(PageContext &ctx, const char *name, const QString &title)
    : QWidget(nullptr, Qt::Window), ctx_(ctx)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    ticker_.setSingleShot(true);
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &TimerWindow::tick);
}

QPushButton *TimerWindow::button(const char *name, const QString &caption, double scale)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Enter presses the button that has the focus, as Space does.
    b->setAutoDefault(true);
    if (scale != 1) {
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        f.setBold(true);
        b->setFont(f);
        b->setMinimumHeight(b->fontMetrics().height() * 3);
    }
    return b;
}

QLabel *TimerWindow::label(const char *name, const QString &text, double scale)
{
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(scale == 1);
    if (scale != 1) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    l->setText(text);
    return l;
}

QLabel *TimerWindow::valueLabel(const char *name, const QString &caption, double scale)
{
    static const bool installed = [] {
        QAccessible::installFactory(quietInterface);
        return true;
    }();
    Q_UNUSED(installed);
    QLabel *l = label(name, QString(), scale);
    setValueCaption(l, caption);
    // With a name of its own, a label's new texts are not announced.
    l->setAccessibleName(caption);
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(l);
        iface && !dynamic_cast<QuietValueAccessible *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    return l;
}

void TimerWindow::setValueCaption(QLabel *value, const QString &caption)
{
    const QVariant shown = value->property(QuietCaption);
    if (shown.isValid() && shown.toString() == caption)
        return;
    value->setProperty(QuietCaption, caption);
}

void TimerWindow::announce(QLabel *value)
{
    QAccessibleEvent named(value, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    emit announced(value);
}

QTreeWidget *TimerWindow::list(const char *name, QLabel *caption, const QStringList &headers)
{
    auto *t = new QTreeWidget(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setColumnCount(int(headers.size()));
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->header()->setStretchLastSection(true);
    t->header()->setSectionResizeMode(QHeaderView::Stretch);
    t->setMinimumWidth(t->fontMetrics().averageCharWidth() * 12 * int(headers.size()));
    t->setAccessibleName(plainCaption(caption->text()));
    caption->setBuddy(t);
    t->installEventFilter(this);
    // The line the keys move to is the one picked: a line the focus marks
    // is never left unpicked.
    connect(t, &QTreeWidget::currentItemChanged, t, [](QTreeWidgetItem *current) {
        if (current && !current->isSelected())
            current->setSelected(true);
    });
    return t;
}

void TimerWindow::reload(bool tell)
{
    try {
        load();
    } catch (const DbError &e) {
        if (tell)
            ctx_.dialogs().message(QStringLiteral("The timer could not read the planner. ") + reason(e),
                                   MsgIcon::Stop);
    }
}

void TimerWindow::plannerChanged()
{
    if (timerWrites == 0 && isVisible())
        reload();
}

bool TimerWindow::store(const QString &notStored, const std::function<void()> &change)
{
    ++timerWrites;
    try {
        change();
        --timerWrites;
        return true;
    } catch (const DbError &e) {
        --timerWrites;
        ctx_.dialogs().message(notStored + u' ' + reason(e), MsgIcon::Stop);
    }
    // The window shows what the file holds, not what was meant to be stored.
    reload(false);
    return false;
}

bool TimerWindow::storeOnNewest(const QString &notStored, qint64 id, qint64 newestId,
                                const std::function<bool()> &change)
{
    bool applied = false;
    if (!store(notStored, [&] { applied = change(); }))
        return false;
    if (applied && id == newestId)
        return true;
    reload();
    return false;
}

QString TimerWindow::reason(const DbError &e) const
{
    if (e.number() == ErrReadOnly)
        return QStringLiteral("The planner database \"%1\" can only be read.")
            .arg(QDir::toNativeSeparators(ctx_.db.path()));
    return e.text();
}

QDateTime TimerWindow::wallNow() const { return ctx_.platform.clock->nowUtc(); }

qint64 TimerWindow::monotonicNow() const { return ctx_.platform.clock->monotonicMs(); }

QDateTime TimerWindow::stampNow(const QDateTime &latestStored) const
{
    return nextStamp(wallNow(), monotonicNow(), latestStored, lastStamp_);
}

void TimerWindow::stamped(const QDateTime &moment)
{
    lastStamp_ = Stamp{moment, monotonicNow()};
}

void TimerWindow::tick()
{
    ticker_.start(std::max(10, ticked()));
}

void TimerWindow::tickSoon()
{
    if (isVisible())
        ticker_.start(0);
}

void TimerWindow::keyPressEvent(QKeyEvent *e)
{
    if (isActionKey(e)) {
        mainAction();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TimerWindow::eventFilter(QObject *watched, QEvent *e)
{
    // The lists would take Space for a selection the arrows already make.
    if (e->type() == QEvent::KeyPress && qobject_cast<QTreeWidget *>(watched)
        && isActionKey(static_cast<QKeyEvent *>(e))) {
        mainAction();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TimerWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    reload();
    if (!sized_) {
        sized_ = true;
        fitTexts();
        centreOnScreen(this);
    }
    // Coming back from the task bar leaves the keyboard where it was.
    if (QWidget *w = startingFocus(); w && !e->spontaneous())
        w->setFocus(Qt::OtherFocusReason);
    ticker_.start(0);
}

void TimerWindow::fitTexts()
{
    // A layout's minimum leaves out how tall wrapped texts grow when the
    // window is narrow; below that they would be drawn over each other.
    layout()->invalidate();
    layout()->activate();
    const int width = layout()->minimumSize().width();
    setMinimumSize(width, std::max(layout()->minimumSize().height(), layout()->minimumHeightForWidth(width)));
}

void TimerWindow::hideEvent(QHideEvent *e)
{
    ticker_.stop();
    QWidget::hideEvent(e);
}

QTreeWidgetItem *listLine(const QStringList &texts, qint64 id)
{
    auto *line = new QTreeWidgetItem(texts);
    line->setData(0, Qt::UserRole, id);
    return line;
}

qint64 lineId(const QTreeWidgetItem *line)
{
    return line ? line->data(0, Qt::UserRole).toLongLong() : 0;
}

QString momentText(const QDateTime &utc, const QDate &today)
{
    const QDateTime local = utc.toLocalTime();
    const QString time = timeText(local.time());
    return local.date() == today ? time : shortDateText(local.date()) + u' ' + time;
}

} // namespace nurvane
