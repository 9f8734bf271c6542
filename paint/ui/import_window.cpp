// The import window.
#include "paint/ui/import_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui/path_text.h"

namespace pennwyl {

namespace {

// The surface, centred; a surface larger than the window shows its middle.
class SurfaceView : public QWidget {
  public:
    // Only a reference to the image is kept: the image must outlive the view, and whatever the
    // reader draws on it appears at the next repaint without being handed over.
    SurfaceView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        setObjectName("Picture1");
        setCursor(Qt::BusyCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The offset goes negative for an image larger than the view: 1400 pixels in a width of
        // 1000 start at −200, cutting 200 off each side.
        p.drawImage(QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2),
                    image_);
    }

  private:
    const QImage& image_;
};

// Pending events run at most this often while a reading goes on.
constexpr int kRepaintMs = 40;

}  // namespace

// surface_ receives *this before any label exists, which works because its constructor only stores
// the reference. Its poll uses Label1 and Picture1, so reading may start only once this
// constructor has finished.
TkpCad::TkpCad(PaintState& s, vb::MessageService& messages, QSize size, QWidget* parent)
    : QDialog(parent), s_(s), messages_(messages), surface_(*this, size) {
    setObjectName("TkpCad");
    setWindowTitle(QStringLiteral("図面ファイルの取込"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCursor(Qt::BusyCursor);
    Label3 = new QLabel;
    Label3->setObjectName("Label3");
    Label3->setFrameShape(QFrame::Box);
    Label3->setAutoFillBackground(true);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    Label3->setPalette(pal);
    Label3->setMinimumWidth(3375 / 15);
    // The file's path takes the room the strip leaves, a long one with its middle left out.
    Label3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label1 = new QLabel(QStringLiteral("0"));
    Label1->setObjectName("Label1");
    Label1->setMinimumWidth(720 / 15);
    Command1 = new QPushButton(QStringLiteral("読込中止"));
    Command1->setObjectName("Command1");
    Command1->setCursor(Qt::ArrowCursor);
    auto* strip = new QHBoxLayout;
    strip->addWidget(Label3, 1);
    strip->addWidget(new QLabel(QStringLiteral("読込数＝")));
    strip->addWidget(Label1);
    strip->addWidget(Command1);
    Picture1 = new SurfaceView(surface_.image, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(strip);
    layout->addWidget(Picture1, 1);
    // The click arrives inside poll's processEvents, with the reading waiting further down the
    // call stack. Yes only sets the flag; the reader learns of it from the next result of drawn,
    // poll or stopped.
    connect(Command1, &QPushButton::clicked, this, [this] {
        vb::Answer a = messages_.show({"図面ファイルの読込を中止しますか？", "読込中止確認",
                                       vb::Buttons::YesNo, vb::Icon::None, 1});
        if (a == vb::Answer::Yes) s_.ImportStop = 1;
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        resize(int(g.width() * 0.9), int(g.height() * 0.9));
        move(g.center() - rect().center());
    }
    // Cleared for each new window, or a stop from an earlier import would end this one at its
    // first poll.
    s_.ImportStop = 0;
}

void TkpCad::setPath(const std::string& path) {
    vb::showPath(Label3, QString::fromStdString(path));
}

// The count is stored on every call, even when poll skips the repaint, so the next label update
// shows the latest number.
bool TkpCad::Surface::drawn(long n) {
    count = n;
    return poll();
}

bool TkpCad::Surface::poll() {
    // The timer is invalid until the first call, which therefore paints at once. After that, calls
    // 10 or 30 ms later fall straight through to the stop test, and one at 40 ms repaints.
    if (!shown_.isValid() || shown_.elapsed() >= kRepaintMs) {
        window_.Label1->setText(QString::number(count));
        window_.Picture1->update();
        QApplication::processEvents();
        // Restarted after the events, so time spent handling them does not count towards the next
        // 40 ms.
        shown_.restart();
    }
    return stopped();
}

bool TkpCad::Surface::stopped() const {
    return window_.s_.ImportStop == 1;
}

}  // namespace pennwyl
