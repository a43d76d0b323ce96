#include "timers/kickcounter.h"

#include "data/plannerdb.h"
#include "platform/datetext.h"
#include "timers/timerstore.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace nurvane {

namespace {

QString movementsText(int n)
{
    return n == 1 ? QStringLiteral("1 movement") : QStringLiteral("%1 movements").arg(n);
}

} // namespace

KickCounter::KickCounter(PageContext &ctx) : TimerWindow(ctx, "KickCounter", QStringLiteral("Kick Counter"))
{
    cmdStart = button("cmdStart", QStringLiteral("&Start"), 2);
    cmdStop = button("cmdStop", QStringLiteral("S&top"));
    cmdMovement = button("cmdMovement", QStringLiteral("&Movement"), 3);
    cmdMovement->setAccessibleDescription(QStringLiteral("Space or Enter counts a movement."));
    auto *timeCaption = label("lblElapsedCaption", QStringLiteral("Time:"));
    auto *countCaption = label("lblCountCaption", QStringLiteral("Movements:"));
    timeCaption->setAlignment(Qt::AlignCenter);
    countCaption->setAlignment(Qt::AlignCenter);
    lblElapsed = valueLabel("lblElapsed", timeCaption->text(), 3);
    lblCount = valueLabel("lblCount", countCaption->text(), 3);
    lblStatus = label("lblStatus", QString());
    lblList = label("lblList", QStringLiteral("&Past sessions:"));
    lstSessions = list("lstSessions", lblList,
                       {QStringLiteral("Date"), QStringLiteral("Start"), QStringLiteral("Movements"),
                        QStringLiteral("Minutes")});
    lblGuidance = label("lblGuidance", Guidance);
    cmdClose = button("cmdClose", QStringLiteral("&Close"));

    auto *top = new QHBoxLayout;
    top->addWidget(cmdStart, 3);
    top->addWidget(cmdStop, 1);
    auto *values = new QGridLayout;
    values->addWidget(timeCaption, 0, 0);
    values->addWidget(countCaption, 0, 1);
    values->addWidget(lblElapsed, 1, 0);
    values->addWidget(lblCount, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblGuidance, 1);
    bottom->addWidget(cmdClose);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(cmdMovement);
    all->addLayout(values);
    all->addWidget(lblStatus);
    all->addWidget(lblList);
    all->addWidget(lstSessions, 1);
    all->addLayout(bottom);
    resize(440, 460);

    connect(cmdStart, &QPushButton::clicked, this, &KickCounter::StartSession);
    connect(cmdMovement, &QPushButton::clicked, this, &KickCounter::Movement);
    connect(cmdStop, &QPushButton::clicked, this, &KickCounter::StopSession);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    showState(false);
}

void KickCounter::load()
{
    sessions_ = loadKickSessions(ctx_.db);
    followNewest(running_, sessions_);
    QList<QTreeWidgetItem *> lines;
    lines.reserve(sessions_.size());
    for (const KickSession &s : sessions_)
        if (!running_.isValid() || s.id != running_.id())
            lines.append(listLine(lineTexts(s), s.id));
    lstSessions->clear();
    lstSessions->addTopLevelItems(lines);
    showState(false);
}

QStringList KickCounter::lineTexts(const KickSession &s) const
{
    const QDateTime local = s.start.toLocalTime();
    return {shortDateText(local.date()), timeText(local.time()), QString::number(s.movements),
            s.running() ? QStringLiteral("not stopped") : QString::number(minutesTaken(s.seconds()))};
}

qint64 KickCounter::newestId() const
{
    return sessions_.isEmpty() ? 0 : sessions_.first().id;
}

void KickCounter::mainAction()
{
    if (running_.isValid())
        Movement();
    // Between sessions only the Start button itself starts one: a key
    // pressed once too often after the tenth movement starts nothing.
}

QWidget *KickCounter::startingFocus() const
{
    return running_.isValid() ? cmdMovement : cmdStart;
}

void KickCounter::StartSession()
{
    if (running_.isValid())
        return;
    QDateTime latest;
    if (!sessions_.isEmpty())
        latest = std::max(sessions_.first().start, sessions_.first().end);
    const QDateTime start = stampNow(latest);
    qint64 id = 0;
    if (!store(QStringLiteral("The session could not be saved, so it has not started."),
               [&] { id = addKickSession(ctx_.db, start); }))
        return;
    stamped(start);
    running_ = RunningSpan::startedNow(id, start, monotonicNow());
    sessions_.prepend({id, start, {}, 0});
    endedByItself_ = false;
    showState(true);
    cmdMovement->setFocus(Qt::OtherFocusReason);
}

void KickCounter::Movement()
{
    if (!running_.isValid())
        return;
    const qint64 id = running_.id();
    const QDateTime endIfLast = running_.endAt(monotonicNow());
    std::optional<KickSession> stored;
    if (!storeOnNewest(QStringLiteral("This movement could not be saved, so it is not counted."), id, newestId(),
                       [&] {
                           stored = countMovement(ctx_.db, id, endIfLast);
                           return stored.has_value();
                       }))
        return;
    sessions_.first() = *stored;
    if (!stored->running()) {
        stamped(stored->end);
        ended(true);
        return;
    }
    showState(true);
}

void KickCounter::StopSession()
{
    if (!running_.isValid())
        return;
    const qint64 id = running_.id();
    const QDateTime end = running_.endAt(monotonicNow());
    if (!storeOnNewest(QStringLiteral("The end of this session could not be saved, so it is still going on."), id,
                       newestId(), [&] { return endKickSession(ctx_.db, id, end); }))
        return;
    stamped(end);
    sessions_.first().end = end;
    ended(false);
}

void KickCounter::ended(bool byItself)
{
    running_ = {};
    endedByItself_ = byItself;
    const KickSession &s = sessions_.first();
    lstSessions->insertTopLevelItem(0, listLine(lineTexts(s), s.id));
    showState(true);
    // The finished session is picked in the list, where the keys can read it
    // and a key pressed once too often does nothing.
    lstSessions->setCurrentItem(lstSessions->topLevelItem(0));
    lstSessions->setFocus(Qt::OtherFocusReason);
}

void KickCounter::showState(bool tell)
{
    const bool counting = running_.isValid();
    cmdStart->setEnabled(!counting);
    cmdMovement->setEnabled(counting);
    cmdStop->setEnabled(counting);
    const KickSession *last = sessions_.isEmpty() ? nullptr : &sessions_.first();
    qint64 seconds = 0;
    QString status;
    if (counting) {
        seconds = running_.elapsedMs(monotonicNow()) / 1000;
        status = QStringLiteral("Press Movement each time you feel your baby move. The session ends by itself at "
                                "%1 movements.")
                     .arg(MovementsPerSession);
    } else if (last) {
        seconds = last->seconds();
        const QString took = durationWords(seconds);
        if (endedByItself_)
            status = QStringLiteral("%1 took %2.").arg(movementsText(last->movements), took);
        else
            status = QStringLiteral("Last session: %1 in %2.").arg(movementsText(last->movements), took);
    } else {
        status = QStringLiteral("Press Start, then Movement each time you feel your baby move.");
    }
    lblElapsed->setText(clockText(seconds));
    lblCount->setText(QString::number(last ? last->movements : 0));
    if (lblStatus->text() != status) {
        lblStatus->setText(status);
        fitTexts();
    }
    if (tell) {
        announce(lblCount);
        announce(lblElapsed);
        tickSoon();
    }
}

int KickCounter::ticked()
{
    if (!running_.isValid())
        return 1000;
    const qint64 elapsed = running_.elapsedMs(monotonicNow());
    lblElapsed->setText(clockText(elapsed / 1000));
    return int(1000 - elapsed % 1000) + 5;
}

} // namespace nurvane
