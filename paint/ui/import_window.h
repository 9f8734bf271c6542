// TkpCad, the import window "図面ファイルの取込": the path being read, the running count, the
// stop button and the preview surface the reader draws on, centred in the window.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "common/services.h"
#include "paint/drawing_import.h"
#include "paint/paint_state.h"

class QLabel;
class QPushButton;

namespace pennwyl {

class TkpCad : public QDialog {
    Q_OBJECT
  public:
    TkpCad(PaintState& s, vb::MessageService& messages, QSize surface, QWidget* parent);

    // The surface the reader draws on; it shows the count and lets the stop button work.
    class Surface : public ImportSurface {
      public:
        Surface(TkpCad& window, QSize size) : ImportSurface(size), window_(window) {}
        bool drawn(long n) override;
        bool poll() override;
        bool stopped() const override;

      private:
        TkpCad& window_;
        QElapsedTimer shown_;
    };

    Surface& surface() { return surface_; }
    void setPath(const std::string& path);

    QLabel* Label3 = nullptr;  // the path
    QLabel* Label1 = nullptr;  // the count
    QPushButton* Command1 = nullptr;
    QWidget* Picture1 = nullptr;

  private:
    PaintState& s_;
    vb::MessageService& messages_;
    Surface surface_;
};

}  // namespace pennwyl
