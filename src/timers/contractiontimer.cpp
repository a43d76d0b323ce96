#include "timers/contractiontimer.h"

#include "data/plannerdb.h"
#include "platform/dialogs.h"
#include "timers/timerstore.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace nurvane {

namespace {

const QString StartCaption = QStringLiteral("&Start");
const QString StopCaption = QStringLiteral("&Stop");
const QString NoNumber = QStringLiteral(
    "No phone number for your care provider is on the General Information page. Type it in \"Emergency Phone:\" "
    "beside \"Care Provider:\", or in the clinic's \"Phone:\", and click \"Update Information\" to keep it.");

QDateTime latestOf(const QList<Contraction> &newestFirst)
{
    if (newestFirst.isEmpty())
        return {};
    const Contraction &c = newestFirst.first();
    return c.running() ? c.start : std::max(c.start, c.end);
}

} // namespace

ContractionTimer::ContractionTimer(PageContext &ctx, std::function<CareProviderPhones()> phones)
    : TimerWindow(ctx, "ContractionTimer", QStringLiteral("Contraction Timer")), phones_(std::move(phones))
{
    cmdStartStop = button("cmdStartStop", StartCaption, 3);
    cmdStartStop->setAccessibleDescription(QStringLiteral("Space or Enter starts and stops the timer."));
    lblTimeCaption = label("lblTimeCaption", QString());
    lblTimeCaption->setAlignment(Qt::AlignCenter);
    lblTime = valueLabel("lblTime", QStringLiteral("No contraction yet:"), 4);
    lblSummary = label("lblSummary", QString());
    lblCallPattern = label("lblCallPattern", QString());
    QFont bold = lblCallPattern->font();
    bold.setBold(true);
    lblCallPattern->setFont(bold);
    lblList = label("lblList", QStringLiteral("Contractions, &newest first:"));
    lstContractions = list("lstContractions", lblList,
                           {QStringLiteral("Start"), QStringLiteral("Duration"), QStringLiteral("Interval")});
    cmdDelete = button("cmdDelete", QStringLiteral("&Delete"));
    cmdClearAll = button("cmdClearAll", QStringLiteral("Clear &All"));
    cmdCallProvider = button("cmdCallProvider", QStringLiteral("Call Care &Provider"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));

    auto *timing = new QVBoxLayout;
    timing->addWidget(lblTimeCaption);
    timing->addWidget(lblTime);
    auto *top = new QHBoxLayout;
    top->addWidget(cmdStartStop, 3);
    top->addLayout(timing, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClearAll);
    buttons->addStretch();
    buttons->addWidget(cmdCallProvider);
    buttons->addWidget(cmdClose);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(lblSummary);
    all->addWidget(lblCallPattern);
    all->addWidget(lblList);
    all->addWidget(lstContractions, 1);
    all->addLayout(buttons);
    resize(480, 460);

    connect(cmdStartStop, &QPushButton::clicked, this, &ContractionTimer::StartStop);
    connect(cmdDelete, &QPushButton::clicked, this, &ContractionTimer::DeleteContraction);
    connect(cmdClearAll, &QPushButton::clicked, this, &ContractionTimer::ClearAll);
    connect(cmdCallProvider, &QPushButton::clicked, this, &ContractionTimer::CallCareProvider);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lstContractions, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdDelete->setEnabled(!lstContractions->selectedItems().isEmpty()); });
    showState(false);
}

QWidget *ContractionTimer::startingFocus() const { return cmdStartStop; }

QDate ContractionTimer::today() const { return wallNow().toLocalTime().date(); }

void ContractionTimer::load()
{
    contractions_ = loadContractions(ctx_.db);
    followNewest(running_, contractions_);
    const QDate day = today();
    QList<QTreeWidgetItem *> lines;
    lines.reserve(contractions_.size());
    for (qsizetype i = 0; i < contractions_.size(); ++i)
        lines.append(listLine(lineTexts(i, day), contractions_[i].id));
    lstContractions->clear();
    lstContractions->addTopLevelItems(lines);
    showState(false);
}

QStringList ContractionTimer::lineTexts(qsizetype i, const QDate &day) const
{
    const Contraction &c = contractions_[i];
    QString duration;
    if (!c.running())
        duration = clockText(c.seconds());
    else
        duration = i == 0 ? QStringLiteral("going on") : QStringLiteral("not stopped");
    const QString interval =
        i + 1 < contractions_.size() ? clockText(contractions_[i + 1].start.secsTo(c.start)) : QString();
    return {momentText(c.start, day), duration, interval};
}

void ContractionTimer::showLine(qsizetype i)
{
    QTreeWidgetItem *line = lstContractions->topLevelItem(int(i));
    const QStringList texts = lineTexts(i, today());
    for (int col = 0; col < texts.size(); ++col)
        line->setText(col, texts[col]);
}

void ContractionTimer::StartStop()
{
    if (running_.isValid())
        stopContraction();
    else
        startContraction();
}

void ContractionTimer::startContraction()
{
    const QDateTime start = stampNow(latestOf(contractions_));
    qint64 id = 0;
    if (!store(QStringLiteral("The start of this contraction could not be saved, so it is not being timed."),
               [&] { id = addContraction(ctx_.db, start); }))
        return;
    stamped(start);
    running_ = RunningSpan::startedNow(id, start, monotonicNow());
    contractions_.prepend({id, start, {}});
    lstContractions->insertTopLevelItem(0, listLine(lineTexts(0, today()), id));
    showState(true);
}

void ContractionTimer::stopContraction()
{
    const QDateTime end = running_.endAt(monotonicNow());
    const qint64 id = running_.id();
    if (!storeOnNewest(QStringLiteral("The end of this contraction could not be saved, so it is still being timed."),
                       id, contractions_.isEmpty() ? 0 : contractions_.first().id,
                       [&] { return endContraction(ctx_.db, id, end); }))
        return;
    stamped(end);
    running_ = {};
    contractions_.first().end = end;
    showLine(0);
    showState(true);
}

void ContractionTimer::DeleteContraction()
{
    const QList<QTreeWidgetItem *> picked = lstContractions->selectedItems();
    if (picked.isEmpty()) {
        ctx_.dialogs().message(QStringLiteral("Please pick the contraction you want to delete."),
                               MsgIcon::Information);
        return;
    }
    QTreeWidgetItem *line = picked.first();
    const qint64 id = lineId(line);
    if (!store(QStringLiteral("The contraction could not be deleted."), [&] { deleteContraction(ctx_.db, id); }))
        return;
    const int index = lstContractions->indexOfTopLevelItem(line);
    contractions_.removeAt(index);
    delete line;
    // The line above now follows another start.
    if (index > 0)
        showLine(index - 1);
    lstContractions->clearSelection();
    followNewest(running_, contractions_);
    showState(true);
    lstContractions->setFocus(Qt::OtherFocusReason);
}

void ContractionTimer::ClearAll()
{
    if (contractions_.isEmpty())
        return;
    const QString ask = contractions_.size() == 1
                            ? QStringLiteral("Delete the contraction in the list? This cannot be undone.")
                            : QStringLiteral("Delete all %1 contractions in the list? This cannot be undone.")
                                  .arg(contractions_.size());
    if (!ctx_.dialogs().question(ask, MsgIcon::Warning))
        return;
    if (!store(QStringLiteral("The contractions could not be deleted."), [&] { clearContractions(ctx_.db); }))
        return;
    contractions_.clear();
    running_ = {};
    lstContractions->clear();
    showState(true);
    cmdStartStop->setFocus(Qt::OtherFocusReason);
}

void ContractionTimer::CallCareProvider()
{
    const CareProviderPhones phones = phones_ ? phones_() : CareProviderPhones{};
    const QString number = phones.emergency.trimmed().isEmpty() ? phones.clinic : phones.emergency;
    if (number.trimmed().isEmpty()) {
        ctx_.dialogs().message(NoNumber, MsgIcon::Information);
        return;
    }
    ctx_.state.NumberToDial = number;
    ctx_.autoDial();
}

void ContractionTimer::showState(bool tell)
{
    const bool timing = running_.isValid();
    cmdStartStop->setText(timing ? StopCaption : StartCaption);
    QString caption;
    qint64 seconds = 0;
    if (timing) {
        caption = QStringLiteral("This contraction:");
        seconds = running_.elapsedMs(monotonicNow()) / 1000;
    } else if (!contractions_.isEmpty()) {
        caption = QStringLiteral("Last contraction:");
        seconds = contractions_.first().seconds();
    } else {
        caption = QStringLiteral("No contraction yet:");
    }
    lblTimeCaption->setText(caption);
    setValueCaption(lblTime, caption);
    lblTime->setText(clockText(seconds));
    cmdDelete->setEnabled(!lstContractions->selectedItems().isEmpty());
    cmdClearAll->setEnabled(!contractions_.isEmpty());
    showSummary();
    if (tell) {
        announce(lblTime);
        tickSoon();
    }
}

void ContractionTimer::showSummary()
{
    const QDateTime now = wallNow();
    const QString summary = summaryText(lastHour(contractions_, now));
    const QString pattern = callPatternHeld(contractions_, now) ? CallPatternMessage : QString();
    if (lblSummary->text() == summary && lblCallPattern->text() == pattern)
        return;
    lblSummary->setText(summary);
    lblCallPattern->setText(pattern);
    // Not there at all while it does not hold: no empty line to read.
    lblCallPattern->setVisible(!pattern.isEmpty());
    fitTexts();
}

int ContractionTimer::ticked()
{
    showSummary();
    if (!running_.isValid())
        return 1000;
    const qint64 elapsed = running_.elapsedMs(monotonicNow());
    lblTime->setText(clockText(elapsed / 1000));
    // Just after the next whole second, so no second is skipped or shown twice.
    return int(1000 - elapsed % 1000) + 5;
}

bool ContractionTimer::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == lstContractions && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            if (!lstContractions->selectedItems().isEmpty())
                DeleteContraction();
            return true;
        }
    }
    return TimerWindow::eventFilter(watched, e);
}

} // namespace nurvane
