// The colouring pattern's tile, read once per file: the swatch, the colouring dialog's preview
// and every colouring draw it, and a part file (a metafile above all) may take a while to read.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QtGlobal>
#include <string>

#include "paint/picture.h"

namespace pennwyl {

class PatternTiles {
  public:
    // The tile of the pattern file at `bits` bits per pixel; null for no file or one that
    // cannot be read. The file is read again only when its path, size or modification time has
    // changed since it was last read, whether it could be read then or not.
    const QImage& tile(const std::string& path, int bits);

  private:
    std::string path_;
    qint64 size_ = -1;
    QDateTime modified_;
    bool read_ = false;
    Picture picture_;  // as read, at 24 bits
    int bits_ = 0;
    QImage tile_;  // the picture at bits_
};

}  // namespace pennwyl
