#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace nurvane {

// Selects the whole text of an entry field (QLineEdit or QPlainTextEdit) so
// that the next typed character replaces it; an empty field is left alone.
void Selectedtext(QWidget *field);

// Typing is refused once a phone field holds more than this many characters.
constexpr int PhoneLengthLimit = 14;

// The shared entry-field behaviours; each attaches to one field and lives as
// long as it.
// Select the whole text on focus arrival, then run `afterFocus` if given.
void attachSelectAll(QWidget *field, std::function<void()> afterFocus = {});
// Refuse every character-producing key (Backspace and Ctrl+C/X/V included)
// while the text is longer than PhoneLengthLimit; Delete still deletes.
void attachPhoneLimit(QLineEdit *field);
// Refuse the apostrophe typed as a key; pasted text is not filtered.
void attachNoApostrophe(QLineEdit *field);
// Show `help` in `label` while `field` has the focus.
void attachHelpLabel(QWidget *field, QLabel *label, const QString &help);

// "Standard editing keys." and the three shortcuts, one caption.
QString editingKeysHelp();

} // namespace nurvane
