// Small pieces the tool windows built on layouts share: a background colour for a window or a
// control, and an option button whose checked state the window's state sets, not its group.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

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

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Kind kind_;
};

}  // namespace brak
