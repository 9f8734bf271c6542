// The small picture beside a line kind or a hatch pattern in the drafting tool windows (the
// symbol palette and the detailed-plan palette).
#pragma once

#include <QWidget>

namespace brak {

class Swatch : public QWidget {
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
    Swatch(Kind kind, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Kind kind_;
};

}  // namespace brak
