// A canvas without a window for the tool and command tests: the picture, the overlay and the
// real tools, with a host that records what the tools ask of the window.
#pragma once

#include <QGuiApplication>
#include <QImage>

#include "paint/canvas_model.h"
#include "paint/canvas_mouse.h"
#include "paint/paint_tools.h"

namespace painttest {

using namespace pennwyl;

struct Host : CanvasHost {
    int redisplays = 0, popups = 0, viewPopups = 0, pointer = kPointerDefault;
    bool protect = false, wait = false;
    QSize client{800, 600};
    bool pointerIsWait() const override { return wait; }
    void setPointer(int shape) override { pointer = shape; }
    bool protectAreaChecked() const override { return protect; }
    void showSelectionPopup() override { ++popups; }
    void showViewPopup() override { ++viewPopups; }
    void DspRst() override { ++redisplays; }
    void repaint() override {}
    QSize clientSize() const override { return client; }
};

struct Canvas {
    PaintState s;
    CanvasModel m{s};
    Host host;
    CanvasMouse mouse;
    explicit Canvas(int w, int h, int bits = 24) {
        m.LeadS.bitmap = createPicture(w, h, bits);
        s.CurBits = bits;
        m.makeOverlay();
        m.view.area = QRect(0, 0, 800, 600);
        installPaintTools(mouse);
    }
    explicit Canvas(const QImage& picture) : Canvas(picture.width(), picture.height()) {
        m.LeadS.bitmap.pixels = picture.convertToFormat(QImage::Format_RGB32);
    }
    ToolContext context() { return {s, m, host}; }
    CanvasMouseEvent at(QPointF p, int button = kLeftButton, int shift = 0) {
        return {button, shift, p};
    }
    void press(QPointF p, int button = kLeftButton, int shift = 0) {
        ToolContext c = context();
        mouse.press(c, at(p, button, shift));
    }
    void move(QPointF p, int buttons = kLeftButton, int shift = 0) {
        ToolContext c = context();
        mouse.move(c, at(p, buttons, shift));
    }
    void release(QPointF p, int button = kLeftButton) {
        ToolContext c = context();
        mouse.release(c, at(p, button));
    }
    void drag(QPointF from, QPointF to) {
        press(from);
        move((from + to) / 2);
        move(to);
        release(to);
    }
    QRgb picture(int x, int y) const { return m.LeadS.bitmap.pixel(x, y); }
    QRgb overlay(int x, int y) const { return m.LEAD1.bitmap.pixel(x, y); }
};

// Fonts need a GUI application (offscreen in the tests).
inline void ensureGuiApp() {
    static int argc = 1;
    static char name[] = "paint_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// A white picture with a black frame line around the rectangle `r`.
inline QImage framed(QSize size, QRect r) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(kWhite);
    for (int x = r.left(); x <= r.right(); ++x) {
        img.setPixel(x, r.top(), kBlack);
        img.setPixel(x, r.bottom(), kBlack);
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        img.setPixel(r.left(), y, kBlack);
        img.setPixel(r.right(), y, kBlack);
    }
    return img;
}

// The number of pixels of `colour` in `image` (inside `area` when given).
inline int countOf(const QImage& image, QRgb colour, QRect area = {}) {
    if (area.isEmpty()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u)) ++n;
    return n;
}

}  // namespace painttest
