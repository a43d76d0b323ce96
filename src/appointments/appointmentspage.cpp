#include "appointments/appointmentspage.h"

#include "ui/accessibility.h"
#include "ui/entryfields.h"
#include "ui/widgets.h"
#include "ui/recordlist.h"
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>

namespace nurvane {

namespace {

const QString Table = QStringLiteral("Appointments");
const QString DateColumn = QStringLiteral("Appointment_Date");
const QString ListQuery = QStringLiteral(
    "Select Appointment_Date, Appointment_Time From Appointments Order by Appointment_Date, Appointment_Time;");
const QString GuidelineInfo = QStringLiteral(
    "This is only a general guideline. What is normal for you may not be normal for someone else. Normal weight "
    "gain may vary from 20 to 35 pounds depending on your body type.");
const QString CheckDateAndTime = QStringLiteral(" Check to see if you entered a valid date and time.");
const QString DateTaken = QStringLiteral("An appointment on this date is already stored.");

QString outOfRange(const QString &weight, bool normal)
{
    return (normal ? QStringLiteral("The normal weight \"%1\" on the General Information page is out of range, so "
                                    "the total gained cannot be worked out. Please type it in pounds, for example 128.")
                   : QStringLiteral("The weight \"%1\" is out of range, so the total gained cannot be worked out. "
                                    "Please type the weight in pounds, for example 135."))
        .arg(quotedForMessage(weight));
}

void setTextOf(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit *>(field)->setPlainText(text);
}

} // namespace

int gainPercentage(int gained)
{
    const int scaled = gained * 100;
    int whole = scaled / AverageTotalGain;
    if (scaled % AverageTotalGain != 0 && scaled < 0)
        --whole;
    return whole;
}

AppointmentsPage::AppointmentsPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("AppointmentsPage"));
    setGeometry(page->rect());
    QWidget *p = this;

    // The frame first, so the fields stack above it.
    auto *shape6 = new RectShape(p);
    shape6->setObjectName(QStringLiteral("Shape6"));
    shape6->setGeometry(twipsRect(360, 1080, 4095, 1815));
    QLabel *label28 = caption(p, "Label28", QString(), twipsRect(360, 960, 4095, 375));
    // Only the caption covers the frame's top edge, as a group title does.
    label28->setTextFormat(Qt::RichText);
    label28->setText(
        QStringLiteral("<span style=\"background-color: palette(window);\">Physical Statistics:</span>"));
    label28->setAccessibleName(QStringLiteral("Physical Statistics:"));
    label28->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = label28->font();
    bold.setBold(true);
    label28->setFont(bold);

    struct FieldLayout {
        QLineEdit **edit;
        const char *name, *labelName, *caption;
        int left, top, width;
    };
    const FieldLayout layout[] = {
        {&t2AppointmentDate, "t2AppointmentDate", "Label26", "Date:", 360, 480, 1575},
        {&t2AppointmentTime, "t2AppointmentTime", "Label27", "Time:", 2880, 480, 1575},
        {&t2CurrentWeight, "t2CurrentWeight", "Label29", "Weight:", 600, 1680, 1575},
        {&t2Bloodpressure, "t2Bloodpressure", "Label30", "Blood Pressure:", 2640, 1680, 1575},
        {&t2AmountGained, "t2AmountGained", "Label31", "Total Gained:", 600, 2400, 1575},
        {&t2Heartrate, "t2Heartrate", "Label32", "Heart Rate:", 2640, 2400, 1575},
        {&t2TestsPerformed, "t2TestsPerformed", "Label33", "Tests Performed:", 360, 3720, 4095},
    };
    for (const FieldLayout &f : layout)
        *f.edit = captionedField(p, f.name, f.labelName, QString::fromLatin1(f.caption), f.left, f.top, f.width);
    t2Comments = new QPlainTextEdit(p);
    t2Comments->setObjectName(QStringLiteral("t2Comments"));
    t2Comments->setGeometry(twipsRect(360, 4320, 4095, 735));
    t2Comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t2Comments->setTabChangesFocus(true);
    QLabel *label34 = caption(p, "Label34", QStringLiteral("Comments:"), twipsRect(360, 4080, 4095, 255));
    label34->setBuddy(t2Comments);
    t2Comments->setAccessibleName(label34->text());

    QLabel *label52 = caption(p, "Label52", QStringLiteral("Percentage of total average weight gain:"),
                            twipsRect(360, 3120, 3015, 255));
    t2TotalOfAve = new ClickLabel(p);
    t2TotalOfAve->setObjectName(QStringLiteral("t2TotalOfAve"));
    t2TotalOfAve->setGeometry(twipsRect(3360, 3120, 975, 255));
    t2TotalOfAve->setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextColour(t2TotalOfAve, QColor(128, 0, 0));
    t2TotalOfAve->setAlignment(Qt::AlignCenter);
    t2TotalOfAve->setCursor(Qt::PointingHandCursor);
    announceAsValue(t2TotalOfAve, label52);
    QLabel *label39 = caption(p, "Label39", QStringLiteral("<- Click"), twipsRect(4440, 3120, 735, 255));
    setTextColour(label39, QColor(255, 0, 0));

    QLabel *label35 = caption(p, "Label35", QStringLiteral("Appointments:"), twipsRect(5280, 240, 1200, 255));
    caption(p, "Label55", QStringLiteral("(Click to edit)"), twipsRect(7080, 240, 1200, 255));
    t2AppointmentLst = new QListWidget(p);
    t2AppointmentLst->setObjectName(QStringLiteral("t2AppointmentLst"));
    t2AppointmentLst->setGeometry(twipsRect(5280, 480, 2895, 2595));
    t2AppointmentLst->setSelectionMode(QAbstractItemView::SingleSelection);
    t2AppointmentLst->setUniformItemSizes(true);
    t2AppointmentLst->setAccessibleName(label35->text());
    label35->setBuddy(t2AppointmentLst);

    const auto button = [&](QPushButton *&b, const char *name, const QString &caption, int top) {
        b = pushButton(p, name, caption, twipsRect(5280, top, 2895, 375));
    };
    button(t2cNewRecord, "t2cNewRecord", QStringLiteral("New Appointment Record"), 3360);
    button(t2cUpdateAppointment, "t2cUpdateAppointment", QStringLiteral("Update  Appointment"), 3960);
    button(t2DeleteAppointment, "t2DeleteAppointment", QStringLiteral("Delete Appointment"), 4560);
    t2DeleteAppointment->hide();

    QWidget *order[] = {t2AppointmentDate, t2AppointmentTime, t2CurrentWeight, t2Bloodpressure,
                        t2AmountGained,    t2Heartrate,       t2TestsPerformed, t2Comments,
                        t2AppointmentLst,  t2cNewRecord,      t2cUpdateAppointment, t2DeleteAppointment};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // The percentage, which explains itself, comes after the ordered controls.
    QWidget::setTabOrder(t2DeleteAppointment, t2TotalOfAve);
    for (size_t i = 0; i < 8; ++i)
        attachSelectAll(order[i]);

    connect(t2CurrentWeight, &QLineEdit::textChanged, this, &AppointmentsPage::RecomputeWeightGain);
    connect(t2AmountGained, &QLineEdit::textChanged, this, &AppointmentsPage::gainShown);
    onLineClicked(t2AppointmentLst, this, [this] {
        // A stored appointment keeps its date.
        t2AppointmentDate->setEnabled(false);
        runReported(ctx_.dialogs(), [this] { LoadAppointment(); });
    });
    connect(t2cNewRecord, &QPushButton::clicked, this, &AppointmentsPage::NewRecord);
    connect(t2cUpdateAppointment, &QPushButton::clicked, this, &AppointmentsPage::SaveAppointment);
    connect(t2DeleteAppointment, &QPushButton::clicked, this,
            [this] { runReported(ctx_.dialogs(), [this] { DeleteAppointment(); }); });
    connect(t2TotalOfAve, &ClickLabel::clicked, this,
            [this] { ctx_.dialogs().message(GuidelineInfo, MsgIcon::Information); });
}

QStringList AppointmentsPage::appointmentLines() const
{
    QStringList lines;
    ListTexts shown;
    PlannerDb::Transaction t(ctx_.db);
    ctx_.db.forEachListRow(ListQuery, {}, [&](const PlannerDb::ListRow &row) {
        lines.append(shown.date(row.text(0)) + u' ' + shown.time(row.text(1)));
    });
    t.commit();
    return lines;
}

void AppointmentsPage::FillAppointmentList()
{
    ctx_.state.AppointmentsPageLoaded = true;
    appendLines(t2AppointmentLst, appointmentLines());
}

void AppointmentsPage::LoadAppointment()
{
    const QListWidgetItem *line = selectedLine(t2AppointmentLst);
    if (!line)
        return;
    const QString date = keyOfLine(line->text());
    QList<QSqlRecord> rows;
    {
        PlannerDb::Transaction t(ctx_.db);
        rows = ctx_.db.select(QStringLiteral("Select * From Appointments Where Appointment_Date = ?"),
                              {PlannerDb::storedValue(DateColumn, date)});
        t.commit();
    }
    // Gone behind the program's back: the page stays as it is.
    if (rows.isEmpty())
        return;
    const QSqlRecord &row = rows.first();
    const std::pair<QWidget *, const char *> columns[] = {
        {t2AppointmentDate, "Appointment_Date"}, {t2AppointmentTime, "Appointment_Time"},
        {t2CurrentWeight, "Weight"},             {t2Bloodpressure, "Blood_Pressure"},
        {t2AmountGained, "Gained"},              {t2Heartrate, "Heart_Rate"},
        {t2TestsPerformed, "Tests_Performed"},   {t2Comments, "Comments"},
    };
    // The weight recomputes the gain as it is set; the stored gain, set
    // right after, has the last word, and the percentage follows it.
    {
        const QScopedValueRollback bySystem(settingFields_, true);
        for (const auto &[field, column] : columns)
            setTextOf(field, PlannerDb::text(row, QString::fromLatin1(column)));
    }
    // What is shown now is a stored appointment: the next save edits it.
    NewAppointment = false;
    t2DeleteAppointment->show();
}

void AppointmentsPage::SaveAppointment()
{
    try {
        const QString date = t2AppointmentDate->text();
        const PlannerDb::Values values = {
            {DateColumn, date},
            {QStringLiteral("Appointment_Time"), t2AppointmentTime->text()},
            {QStringLiteral("Weight"), t2CurrentWeight->text()},
            {QStringLiteral("Blood_Pressure"), t2Bloodpressure->text()},
            {QStringLiteral("Gained"), t2AmountGained->text()},
            {QStringLiteral("Heart_Rate"), t2Heartrate->text()},
            {QStringLiteral("Tests_Performed"), t2TestsPerformed->text()},
            {QStringLiteral("Comments"), exactText(t2Comments)},
        };
        {
            PlannerDb::Transaction t(ctx_.db);
            if (ctx_.db.rowCount(Table) == 0)
                NewAppointment = true;
            // A date no stored appointment has becomes a new appointment;
            // no other row is ever touched.
            if (NewAppointment || !ctx_.db.editFirstRow(Table, values, {{DateColumn, date}}))
                ctx_.db.addRow(Table, values);
            t.commit();
        }
        replaceLines(t2AppointmentLst, appointmentLines());
        NewAppointment = false;
    } catch (const DbError &e) {
        switch (e.number()) {
        case ErrKeyEmpty:
            ctx_.dialogs().message(e.text(), MsgIcon::None);
            break;
        case ErrConversion:
            ctx_.dialogs().message(e.text() + CheckDateAndTime, MsgIcon::Stop);
            break;
        default:
            // The number, then what it means in plain words.
            ctx_.dialogs().message(numberText(e.number()) + u' '
                                       + (e.number() == ErrDuplicateKey ? DateTaken : e.text()),
                                   MsgIcon::None);
            break;
        }
    }
}

void AppointmentsPage::DeleteAppointment()
{
    QListWidgetItem *line = selectedLine(t2AppointmentLst);
    // After a save refills the list nothing is selected; nothing is deleted.
    if (!line)
        return;
    ctx_.db.deleteRows(Table, {{DateColumn, keyOfLine(line->text())}});
    removeLine(t2AppointmentLst, line);
    t2DeleteAppointment->hide();
    clearFields();
}

void AppointmentsPage::clearFields()
{
    const QScopedValueRollback bySystem(settingFields_, true);
    for (QWidget *field : std::initializer_list<QWidget *>{t2AppointmentDate, t2AppointmentTime, t2CurrentWeight,
                                                          t2Bloodpressure, t2AmountGained, t2Heartrate,
                                                          t2TestsPerformed, t2Comments})
        setTextOf(field, QString());
}

void AppointmentsPage::NewRecord()
{
    t2AppointmentDate->setEnabled(true);
    NewAppointment = true;
    // "Delete Appointment" stays shown, but with no line picked it deletes
    // nothing while the new appointment is typed.
    selectNoLine(t2AppointmentLst);
    clearFields();
    t2AppointmentDate->setFocus();
}

void AppointmentsPage::RecomputeWeightGain()
{
    const QString normalWeight = ctx_.normalWeightText ? ctx_.normalWeightText() : QString();
    if (normalWeight.isEmpty())
        return;
    const auto normal = roundToInt16(leadingNumber(normalWeight));
    const auto gained = normal ? roundToInt16(leadingNumber(t2CurrentWeight->text()) - *normal) : std::nullopt;
    if (!gained) {
        // Past the 16-bit total: no figure worked out from the keys before
        // it stays shown as if it were this weight's.
        t2AmountGained->clear();
        if (!outOfRangeTold_ && !settingFields_) {
            outOfRangeTold_ = true;
            ctx_.dialogs().message(normal ? outOfRange(t2CurrentWeight->text(), false) : outOfRange(normalWeight, true),
                                   MsgIcon::Information);
        }
        return;
    }
    outOfRangeTold_ = false;
    TotalGained = *gained;
    t2AmountGained->setText(numberText(TotalGained));
}

void AppointmentsPage::gainShown()
{
    // The percentage is always that of the total gained shown, whether
    // worked out, loaded or typed; none for no total.
    const QString shown = t2AmountGained->text();
    const auto gained = shown.trimmed().isEmpty() ? std::nullopt : roundToInt16(leadingNumber(shown));
    if (!gained) {
        TotalGained = 0;
        t2TotalOfAve->clear();
        return;
    }
    TotalGained = *gained;
    ShowGainPercentage();
}

void AppointmentsPage::ShowGainPercentage()
{
    t2TotalOfAve->setText(numberText(gainPercentage(TotalGained)) + u'%');
}

} // namespace nurvane
