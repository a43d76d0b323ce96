#include "dialer/frmcommport.h"

#include "ui/look.h"
#include "ui/widgets.h"
#include "platform/dialogs.h"
#include "platform/profilefile.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace nurvane {

namespace {
struct OptionPlace {
    const char *caption;
    int left, top, width, height;
};
const OptionPlace OptionPlaces[4] = {
    {"Com1", 600, 1200, 735, 255},
    {"Com2", 600, 1560, 735, 255},
    {"Com3", 1680, 1200, 855, 255},
    {"Com4", 1680, 1560, 735, 255},
};
// The number its leading digits make, after any blanks ("2.6" is 2, "1e1"
// is 1); 0 when it starts with none or is too large for a port.
std::int16_t leadingDigits(const QString &setting)
{
    int value = 0;
    for (const QChar c : QStringView(setting).trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 0x7fff)
            return 0;
    }
    return std::int16_t(value);
}
} // namespace

FrmCommport::FrmCommport(ProfileFile *profile, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), profile_(profile), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("FrmCommport"));
    setWindowTitle(QString());
    // Without a title, a screen reader still has the caption to announce.
    setAccessibleName(QStringLiteral("Select Comm Port"));
    setModal(true);
    setFixedSize(twips(2970), twips(2205));

    Shape1 = new RectShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsRect(360, 480, 2295, 1575));

    Label1 = new QLabel(QStringLiteral("Select Comm Port"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 120, 2775, 375));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);

    Command1 = new QPushButton(QStringLiteral("Save && Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(480, 600, 2055, 375));
    Command1->setDefault(true);

    group_ = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        const OptionPlace &p = OptionPlaces[k];
        auto *option = new QRadioButton(QString::fromLatin1(p.caption), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        option->setGeometry(twipsRect(p.left, p.top, p.width, p.height));
        group_->addButton(option, k);
        Option1[k] = option;
    }
    setTabOrder(Command1, Option1[0]);
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Option1[2]);
    setTabOrder(Option1[2], Option1[3]);

    connect(Command1, &QPushButton::clicked, this, &FrmCommport::Command1_Click);
    Load();
}

void FrmCommport::Load()
{
    const QString setting = profile_ ? profile_->read(ModemPortSection, ModemPortKey) : QString();
    port_ = leadingDigits(setting);
    if (port_ >= 1 && port_ <= 4)
        Option1[port_ - 1]->setChecked(true);
}

void FrmCommport::Command1_Click()
{
    const int chosen = group_->checkedId();
    const QString text = chosen >= 0 ? QString::number(chosen + 1) : QString();
    if (!profile_ || !profile_->write(ModemPortSection, ModemPortKey, text)) {
        const QString why = profile_ ? profile_->errorString() : QString();
        dialogs_.message(QStringLiteral("The Comm port setting could not be saved.")
                             + (why.isEmpty() ? QString() : u' ' + why),
                         MsgIcon::Stop);
        return;
    }
    dialogs_.message(QStringLiteral("This program will now default to Comm port: ") + text, MsgIcon::None);
    accept();
}

void FrmCommport::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

} // namespace nurvane
