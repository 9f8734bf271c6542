// A preview box of a creation window: the white picture of its canvas inside a grey border,
// repainted whenever the canvas changes.
#pragma once

#include <QPainter>
#include <QWidget>

#include "core/qimage_canvas.h"

namespace brak {

class CanvasBox : public QWidget {
  public:
    CanvasBox(QImageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
        canvas_.onChanged = [this] { update(); };
    }
    ~CanvasBox() override { canvas_.onChanged = nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, canvas_.image());
        p.setPen(QColor(128, 128, 128));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    QImageCanvas& canvas_;
};

}  // namespace brak
