#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nurvane {

// A label that reacts to a click, as the calendar values and the weight-gain
// percentage do. Keyboard users reach it with Tab and press it with Enter or
// Space; it looks as before but for a focus frame while it has the focus.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// A plain rectangle framing a group of fields; it never takes a click.
class RectShape : public QFrame {
    Q_OBJECT
public:
    explicit RectShape(QWidget *parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// Draws the frame of every framed list and text box under `root` whole at
// any scale. At fractional scales Qt can lose a frame line under the box's
// own content or outside its rounded clip; a see-through twin one pixel
// larger on each side, stacked above the box, draws the frame once more.
void keepFramesWhole(QWidget *root);

// A caption placed on a page. The fixed layout was drawn for a narrower
// face, so a one-line caption that would be clipped grows to the right.
QLabel *caption(QWidget *page, const char *name, const QString &text, QRect r, bool wrap = false);

// A push button placed on a page; Enter presses it, as Space does.
QPushButton *pushButton(QWidget *page, const char *name, const QString &caption, QRect r);
// Enter (Return or the keypad's) on the focused button clicks it. Outside a
// dialog Qt's buttons answer Space only.
void pressOnEnter(QAbstractButton *button);

// A single-line entry field with its caption 240 twips above it, at its left
// edge; the caption is its buddy and names it for screen readers. The field
// keeps texts of any length.
QLineEdit *captionedField(QWidget *page, const char *name, const char *labelName, const QString &labelText,
                          int left, int top, int width, int labelWidth = 0);

// The text of a multi-line field exactly as it holds it: no-break spaces and
// line separators stay what they are (toPlainText() changes them).
QString exactText(const QPlainTextEdit *field);

void setTextColour(QWidget *w, const QColor &c);

// Editable, the same as QComboBox::setEditable(true) makes it, without the
// completer it would build for every drop-down only to have it removed: a
// line edit that comes with one gets none. Most of a page's start-up.
void makeEditable(QComboBox *c);

// A drop-down whose pop-up list is set up when first shown: building it
// with the drop-down would be most of a page's start-up.
class PopupOnDemand : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;

private:
    bool popupReady_ = false;
};

} // namespace nurvane
