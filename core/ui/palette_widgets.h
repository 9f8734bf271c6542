// Small pieces the tool windows built on layouts share: a background colour for a window or a
// control, an option button whose checked state the window's state sets, not its group, and the
// drafting palettes' kinds groups, spacing box and symbol box.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>

class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace brak {

void fillBackground(QWidget* w, const QColor& c);
QRadioButton* stateOption(const QString& caption, const QString& name, QWidget* parent,
                          const QColor& background);

// The small picture beside a line kind or a hatch pattern of a drafting palette: a solid,
// dotted or dash-dot line, a rectangle, a circle, a half circle, or a square hatched
// horizontally, vertically or diagonally.
class PaletteSwatch : public QWidget {
  public:
    enum Kind {
        Solid,
        Dotted,
        DashDot,
        Rectangle,
        Circle,
        HalfCircle,
        HatchH,
        HatchV,
        HatchF,
        HatchR
    };
    PaletteSwatch(Kind kind, QWidget* parent);
    // A line or shape is drawn 40 pixels wide where there is room, narrower where the group
    // has less; a hatched square keeps its 24 pixels.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Kind kind_;
};

// A drafting palette's "種類" group: one option button named `name`(k) for each entry of
// `options`, beside the swatch `first` + k, in `columns` columns filled down each column or across
// each row. The buttons are stored in `options`; the caller connects them.
QGroupBox* swatchOptionGroup(QWidget* parent, const QColor& background, const QString& name,
                             PaletteSwatch::Kind first, std::span<QRadioButton*> options,
                             int columns, bool downColumns);

// The hatch spacing box "Text1" (three digits, right-aligned) between "間隔" and "mm", on a row of
// its own under the group's options.
QLineEdit* addSpacingBox(QGroupBox* group);

// The framed box "Label3" that names the chosen registered symbol; a click on it opens the picker.
QLabel* symbolCaptionBox(QWidget* parent);

// What a palette's spacing box does with an event: entering and leaving tell the palette (the
// focus goes back when it refuses the value left), and a typed character passes only when
// `accepts` takes it (every editing and moving key passes). True when the event is used up.
bool spacingBoxEvent(QLineEdit* box, QEvent* event, const std::function<void()>& entered,
                     const std::function<bool()>& left,
                     const std::function<bool(char16_t)>& accepts);

}  // namespace brak
