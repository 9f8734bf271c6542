// The registered-symbol picker window.
#include "symbols/ui/symbol_picker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "common/ui/twips.h"
#include "common/vb_format.h"
#include "symbols/symbol_preview.h"

namespace brak {

namespace {

// Places and sizes are given in twips, 15 to a pixel.
// A preview box's canvas: cleared to the window background, as the picture boxes are.
class PreviewCanvas : public QImageCanvas {
  public:
    PreviewCanvas(int w, int h, QColor background)
        : QImageCanvas(w, h),
          background_{static_cast<uint8_t>(background.red()),
                      static_cast<uint8_t>(background.green()),
                      static_cast<uint8_t>(background.blue())} {
        PreviewCanvas::cls();
    }
    void cls() override {
        QImageCanvas::cls();
        const UserScale kept = scale();
        setScale({0, 0, double(pixelWidth()), double(pixelHeight())});
        filledBox(0, 0, pixelWidth(), pixelHeight(), background_);
        setScale(kept);
        setCurrent(kept.left, kept.top);
    }

  private:
    Rgb background_;
};

// A picture box showing its canvas inside a sunken edge; it keeps what was drawn until the
// next drawing. The edge covers only the margin of the box's scale, where nothing is drawn.
class PictureBox : public QWidget {
  public:
    PictureBox(const QImageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, canvas_.image());
        const int r = width() - 1, b = height() - 1;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, r, 0);
        p.drawLine(0, 0, 0, b);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r, 0, r, b);
        p.drawLine(0, b, r, b);
    }

  private:
    const QImageCanvas& canvas_;
};

using vb::q;

}  // namespace

FormMuKi::FormMuKi(App& app, SymbolPickerRequest request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      app_(app),
      request_(std::move(request)),
      library_(pickerLibrary(request_.editMode, request_.standardDraft)) {
    setWindowTitle(QStringLiteral("登録記号呼出"));
    setModal(true);
    // 4425 twips wide; high enough to hold the lower angle buttons (2400 + 375 twips).
    setFixedSize(4425 / 15, 2850 / 15);

    text1_ = new QLineEdit(this);
    text1_->setGeometry(vb::twipsRect(0, 120, 1335, 270));
    label1_ = new QLabel(this);
    label1_->move(1440 / 15, 120 / 15);
    list1_ = new QListWidget(this);
    list1_->setGeometry(vb::twipsRect(0, 480, 1335, 2220));

    const int boxLeft[4] = {1440, 2400, 1440, 2400};
    const int boxTop[4] = {360, 360, 1560, 1560};
    const int buttonTop[4] = {1200, 1200, 2400, 2400};
    const char* angles[4] = {"０度", "９０度", "１８０度", "２７０度"};
    const QColor background = palette().color(QPalette::Window);
    for (int i = 0; i < 4; ++i) {
        const QRect box = vb::twipsRect(boxLeft[i], boxTop[i], 975, 855);
        canvases_[size_t(i)] =
            std::make_unique<PreviewCanvas>(box.width(), box.height(), background);
        auto* picture = new PictureBox(*canvases_[size_t(i)], this);
        picture->setGeometry(box);
        canvases_[size_t(i)]->onChanged = [picture] { picture->update(); };
        picture1_[size_t(i)] = picture;
        auto* button = new QPushButton(QString::fromUtf8(angles[i]), this);
        button->setGeometry(vb::twipsRect(boxLeft[i], buttonTop[i], 975, 375));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        command1_[size_t(i)] = button;
    }
    command2_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    command2_->setGeometry(vb::twipsRect(3480, 2160, 855, 495));
    command2_->setAutoDefault(false);
    connect(command2_, &QPushButton::clicked, this, [this] { reject(); });

    // KigoListLoad: centred on the screen, the library named, the list filled.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    label1_->setText(q(pickerLibraryLabel(library_)));
    label1_->adjustSize();
    guarded([&] {
        for (const std::string& entry : KigoListLoad(app_, library_)) list1_->addItem(q(entry));
    });
    if (request_.target.symbolCaption) text1_->setText(q(*request_.target.symbolCaption));
    // A new current entry (mouse or keys) is previewed; a click on the entry already shown
    // previews it again once Text1 has been edited since.
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { List1_Click(row); });
    connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (list1_->row(item) != previewedRow_) List1_Click(list1_->row(item));
    });
    connect(text1_, &QLineEdit::textEdited, this, [this] { previewedRow_ = -1; });
}

FormMuKi::~FormMuKi() = default;

void FormMuKi::pick(App& app, SymbolPickerRequest request, QWidget* parent) {
    FormMuKi form(app, std::move(request), parent);
    form.exec();
}

template <class F>
void FormMuKi::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), std::forward<F>(f));
}

void FormMuKi::List1_Click(int row) {
    if (row < 0 || row >= list1_->count()) return;
    previewedRow_ = row;
    guarded([&] {
        text1_->setText(list1_->item(row)->text());
        PreviewBoxes boxes{canvases_[0].get(), canvases_[1].get(), canvases_[2].get(),
                           canvases_[3].get()};
        KigoPreview(app_, library_, row + 1, boxes);
    });
}

void FormMuKi::Command1_Click(int index) {
    guarded([&] {
        const SymbolPickerTarget& t = request_.target;
        if (library_) {
            if (t.angleCaption) *t.angleCaption = vb::Format(index * 90, "##0");
            if (t.symbolCaption) *t.symbolCaption = text1_->text().toStdString();
            if (t.libraryLabel) *t.libraryLabel = pickerLibraryLabel(library_);
        }
    });
    accept();
}

void FormMuKi::done(int result) {
    QDialog::done(result);
    Form_Unload();
}

void FormMuKi::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    guarded([&] {
        const SymbolPickerTarget& t = request_.target;
        if (library_ && t.symbolCaption && !t.symbolCaption->empty() && request_.onUnload)
            request_.onUnload();
    });
}

}  // namespace brak
