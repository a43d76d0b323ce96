#pragma once
#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace nurvane {

// What a screen reader is told about the program's own kinds of control.
// Installed once for the whole program (later calls do nothing); every
// helper below installs it too. From then on every drop-down list is named
// by its caption (its accessible name, else the label whose buddy it is),
// whatever entry it shows, and that entry is its value and the selected line
// of its list. Push buttons, check boxes and option buttons are named by
// their words, without the blanks a caption may carry.
void installAccessibility();

// `value` shows a value under `caption` ("Week:" above "17"): it is
// announced as "Week: 17" with the value "17", whatever it shows later.
void announceAsValue(QLabel *value, QLabel *caption);

// `list` holds the checkable buttons `tabs` that bring pages to the front:
// they are page tabs in a page tab list, the checked one selected.
void announceAsPageTabs(QWidget *list, const QList<QAbstractButton *> &tabs);

// `window`, a window beside the main one, is a dialog named by its caption.
void announceAsDialog(QWidget *window);

// A caption as it reads: "&Close" is "Close", "A && B" is "A & B", and
// blanks around or doubled within the words are dropped.
QString plainCaption(const QString &caption);

} // namespace nurvane
