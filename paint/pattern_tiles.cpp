// The colouring pattern's tile, read once per file and kept.
#include "paint/pattern_tiles.h"

#include <QFileInfo>

#include "paint/image_files.h"

namespace pennwyl {

const QImage& PatternTiles::tile(const std::string& path, int bits) {
    const QFileInfo info(QString::fromStdString(path));
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!read_ || path != path_ || size != size_ || modified != modified_) {
        read_ = true;
        path_ = path;
        size_ = size;
        modified_ = modified;
        picture_ = Picture();
        if (path.empty() || loadPartPicture(path, picture_) != 0) picture_ = Picture();
        bits_ = 0;
    }
    if (bits != bits_) {
        bits_ = bits;
        Picture conformed = picture_;
        conformed.bits = bits;
        conformToDepth(conformed);
        tile_ = conformed.pixels;
    }
    return tile_;
}

}  // namespace pennwyl
