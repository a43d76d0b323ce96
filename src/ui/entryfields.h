#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace nurvane {

// Selects the whole text of an entry field (QLineEdit or QPlainTextEdit) so
// that the next typed character replaces it; an empty field is left alone.
void Selectedtext(QWidget *field);

// True when the focus really arrives at a widget: by Tab, Backtab, a mouse
// click or a mnemonic. A pop-up or a context menu closing, or the window
// becoming active again, only gives back a focus the widget already had.
bool focusArrived(const QFocusEvent *e);

// Typing is refused once a phone field holds more than this many characters.
constexpr int PhoneLengthLimit = 14;

// The shared entry-field behaviours; each attaches to one field and lives as
// long as it.
// Select the whole text on focus arrival (see focusArrived), then run
// `afterFocus` if given.
void attachSelectAll(QWidget *field, std::function<void()> afterFocus = {});
// Refuse every character-producing key (Backspace and Ctrl+C/X/V included)
// while the text is longer than PhoneLengthLimit; Delete still deletes.
void attachPhoneLimit(QLineEdit *field);
// Refuse the apostrophe typed as a key; pasted text is not filtered.
void attachNoApostrophe(QLineEdit *field);
// An editable drop-down list keeps its typed text as typed: of any length,
// and never taken for a pick of the entry it spells when the user presses
// Enter or leaves it. `activated` then tells only a pick from the list (the
// mouse, or the arrow keys and Enter). Works whenever the list is made
// editable, before or after this call.
void attachTypedEntry(QComboBox *list);
// Show `help` in `label`, and as the field's description for screen
// readers, while `field` has the focus; a menu opened over it does not take
// the focus away.
void attachHelpLabel(QWidget *field, QLabel *label, const QString &help);

// "Standard editing keys." and the three shortcuts, one caption.
QString editingKeysHelp();

} // namespace nurvane
