#pragma once
#include "app/instructionwindow.h"
#include "ui/pagecontext.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;

namespace nurvane {

class AppointmentsPage;
class AutoDialer;
class ContractionTimer;
class KickCounter;
class BackupCommands;
class ClientArea;
class GeneralPage;
class InstructionWindow;
class NamesPage;
class NotesPage;
class PlannerDb;
class PlannerGuard;
class ShowerPage;
class SSTab;
class WishListPage;
class WeightChartWindow;

// The main window: owns the planner database, the pages and the state that
// outlives one event.
class FrmBaby : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmBaby(Platform &platform, QWidget *parent = nullptr);
    ~FrmBaby() override;

    // False when the planner database could not be used; the user has been
    // told why and the program must end.
    bool started() const { return started_; }
    // Not started because another program has the planner open and has
    // brought its window to the front in this one's place.
    bool handedOver() const { return handedOver_; }
    // Another start on this planner asked for this window.
    void bringToFront();
    const QString &dataFolder() const { return dataFolder_; }

    MainState &state() { return state_; }
    PlannerDb &db() { return *db_; }
    SSTab *SSTab1() const { return tabs_; }
    GeneralPage *generalPage() const { return general_; }
    // Pages 1 to 4 are built when first needed: at their first visit, or
    // when asked for here.
    NamesPage *namesPage() const;
    AppointmentsPage *appointmentsPage() const;
    NotesPage *notesPage() const { return notes_; }
    WishListPage *wishListPage() const;
    InstructionWindow *instructionWindow() const { return instruction_; }
    ShowerPage *showerPage() const;

    void AutoDial();
    void showInstructions(int index);
    // The timer windows, one of each, opened or brought to the front.
    ContractionTimer *showContractionTimer();
    KickCounter *showKickCounter();
    // "&Weight Gain Chart...": opens the chart window, or brings it to the front.
    void showWeightChart();
    WeightChartWindow *weightChart() const;

signals:
    // A page's fill operation ran on its first visit.
    void pageFilled(int index);
    // The main window has closed: the program ends.
    void ended();
    // A change to the planner was stored (any page, any table).
    void plannerChanged();
    // The window was brought to the front for another start.
    void broughtToFront();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildMenus();
    // The printouts as PDF files, first in "&Export".
    void buildPdfExports();
    // A window larger than the screen's free area opens within it, its
    // client scrolling; one that fits opens as it is, centred.
    void fitToScreen();
    void pageChanged(int index);
    template <class P> P *builtPage(P *&page, int index) const;
    void showRestoredPlanner();

    Platform &platform_;
    // "&File" gains its items above exit_, which stays last, the exports in
    // their own submenu; "&Tools" holds the windows beyond the six pages.
    QMenu *file_ = nullptr;
    QMenu *export_ = nullptr;
    QAction *exit_ = nullptr;
    QMenu *tools_ = nullptr;
    MainState state_;
    QString dataFolder_;
    std::unique_ptr<PlannerDb> db_;
    std::unique_ptr<PageContext> ctx_;
    ClientArea *clientArea_ = nullptr;
    SSTab *tabs_ = nullptr;
    GeneralPage *general_ = nullptr;
    mutable NamesPage *names_ = nullptr;
    mutable AppointmentsPage *appointments_ = nullptr;
    NotesPage *notes_ = nullptr;
    mutable WishListPage *wishList_ = nullptr;
    AutoDialer *dialer_ = nullptr;
    BackupCommands *backups_ = nullptr;
    mutable ShowerPage *shower_ = nullptr;
    QPointer<InstructionWindow> instruction_;
    QPointer<ContractionTimer> contractionTimer_;
    QPointer<KickCounter> kickCounter_;
    QPointer<WeightChartWindow> weightChart_;
    bool started_ = false;
    bool centred_ = false;
    PlannerGuard *guard_ = nullptr;
    bool handedOver_ = false;
};

// The folder text with one trailing separator.
QString withTrailingSeparator(const QString &folder);
// The program's folder when it can be written, else the user's data folder,
// where a planner found in the program's folder is copied once (the user is
// told; the original is left as it was). DbOpenError when that copy fails.
QString chooseDataFolder(const Platform &platform);

} // namespace nurvane
