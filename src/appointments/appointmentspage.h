#pragma once
#include "ui/pagecontext.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace nurvane {

class ClickLabel;

// The average total weight gain of a pregnancy, in pounds.
constexpr int AverageTotalGain = 27;

// `gained` as a whole percentage of AverageTotalGain, the fraction dropped
// downward (-10 pounds is -38%).
int gainPercentage(int gained);

// Page 2, "Prenatal Appointments": one Appointments row per date, and the
// weight gained since the normal weight of the general page.
class AppointmentsPage : public QWidget {
    Q_OBJECT
public:
    AppointmentsPage(PageContext ctx, QWidget *page);

    // First visit of the page: appends every stored appointment in date and
    // time order.
    void FillAppointmentList();
    // Shows the appointment of the selected line.
    void LoadAppointment();
    // Adds or edits the row; a failure is told here and stores nothing.
    void SaveAppointment();
    void DeleteAppointment();
    void RecomputeWeightGain();
    void ShowGainPercentage();
    // "New Appointment Record".
    void NewRecord();

    QLineEdit *t2AppointmentDate, *t2AppointmentTime, *t2CurrentWeight, *t2Bloodpressure, *t2AmountGained,
        *t2Heartrate, *t2TestsPerformed;
    QPlainTextEdit *t2Comments;
    ClickLabel *t2TotalOfAve;
    QListWidget *t2AppointmentLst;
    QPushButton *t2cNewRecord, *t2cUpdateAppointment, *t2DeleteAppointment;

    // The next save adds a row.
    bool NewAppointment = false;
    // Whole pounds gained, as last worked out or loaded.
    std::int16_t TotalGained = 0;

private:
    void clearFields();
    void gainShown();
    QStringList appointmentLines() const;
    PageContext ctx_;
    // The program, not the user, is setting the fields.
    bool settingFields_ = false;
    // The out-of-range weight now typed has been told of.
    bool outOfRangeTold_ = false;
};

} // namespace nurvane
