// The new-elevation window.
#include "elevation/ui/form_rnew.h"

#include <QEvent>

#include <algorithm>

#include "core/main_window_place.h"
#include "core/ui/canvas_box.h"

namespace brak {

FormRnew::FormRnew(App& app, QWidget* area) : QWidget(area), app_(app) {
    setObjectName("FormRnew");
    setWindowTitle(QStringLiteral("立面図新規作成"));
    setAutoFillBackground(true);
    app_.s.CloseOk = 0;
    for (int f = 0; f < 4; ++f) {
        canvases_[size_t(f)] = std::make_unique<QImageCanvas>(1, 1);
        canvases_[size_t(f)]->cls();
        canvases_[size_t(f)]->setScale(kRnewViewScale);
        auto* picture = new CanvasBox(*canvases_[size_t(f)], this);
        picture->setObjectName(QString("Picture1(%1)").arg(f));
        pictures_[size_t(f)] = picture;
    }
    layOut();
    area->installEventFilter(this);
}

bool FormRnew::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) layOut();
    return QWidget::eventFilter(watched, event);
}

void FormRnew::layOut() {
    setGeometry(parentWidget()->rect());
    // The layout of the views for a main window whose client area is this window's: the
    // formula's margins (1200 twips across and down, 510 and 60 from the corner) fall away.
    const double w = width() * kTwipsPerPixel, h = height() * kTwipsPerPixel;
    const std::array<RnewView, 4> layout = rnewViewLayout(-510, -60, w + 1200, h + 1200);
    for (int f = 0; f < 4; ++f) {
        const RnewView& v = layout[size_t(f)];
        const int pw = std::max(1, int(v.width / kTwipsPerPixel));
        const int ph = std::max(1, int(v.height / kTwipsPerPixel));
        canvases_[size_t(f)]->setPixelSize(pw, ph);
        pictures_[size_t(f)]->setGeometry(int(v.left / kTwipsPerPixel), int(v.top / kTwipsPerPixel),
                                          pw, ph);
    }
}

FormRnew::~FormRnew() {
    // The pictures go first: they hold the canvases' change handlers.
    for (QWidget*& p : pictures_) {
        delete p;
        p = nullptr;
    }
}

RnewPreview FormRnew::views() {
    return {canvases_[0].get(), canvases_[1].get(), canvases_[2].get(), canvases_[3].get()};
}

}  // namespace brak
