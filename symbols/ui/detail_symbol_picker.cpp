// The detailed-plan symbol picker window.
#include "symbols/ui/detail_symbol_picker.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "common/ui/twips.h"
#include "common/vb_format.h"
#include "symbols/detail_symbol_preview.h"

namespace brak {

namespace {

using vb::q;

// A preview box: its canvas cleared to the window background, shown as it was last drawn.
class HsPreviewCanvas : public QImageCanvas {
  public:
    HsPreviewCanvas(int w, int h, QColor bg)
        : QImageCanvas(w, h), bg_{uint8_t(bg.red()), uint8_t(bg.green()), uint8_t(bg.blue())} {
        HsPreviewCanvas::cls();
    }
    void cls() override {
        QImageCanvas::cls();
        const UserScale kept = scale();
        setScale({0, 0, double(pixelWidth()), double(pixelHeight())});
        filledBox(0, 0, pixelWidth(), pixelHeight(), bg_);
        setScale(kept);
    }

  private:
    Rgb bg_;
};

class HsPictureBox : public QWidget {
  public:
    HsPictureBox(const QImageCanvas& c, QWidget* parent) : QWidget(parent), c_(c) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, c_.image());
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    const QImageCanvas& c_;
};

}  // namespace

FormMuHs::FormMuHs(App& app, HsPickerRequest request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      app_(app),
      request_(std::move(request)) {
    setObjectName("FormMuHs");
    setWindowTitle(QStringLiteral("平面詳細記号選択"));
    setModal(true);
    setFixedSize(4680 / 15, 3870 / 15);
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setGeometry(vb::twipsRect(0, 0, 1455, 270));
    list1_ = new QListWidget(this);
    list1_->setObjectName("List1");
    list1_->setGeometry(vb::twipsRect(0, 360, 1455, 2940));
    const int left[4] = {1560, 3120, 1560, 3120}, top[4] = {0, 0, 1920, 1920};
    const int buttonTop[4] = {1480, 1480, 3420, 3420};
    const char* captions[4] = {"0　度", "90　度", "180　度", "270　度"};
    const QColor bg = palette().color(QPalette::Window);
    for (int i = 0; i < 4; ++i) {
        const QRect box = vb::twipsRect(left[i], top[i], 1500, 1500);
        canvases_[size_t(i)] = std::make_unique<HsPreviewCanvas>(box.width(), box.height(), bg);
        auto* picture = new HsPictureBox(*canvases_[size_t(i)], this);
        picture->setObjectName(QString("Picture1(%1)").arg(i));
        picture->setGeometry(box);
        canvases_[size_t(i)]->onChanged = [picture] { picture->update(); };
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QString("Command1(%1)").arg(i));
        b->setGeometry(vb::twipsRect(left[i], buttonTop[i], 1500, 440));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        command1_[size_t(i)] = b;
    }
    command2_ = new QPushButton(QStringLiteral("キャンセル"), this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(vb::twipsRect(20, 3420, 1500, 440));
    command2_->setAutoDefault(false);
    connect(command2_, &QPushButton::clicked, this, [this] { reject(); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    vb::guardEvent(app_.reporter(), [&] {
        for (const std::string& e : HsKigoListLoad(app_)) list1_->addItem(q(e));
    });
    if (request_.symbolCaption) text1_->setText(q(*request_.symbolCaption));
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { List1_Click(row); });
}

FormMuHs::~FormMuHs() = default;

void FormMuHs::pick(App& app, HsPickerRequest request, QWidget* parent) {
    FormMuHs form(app, std::move(request), parent);
    form.exec();
}

void FormMuHs::List1_Click(int row) {
    if (row < 0 || row >= list1_->count()) return;
    vb::guardEvent(app_.reporter(), [&] {
        text1_->setText(list1_->item(row)->text());
        PreviewBoxes boxes{canvases_[0].get(), canvases_[1].get(), canvases_[2].get(),
                           canvases_[3].get()};
        HsKigoPreview(app_, row + 1, boxes);
    });
}

void FormMuHs::Command1_Click(int index) {
    if (request_.symbolCaption) *request_.symbolCaption = text1_->text().toStdString();
    if (request_.angleCaption) *request_.angleCaption = vb::Format(index * 90, "##0");
    accept();
}

void FormMuHs::done(int result) {
    QDialog::done(result);
    if (unloaded_) return;
    unloaded_ = true;
    vb::guardEvent(app_.reporter(), [&] {
        if (request_.symbolCaption && !request_.symbolCaption->empty() && request_.onUnload)
            request_.onUnload();
    });
}

}  // namespace brak
