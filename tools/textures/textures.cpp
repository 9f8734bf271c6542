// textures: draws the CG-panel textures that ship with Brakmoor, so that the default panels and
// the palette's texture choice have pictures of their own on a fresh install.
//
//   textures OUTDIR
//
// writes OUTDIR/CG部品/外壁/壁08-1.bmp (lap siding, the default of a normal panel),
// OUTDIR/CG部品/外壁/タイル01.bmp (wall tiles), OUTDIR/CG部品/外壁/レンガ01.bmp (brick in running
// bond) and OUTDIR/CG部品/透明用/門扉.bmp (a barred gate, the default of a transparent panel).
// The pictures are simple drawn patterns, the same bytes on every run.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kSize = 128;  // a texture is tiled: every pattern repeats across its edges

// A small fixed sequence for the shade of each board, tile and brick.
class Shades {
  public:
    int next(int spread) {
        state_ = state_ * 1103515245u + 12345u;
        return int((state_ >> 16) % unsigned(2 * spread + 1)) - spread;
    }

  private:
    uint32_t state_ = 20261219u;
};

QColor shaded(QColor c, int d) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return QColor(clamp(c.red() + d), clamp(c.green() + d), clamp(c.blue() + d));
}

// Lap siding: eight boards, each lit at its top and shadowed under its lower edge.
QImage siding() {
    QImage img(kSize, kSize, QImage::Format_RGB888);
    QPainter p(&img);
    Shades shades;
    const QColor board(222, 210, 182);
    const int h = kSize / 8;
    for (int b = 0; b < 8; ++b) {
        const int y = b * h;
        p.fillRect(0, y, kSize, h, shaded(board, shades.next(6)));
        p.fillRect(0, y, kSize, 2, shaded(board, 22));
        p.fillRect(0, y + h - 3, kSize, 2, shaded(board, -38));
        p.fillRect(0, y + h - 1, kSize, 1, shaded(board, -80));
    }
    return img;
}

// Wall tiles: four by eight tiles with grey joints.
QImage tiles() {
    QImage img(kSize, kSize, QImage::Format_RGB888);
    img.fill(QColor(190, 186, 178));
    QPainter p(&img);
    Shades shades;
    const QColor tile(176, 112, 78);
    const int w = kSize / 4, h = kSize / 8;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c) {
            const QColor t = shaded(tile, shades.next(14));
            p.fillRect(c * w + 1, r * h + 1, w - 3, h - 3, t);
            p.fillRect(c * w + 1, r * h + 1, w - 3, 1, shaded(t, 24));
        }
    return img;
}

// Brick in running bond: every second course moved on by half a brick, mortar between.
QImage bricks() {
    QImage img(kSize, kSize, QImage::Format_RGB888);
    img.fill(QColor(204, 198, 186));
    QPainter p(&img);
    Shades shades;
    const QColor brick(150, 62, 44);
    const int w = kSize / 4, h = kSize / 8;
    for (int r = 0; r < 8; ++r) {
        const int shift = (r % 2) * (w / 2);
        for (int c = -1; c < 4; ++c) {
            const QColor b = shaded(brick, shades.next(16));
            const int x = c * w + shift;
            p.fillRect(x + 2, r * h + 2, w - 4, h - 4, b);
            p.fillRect(x + 2, r * h + h - 3, w - 4, 1, shaded(b, -30));
        }
    }
    return img;
}

// A barred gate: a dark frame, top and bottom rails and upright bars on white, the white
// showing through a transparent panel.
QImage gate() {
    QImage img(kSize, kSize, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    const QColor metal(58, 62, 70);
    p.fillRect(0, 0, kSize, 8, metal);
    p.fillRect(0, kSize - 8, kSize, 8, metal);
    p.fillRect(0, kSize / 2 - 3, kSize, 6, metal);
    for (int x = 4; x < kSize; x += 16) p.fillRect(x, 0, 6, kSize, metal);
    return img;
}

bool save(const QString& root, const QString& rel, const QImage& img) {
    const QString path = root + "/" + rel;
    if (!QDir().mkpath(path.section('/', 0, -2)) || !img.save(path, "BMP")) {
        std::fprintf(stderr, "textures: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: textures OUTDIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = save(root, QStringLiteral("CG部品/外壁/壁08-1.bmp"), siding());
    ok = save(root, QStringLiteral("CG部品/外壁/タイル01.bmp"), tiles()) && ok;
    ok = save(root, QStringLiteral("CG部品/外壁/レンガ01.bmp"), bricks()) && ok;
    ok = save(root, QStringLiteral("CG部品/透明用/門扉.bmp"), gate()) && ok;
    return ok ? 0 : 1;
}
