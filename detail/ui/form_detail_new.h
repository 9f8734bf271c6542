// FormHSnew, the window "平面詳細図" of a detailed-plan creation run: it covers the main
// window's work area and shows the five floors in white boxes as their elements are derived,
// three in the upper row and two below.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "core/app.h"
#include "core/qimage_canvas.h"
#include "detail/derive_pass.h"

namespace brak {

class FormHSnew : public QWidget {
    Q_OBJECT
  public:
    // Load: CloseOk 0; the boxes laid out over `area` (and again when it changes size).
    FormHSnew(App& app, QWidget* area);
    ~FormHSnew() override;

    hs::Previews previews();
    QWidget* box(int floor) const { return pictures_[size_t(floor - 1)]; }
    const QImage& boxImage(int floor) const { return canvases_[size_t(floor - 1)]->image(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layOut();

    App& app_;
    std::array<std::unique_ptr<QImageCanvas>, kFloors> canvases_;
    std::array<QWidget*, kFloors> pictures_{};
};

}  // namespace brak
