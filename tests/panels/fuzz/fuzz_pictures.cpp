// Fuzzes every picture the programs read, which all go through one picture reader: the input
// becomes a file, read as Pennwyl reads its pictures, parts, patterns and WORK.BMP (with the
// picture's information), as the panel windows read their pictures and thumbnails (turned and
// fitted), and as the plan view lays a panel picture on the drawing.
#include <unistd.h>

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/files.h"
#include "common/picture_file.h"
#include "core/qimage_canvas.h"
#include "paint/image_files.h"
#include "panels/imaging_control.h"
#include "panels/panel_bitmap.h"

namespace {

std::string pictureFile() {
    std::string tmpl = (vb::fs::temp_directory_path() / "fuzz-picture-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl + "/picture.bmp";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A picture past 64 MB is refused before it is allocated, so that each input reads quickly.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = pictureFile();
    static brak::QImageCanvas canvas(64, 48);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    pennwyl::Picture p;
    pennwyl::loadPicture(file, p);
    pennwyl::loadPartPicture(file, p);
    pennwyl::ImageInfo info;
    pennwyl::readImageInfo(file, info);
    brak::PanelImage panel;
    if (panel.load(file) == 0) {
        panel.turnByOrientation(int(size % 4));
        panel.fitLongerSide(40);
    }
    canvas.setScale({0, 0, 64, 48});
    brak::BmpPanelPut(canvas, file, 2, 2, 30, 20, int(size % 4));
    return 0;
}
