#pragma once
#include "timers/timerwindow.h"

namespace nurvane {

// The window "ContractionTimer": one large button starts and stops a
// contraction, each stored at once; the list of contractions, the last
// hour's summary, and a call to the care provider.
class ContractionTimer : public TimerWindow {
    Q_OBJECT
public:
    // The care provider's numbers as the General Information page shows them.
    struct CareProviderPhones {
        QString emergency;
        QString clinic;
    };
    ContractionTimer(PageContext &ctx, std::function<CareProviderPhones()> phones);

    void StartStop();
    void DeleteContraction();
    void ClearAll();
    void CallCareProvider();
    bool isTiming() const { return running_.isValid(); }

    QPushButton *cmdStartStop, *cmdDelete, *cmdClearAll, *cmdCallProvider, *cmdClose;
    QLabel *lblTimeCaption, *lblTime, *lblSummary, *lblCallPattern, *lblList;
    QTreeWidget *lstContractions;

protected:
    void load() override;
    void mainAction() override { StartStop(); }
    int ticked() override;
    QWidget *startingFocus() const override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void startContraction();
    void stopContraction();
    QStringList lineTexts(qsizetype index, const QDate &today) const;
    void showLine(qsizetype index);
    void showState(bool tell);
    void showSummary();
    QDate today() const;

    std::function<CareProviderPhones()> phones_;
    QList<Contraction> contractions_; // newest first, line for line as the list
    RunningSpan running_;
};

} // namespace nurvane
