// FormRnew, the new-elevation window "立面図新規作成": it covers the main window's work area
// while an elevation is generated and shows the four faces as they are made, two by two.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "core/app.h"
#include "core/qimage_canvas.h"
#include "elevation/elevation_generation.h"

namespace brak {

class FormRnew : public QWidget {
    Q_OBJECT
  public:
    // Load: CloseOk 0; the four views laid out over `area` (and again whenever the area
    // changes size) and scaled.
    FormRnew(App& app, QWidget* area);
    ~FormRnew() override;

    // The views' canvases, face 1 to 4.
    RnewPreview views();
    QWidget* view(int face) const { return pictures_[size_t(face - 1)]; }
    const QImage& viewImage(int face) const { return canvases_[size_t(face - 1)]->image(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window over the whole area and the four views laid out in it.
    void layOut();

    App& app_;
    std::array<std::unique_ptr<QImageCanvas>, 4> canvases_;
    std::array<QWidget*, 4> pictures_{};
};

}  // namespace brak
