// The preview window of a detailed-plan creation run.
#include "detail/ui/form_detail_new.h"

#include <QEvent>

#include <algorithm>

#include "core/main_window_place.h"
#include "core/ui/canvas_box.h"
#include "detail/preview.h"

namespace brak {

FormHSnew::FormHSnew(App& app, QWidget* area) : QWidget(area), app_(app) {
    setObjectName("FormHSnew");
    setWindowTitle(QStringLiteral("平面詳細図"));
    setAutoFillBackground(true);
    app_.s.CloseOk = 0;
    for (int f = 0; f < kFloors; ++f) {
        canvases_[size_t(f)] = std::make_unique<QImageCanvas>(1, 1);
        canvases_[size_t(f)]->cls();
        canvases_[size_t(f)]->setScale(hs::kPreviewScale);
        auto* picture = new CanvasBox(*canvases_[size_t(f)], this);
        picture->setObjectName(QString("Picture1(%1)").arg(f));
        pictures_[size_t(f)] = picture;
    }
    layOut();
    area->installEventFilter(this);
}

bool FormHSnew::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) layOut();
    return QWidget::eventFilter(watched, event);
}

void FormHSnew::layOut() {
    setGeometry(parentWidget()->rect());
    // The boxes of a main window whose client area is this window's: the layout's margins
    // (1200 twips across and down, 510 and 60 from the corner) fall away.
    const float w = float(width() * kTwipsPerPixel), h = float(height() * kTwipsPerPixel);
    const auto layout = hs::previewLayout(-510, -60, w + 1200, h + 1200);
    for (int f = 0; f < kFloors; ++f) {
        const hs::PreviewBox& b = layout[size_t(f)];
        const int pw = std::max(1, int(b.width / kTwipsPerPixel));
        const int ph = std::max(1, int(b.height / kTwipsPerPixel));
        canvases_[size_t(f)]->setPixelSize(pw, ph);
        pictures_[size_t(f)]->setGeometry(int(b.left / kTwipsPerPixel), int(b.top / kTwipsPerPixel),
                                          pw, ph);
    }
}

FormHSnew::~FormHSnew() {
    for (QWidget*& p : pictures_) {
        delete p;
        p = nullptr;
    }
}

hs::Previews FormHSnew::previews() {
    hs::Previews p{};
    for (int f = 0; f < kFloors; ++f) p[size_t(f)] = canvases_[size_t(f)].get();
    return p;
}

}  // namespace brak
