// What the fuzz targets draw into as the programs do: the Qt application that shapes and draws
// text (on the offscreen platform), and the drawing window's picture at the size a first start
// gives it, over the whole drawing area.
#pragma once

#include <QGuiApplication>
#include <QtGlobal>

#include "core/qimage_canvas.h"

namespace fuzz_support {

// Makes the application once.
inline void ensureGuiApplication() {
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The drawing window's picture, its scale the whole drawing area.
inline brak::QImageCanvas& drawingWindow() {
    ensureGuiApplication();
    static brak::QImageCanvas canvas(1600, 1000);
    canvas.setScale({0, 0, 2640, 1870});
    return canvas;
}

}  // namespace fuzz_support
