#include "dialer/dialwaitwindow.h"

#include "ui/look.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

namespace nurvane {

DialWaitWindow::DialWaitWindow(const QString &number, int port, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialWait"));
    setWindowTitle(AppTitle);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twips(4800), twips(1500));

    const QString dialing = number.isEmpty()
                                ? QStringLiteral("Dialing on Comm port %1.").arg(port)
                                : QStringLiteral("Dialing %1 on Comm port %2.").arg(number).arg(port);
    lblDialing = new QLabel(dialing + QStringLiteral("\nWaiting for the modem to answer."), this);
    lblDialing->setObjectName(QStringLiteral("lblDialing"));
    lblDialing->setGeometry(twipsRect(120, 120, 4560, 735));
    lblDialing->setWordWrap(true);
    lblDialing->setTextFormat(Qt::PlainText);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(3240, 960, 1440, 375));
    cmdCancel->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DialWaitWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

} // namespace nurvane
