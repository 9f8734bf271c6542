// The fitting symbol picker window.
#include "symbols/ui/fitting_picker.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "common/ui/twips.h"

namespace brak {

namespace {

using vb::q;

// The preview box: the canvas as it was last drawn.
class PreviewBox : public QWidget {
  public:
    PreviewBox(const QImageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, canvas_.image());
    }

  private:
    const QImageCanvas& canvas_;
};

}  // namespace

FormMuTa::FormMuTa(App& app, FittingPickerRequest request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      app_(app),
      request_(std::move(request)) {
    setObjectName("FormMuTa");
    setModal(true);
    setFixedSize(4410 / 15, 2160 / 15);

    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setGeometry(vb::twipsRect(0, 0, 1455, 270));
    list1_ = new QListWidget(this);
    list1_->setObjectName("List1");
    list1_->setGeometry(vb::twipsRect(0, 360, 1455, 1680));
    const QRect box = vb::twipsRect(1560, 600, 1500, 1500);
    canvas_ = std::make_unique<QImageCanvas>(box.width(), box.height());
    canvas_->cls();
    auto* picture = new PreviewBox(*canvas_, this);
    picture->setObjectName("Picture1");
    picture->setGeometry(box);
    canvas_->onChanged = [picture] { picture->update(); };
    picture1_ = picture;
    command1_ = new QPushButton(QStringLiteral("決　　定"), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(vb::twipsRect(3120, 840, 1215, 495));
    command1_->setAutoDefault(false);
    command2_ = new QPushButton(QStringLiteral("キャンセル"), this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(vb::twipsRect(3120, 1560, 1215, 495));
    command2_->setAutoDefault(false);
    connect(command1_, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (request_.caption) *request_.caption = text1_->text().toStdString();
        });
        accept();
    });
    connect(command2_, &QPushButton::clicked, this, [this] { reject(); });

    // TateguListLoad: centred on the screen, captioned by its list, the list filled.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    setWindowTitle(q(fittingPickerCaption(request_.list)));
    guarded([&] {
        for (const std::string& e : TateguListLoad(app_, request_.list)) list1_->addItem(q(e));
    });
    if (request_.caption) text1_->setText(q(*request_.caption));
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { List1_Click(row); });
    connect(list1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List1_Click(list1_->row(item)); });
}

FormMuTa::~FormMuTa() = default;

void FormMuTa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list ends at a whole row: in the IPA font its rows do not divide the height the form
    // gives it, and the last row in view would stand half shown.
    if (list1_->count() == 0) return;
    const int row = list1_->sizeHintForRow(0);
    const int rest = row > 0 ? list1_->viewport()->height() % row : 0;
    if (rest > 0 && list1_->viewport()->height() > row)
        list1_->resize(list1_->width(), list1_->height() - rest);
}

void FormMuTa::pick(App& app, FittingPickerRequest request, QWidget* parent) {
    FormMuTa form(app, std::move(request), parent);
    form.exec();
}

template <class F>
void FormMuTa::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), std::forward<F>(f));
}

void FormMuTa::List1_Click(int row) {
    if (row < 0 || row >= list1_->count()) return;
    guarded([&] {
        text1_->setText(list1_->item(row)->text());
        TateguPreview(app_, request_.list, row + 1, *canvas_);
    });
}

void FormMuTa::done(int result) {
    QDialog::done(result);
    if (unloaded_) return;
    unloaded_ = true;
    // The hand-over: a caller whose label holds a choice switches to the tool that uses it.
    guarded([&] {
        if (request_.caption && !request_.caption->empty() && request_.onUnload)
            request_.onUnload();
    });
}

}  // namespace brak
