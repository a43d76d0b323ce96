#include "app/frmbaby.h"

#include "app/backupcommands.h"
#include "app/instructionwindow.h"
#include "app/plannerguard.h"
#include "ui/look.h"
#include "ui/sstab.h"
#include "ui/widgets.h"
#include "appointments/appointmentspage.h"
#include "chart/weightchartwindow.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "dialer/autodialer.h"
#include "export/dataexports.h"
#include "export/pdfexport.h"
#include "general/generalpage.h"
#include "names/namespage.h"
#include "notes/notespage.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include "shower/showerpage.h"
#include "timers/contractiontimer.h"
#include "timers/kickcounter.h"
#include "wishlist/wishlistpage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

namespace nurvane {

QString withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString chooseDataFolder(const Platform &platform)
{
    const bool writable = platform.folderWritable ? platform.folderWritable(platform.programFolder)
                                                  : QFileInfo(platform.programFolder).isWritable();
    if (writable || platform.userDataFolder.isEmpty())
        return withTrailingSeparator(platform.programFolder);
    QDir().mkpath(platform.userDataFolder);
    const QString folder = withTrailingSeparator(platform.userDataFolder);
    // The user's planner may still sit beside the program: it moves with
    // them once, and the one in their own folder is used from then on.
    const QString original = withTrailingSeparator(platform.programFolder) + PlannerDb::FileName;
    const QString copy = folder + PlannerDb::FileName;
    if (QFileInfo(original).isFile() && !QFileInfo::exists(copy) && copyPlannerFile(original, copy))
        platform.dialogs->message(
            QStringLiteral("Nurvane cannot write to its own folder, so your planner database \"%1\" has been "
                           "copied to \"%2\". Nurvane keeps your planner there from now on; the original has "
                           "been left as it was.")
                .arg(QDir::toNativeSeparators(original), QDir::toNativeSeparators(copy)),
            MsgIcon::Information);
    return folder;
}

// The client area at its fixed size. Where the screen is too small for it,
// it scrolls both ways and follows the keyboard focus.
class ClientArea : public QScrollArea {
public:
    ClientArea(QWidget *client, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("clientArea"));
        setFrameShape(QFrame::NoFrame);
        // Only the controls inside take the focus, never the area itself.
        setFocusPolicy(Qt::NoFocus);
        setWidget(client);
        // As large as the client and no larger: nothing scrolls.
        setFixedSize(client->size());
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && widget()->isAncestorOf(now))
                showWhole(now);
        });
    }
    // Any size up to the client with its scroll bars.
    void letScroll()
    {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        setMinimumSize(widget()->size().boundedTo(QSize(8 * bar, 8 * bar)));
        setMaximumSize(widget()->size() + QSize(bar, bar));
    }
    QSize sizeHint() const override { return widget()->size(); }

private:
    // The whole control with its caption above it, not only its text cursor
    // (which is all ensureWidgetVisible asks of a field); the top left of one
    // too large for the view.
    void showWhole(QWidget *w)
    {
        const QRect r(w->mapTo(widget(), QPoint(0, 0)), w->size());
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + twips(150), r.height() / 2 + twips(300));
    }
};

namespace {

const QStringList PageCaptions = {
    QStringLiteral("General Information"),     QStringLiteral("Name Your Baby"),
    QStringLiteral("Prenatal Appointments"),   QStringLiteral("Announcements && Shower"),
    QStringLiteral("Wish List && Check List"), QStringLiteral("Tips && Personal Notes"),
};
const QStringList InstructionCaptions = {
    QStringLiteral("&General Information"),     QStringLiteral("&Name Your Baby"),
    QStringLiteral("&Prenatal Appointments"),   QStringLiteral("&Announcements && Shower"),
    QStringLiteral("&Wish list && Check List"), QStringLiteral("&Tips && Personal Notes"),
};
} // namespace

FrmBaby::FrmBaby(Platform &platform, QWidget *parent) : QMainWindow(parent), platform_(platform)
{
    setObjectName(QStringLiteral("FrmBaby"));
    setWindowTitle(QStringLiteral("Nurvane - Version 1.0"));

    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twips(8730), twips(6165));
    clientArea_ = new ClientArea(client, this);
    setCentralWidget(clientArea_);
    // The page area leaves the lowest buttons (to 5175) a margin above its
    // frame; the two rows of tabs share the rest.
    tabs_ = new SSTab(PageCaptions, QSize(twips(8655), twips(6015)), twips(5400), client);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->move(twips(30), twips(120));
    // Page 5 is in front from the start; no page is filled until visited.
    tabs_->setCurrentIndex(5);
    buildMenus();

    QString folderProblem;
    try {
        dataFolder_ = chooseDataFolder(platform_);
    } catch (const DbOpenError &e) {
        folderProblem = e.text();
    }
    PlannerDb::Options dbOptions;
    dbOptions.readOnly = platform_.readOnlyDatabase;
    dbOptions.busyTimeoutMs = platform_.databaseBusyTimeoutMs;
    db_ = std::make_unique<PlannerDb>(dataFolder_ + PlannerDb::FileName, dbOptions);
    backups_ = new BackupCommands(platform_, *db_, [this] { showRestoredPlanner(); }, this);
    ctx_ = std::make_unique<PageContext>(PageContext{
        *db_, platform_, state_, [this] { return general_->t0NormalWeight->text(); }, [this] { AutoDial(); }});
    ctx_->lastPeriodText = [this] { return general_->t0LastPeriod->text(); };
    general_ = new GeneralPage(*ctx_, tabs_->page(0));
    notes_ = new NotesPage(*ctx_, tabs_->page(5));
    keepFramesWhole(tabs_);
    dialer_ = new AutoDialer(platform_, this);

    try {
        if (!folderProblem.isEmpty())
            throw DbOpenError(folderProblem);
        // One program per planner: a second start hands over to the first
        // without touching the file.
        guard_ = new PlannerGuard(db_->path(), this);
        if (guard_->acquire()) {
            guard_->serve([this] { bringToFront(); });
            general_->LoadGeneralInfo();
            started_ = true;
        } else if (!(handedOver_ = guard_->askToRaise())) {
            platform_.dialogs->message(
                QStringLiteral("The planner database \"%1\" is already open in another Nurvane window. Please use "
                               "that window, or close it before you start Nurvane again.")
                    .arg(QDir::toNativeSeparators(db_->path())),
                MsgIcon::Information);
        }
    } catch (const DbOpenError &e) {
        platform_.dialogs->message(e.text(), MsgIcon::Stop);
    } catch (const DbError &e) {
        platform_.dialogs->message(
            e.number() == ErrLocked ? PlannerDb::inUseText(db_->path())
                                    : QStringLiteral("The planner database \"%1\" could not be read: %2")
                                          .arg(QDir::toNativeSeparators(db_->path()), e.text()),
            MsgIcon::Stop);
    }
    // Told now, not at the first save, whose typing would then be in vain.
    if (started_ && !platform_.readOnlyDatabase && !db_->canWrite())
        platform_.dialogs->message(
            QStringLiteral("The planner database \"%1\" can only be read: Nurvane could not open it for writing, so "
                           "nothing you change can be saved. Check that the file and its folder may be written to, "
                           "then start Nurvane again.")
                .arg(QDir::toNativeSeparators(db_->path())),
            MsgIcon::Warning);
    if (started_ && db_->madeByNewerProgram())
        platform_.dialogs->message(
            QStringLiteral("The planner database \"%1\" was made by a newer version of Nurvane. This version "
                           "uses it as it is and changes nothing of its layout, but some of what the newer "
                           "version keeps may not be shown here.")
                .arg(QDir::toNativeSeparators(db_->path())),
            MsgIcon::Information);
    if (started_)
        db_->setWriteObserver({[this] { backups_->beforeWrite(); }, [this] { emit plannerChanged(); }});
    if (started_ && !general_->t0LastPeriod->text().isEmpty())
        general_->CalculatePregnancy(false);

    connect(tabs_, &SSTab::currentChanged, this, &FrmBaby::pageChanged);
    adjustSize();
}

FrmBaby::~FrmBaby()
{
    // Pages and the instructions window hold references to the database;
    // they go first.
    delete instruction_.data();
    delete contractionTimer_.data();
    delete kickCounter_.data();
    delete weightChart_.data();
    delete tabs_;
    tabs_ = nullptr;
}

template <class P> P *FrmBaby::builtPage(P *&page, int index) const
{
    // Start-up waits only for the page in front and the general page, whose
    // fields it fills; the others cost nothing until they are used.
    if (!page && tabs_) {
        page = new P(*ctx_, tabs_->page(index));
        keepFramesWhole(page);
        page->show();
    }
    return page;
}

NamesPage *FrmBaby::namesPage() const { return builtPage(names_, 1); }
AppointmentsPage *FrmBaby::appointmentsPage() const { return builtPage(appointments_, 2); }
ShowerPage *FrmBaby::showerPage() const { return builtPage(shower_, 3); }
WishListPage *FrmBaby::wishListPage() const { return builtPage(wishList_, 4); }

void FrmBaby::buildMenus()
{
    file_ = menuBar()->addMenu(QStringLiteral("&File"));
    file_->setObjectName(QStringLiteral("FileMnu"));
    exit_ = file_->addAction(QStringLiteral("E&xit Program"));
    exit_->setObjectName(QStringLiteral("mnuExit"));
    connect(exit_, &QAction::triggered, this, &QWidget::close);
    export_ = new QMenu(QStringLiteral("&Export"), file_);
    export_->setObjectName(QStringLiteral("ExportMnu"));
    file_->insertMenu(exit_, export_);
    file_->insertSeparator(exit_);
    buildPdfExports();
    // The calendar and spreadsheet exports come after the PDF ones.
    addDataExportItems(export_, [this]() -> PlannerDb & { return *db_; }, platform_);
    // The backups come after the exports, above the separator before exit_.
    QAction *beforeExit = file_->actions().at(file_->actions().indexOf(exit_) - 1);
    QAction *backUp = new QAction(QStringLiteral("&Back Up Planner..."), file_);
    backUp->setObjectName(QStringLiteral("mnuBackUp"));
    connect(backUp, &QAction::triggered, this, [this] { backups_->BackUpPlanner(); });
    QAction *restore = new QAction(QStringLiteral("&Restore From Backup..."), file_);
    restore->setObjectName(QStringLiteral("mnuRestore"));
    connect(restore, &QAction::triggered, this, [this] { backups_->RestoreFromBackup(); });
    file_->insertActions(beforeExit, {backUp, restore});

    QAction *port = menuBar()->addAction(QStringLiteral("&Comm Port"));
    port->setObjectName(QStringLiteral("Autodialmnu"));
    connect(port, &QAction::triggered, this, [this] { dialer_->ShowCommport(); });

    tools_ = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools_->setObjectName(QStringLiteral("ToolsMnu"));
    QAction *weightChart = tools_->addAction(QStringLiteral("&Weight Gain Chart..."));
    weightChart->setObjectName(QStringLiteral("mnuWeightChart"));
    connect(weightChart, &QAction::triggered, this, &FrmBaby::showWeightChart);
    QAction *contractions = tools_->addAction(QStringLiteral("&Contraction Timer..."));
    contractions->setObjectName(QStringLiteral("mnuContractionTimer"));
    connect(contractions, &QAction::triggered, this, &FrmBaby::showContractionTimer);
    QAction *kicks = tools_->addAction(QStringLiteral("&Kick Counter..."));
    kicks->setObjectName(QStringLiteral("mnuKickCounter"));
    connect(kicks, &QAction::triggered, this, &FrmBaby::showKickCounter);

    QMenu *instruct = menuBar()->addMenu(QStringLiteral("&Instructions"));
    instruct->setObjectName(QStringLiteral("Instructmnu"));
    for (int i = 0; i < InstructionCaptions.size(); ++i) {
        QAction *a = instruct->addAction(InstructionCaptions[i]);
        a->setObjectName(QStringLiteral("InstructTab_%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { showInstructions(i); });
    }
}

void FrmBaby::buildPdfExports()
{
    const auto item = [this](const QString &caption, const char *name, auto &&run) {
        QAction *a = export_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
    };
    item(QStringLiteral("Selected &Names as PDF..."), "mnuNamesPdf", [this] {
        exportPdf(platform_, QStringLiteral("Selected Names as PDF"), QStringLiteral("Nurvane selected names"),
                  QStringLiteral("Your selected names"), namesPage()->selectedNamesDocument());
    });
    item(QStringLiteral("&Address List as PDF..."), "mnuAddressListPdf", [this] {
        exportPdf(platform_, QStringLiteral("Address List as PDF"), QStringLiteral("Nurvane address list"),
                  QStringLiteral("Your address list"), showerPage()->addressListDocument());
    });
    item(QStringLiteral("&Lists as PDF..."), "mnuListsPdf", [this] {
        // The equipment list prints the boxes as the page shows them, and
        // the page shows the stored ticks from its first visit on.
        pageChanged(4);
        if (const auto printout = wishListPage()->askForListPrintout()) {
            // "Baby Misc." names a file "Nurvane baby misc.pdf".
            QString list = printout->title.toLower();
            while (list.endsWith(u'.'))
                list.chop(1);
            exportPdf(platform_, QStringLiteral("Lists as PDF"), QStringLiteral("Nurvane ") + list,
                      QStringLiteral("The list \"%1\"").arg(printout->title), printout->document);
        }
    });
}

void FrmBaby::showInstructions(int index)
{
    if (!instruction_)
        instruction_ = new InstructionWindow(*db_, *platform_.dialogs, nullptr);
    instruction_->setWindowTitle(QStringLiteral("Tab %1 Instructions").arg(index + 1));
    // Activation reloads it too; loading here keeps caption and text together
    // even where the window manager refuses to activate it.
    instruction_->loadText();
    instruction_->show();
    instruction_->raise();
    instruction_->activateWindow();
}

namespace {
template <class W>
W *shownWindow(QPointer<W> &window, FrmBaby *main, const std::function<W *()> &make)
{
    if (!window) {
        window = make();
        QObject::connect(main, &FrmBaby::plannerChanged, window, &W::plannerChanged);
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
} // namespace

ContractionTimer *FrmBaby::showContractionTimer()
{
    return shownWindow<ContractionTimer>(contractionTimer_, this, [this] {
        return new ContractionTimer(*ctx_, [this] {
            return ContractionTimer::CareProviderPhones{general_->t0Emergency->text(), general_->t0ClinicPhone->text()};
        });
    });
}

KickCounter *FrmBaby::showKickCounter()
{
    return shownWindow<KickCounter>(kickCounter_, this, [this] { return new KickCounter(*ctx_); });
}

WeightChartWindow *FrmBaby::weightChart() const { return weightChart_; }

void FrmBaby::showWeightChart()
{
    // Already open: what page 0 shows now may have changed unsaved.
    if (weightChart_ && weightChart_->isVisible())
        weightChart_->refresh();
    shownWindow<WeightChartWindow>(weightChart_, this, [this] { return new WeightChartWindow(*ctx_, nullptr); });
}

void FrmBaby::AutoDial()
{
    dialer_->AutoDial(state_.NumberToDial);
}

void FrmBaby::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

void FrmBaby::pageChanged(int index)
{
    Dialogs &dialogs = *platform_.dialogs;
    const auto fill = [&](bool &loaded, auto &&operation) {
        if (loaded)
            return;
        runReported(dialogs, operation);
        loaded = true;
        emit pageFilled(index);
    };
    switch (index) {
    case 1: fill(state_.NamesPageLoaded, [this] { namesPage()->FillOriginList(); }); break;
    case 2: fill(state_.AppointmentsPageLoaded, [this] { appointmentsPage()->FillAppointmentList(); }); break;
    case 3: fill(state_.GuestsPageLoaded, [this] { showerPage()->FillGuestList(); }); break;
    case 4:
        fill(state_.WishPageLoaded, [this] {
            wishListPage()->t5SelectlistCombo->addItems(WishListPage::Lists);
            wishList_->LoadEquipmentChecklist();
        });
        break;
    case 5: fill(state_.TipsPageLoaded, [this] { notes_->firstShowing(); }); break;
    default: break;
    }
}

void FrmBaby::showRestoredPlanner()
{
    // Every page starts again as at start-up, now on the restored planner;
    // the pages that had been filled are filled again at once.
    const MainState before = state_;
    const int front = tabs_->currentIndex();
    for (QWidget *page : std::initializer_list<QWidget *>{general_, names_, appointments_, shower_, wishList_, notes_})
        delete page;
    names_ = nullptr;
    appointments_ = nullptr;
    shower_ = nullptr;
    wishList_ = nullptr;
    state_.NamesPageLoaded = state_.AppointmentsPageLoaded = state_.GuestsPageLoaded = state_.WishPageLoaded =
        state_.TipsPageLoaded = false;
    state_.NumberToDial.clear();
    general_ = new GeneralPage(*ctx_, tabs_->page(0));
    general_->show();
    notes_ = new NotesPage(*ctx_, tabs_->page(5));
    notes_->show();
    // Opening again reads the restored file's layout afresh.
    if (runReported(*platform_.dialogs, [this] { general_->LoadGeneralInfo(); })
        && !general_->t0LastPeriod->text().isEmpty())
        general_->CalculatePregnancy(false);
    const std::pair<int, bool> filled[] = {{1, before.NamesPageLoaded}, {2, before.AppointmentsPageLoaded},
                                           {3, before.GuestsPageLoaded},  {4, before.WishPageLoaded},
                                           {5, before.TipsPageLoaded}};
    for (const auto &[index, wasFilled] : filled)
        if (wasFilled)
            pageChanged(index);
    if (instruction_ && instruction_->isVisible())
        instruction_->loadText();
    if (QToolButton *tab = tabs_->tabButton(front))
        tab->setFocus(Qt::OtherFocusReason);
    emit plannerChanged();
}

void FrmBaby::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!centred_) {
        centred_ = true;
        fitToScreen();
        // Page 5 is in front from the start: its notes show with the window.
        if (started_ && tabs_->currentIndex() == 5)
            pageChanged(5);
        // The keyboard starts on the tab of the page in front, not on the
        // first tab, whose Space would switch pages.
        if (QToolButton *front = tabs_->tabButton(tabs_->currentIndex()))
            front->setFocus(Qt::OtherFocusReason);
    }
}

void FrmBaby::fitToScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QSize frame = frameGeometry().size() - size();
    const QSize natural = sizeHint() + frame;
    if (room.isEmpty() || (natural.width() <= room.width() && natural.height() <= room.height())) {
        centreOnScreen(this);
        return;
    }
    // Too large for the screen: the window takes what there is, and the
    // client scrolls. A scroll bar needed one way takes room the other way.
    clientArea_->letScroll();
    layout()->activate();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clientArea_);
    QSize want = natural;
    if (want.height() > room.height())
        want.rwidth() += bar;
    if (want.width() > room.width())
        want.rheight() += bar;
    resize(want.boundedTo(room.size()) - frame);
    move(room.topLeft() + QPoint(std::max(0, (room.width() - frameGeometry().width()) / 2),
                                 std::max(0, (room.height() - frameGeometry().height()) / 2)));
}

void FrmBaby::closeEvent(QCloseEvent *e)
{
    // Ending the program takes every other window with it, asking nothing.
    if (instruction_)
        instruction_->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    e->accept();
    emit ended();
}

} // namespace nurvane
