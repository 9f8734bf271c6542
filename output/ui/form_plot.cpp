// The output window's controls, their placing and the events forwarded to OutputWindow.
#include "output/ui/form_plot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/steps.h"
#include "common/ui/twips.h"
#include "core/ui/main_window.h"
#include "core/ui/palette_widgets.h"
#include "output/runs/serial_port.h"
#include "output/ui/form_plsub.h"
#include "output/ui/form_sxfst.h"
#include "project/ui/form_prset.h"

namespace brak::ui {

namespace {

void fill(QComboBox* box, const std::vector<std::string>& entries) {
    QSignalBlocker block(box);
    box->clear();
    for (const std::string& e : entries) box->addItem(QString::fromStdString(e));
}

}  // namespace

// Picture3, the sheet preview: shows the canvas and hands the mouse to the window in sheet
// units.
class SheetPreview : public QWidget {
  public:
    SheetPreview(FormPlot* form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("Picture3"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, form_->canvas_.image());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF at = e->position();
        form_->guarded([&] {
            form_->window_.Picture3_MouseMove(form_->canvas_.fromPixelX(at.x()),
                                              form_->canvas_.fromPixelY(at.y()));
        });
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPointF at = e->position();
        form_->guarded([&] {
            form_->window_.Picture3_MouseDown(form_->canvas_.fromPixelX(at.x()),
                                              form_->canvas_.fromPixelY(at.y()));
        });
    }

  private:
    FormPlot* form_;
};

FormPlot::FormPlot(App& app, const OutputModeTable& modes, QWidget* parent)
    : QWidget(parent), app_(app), canvas_(420, 295), window_(app, *this, canvas_, modes) {
    setObjectName(QStringLiteral("FormPlot"));
    setWindowTitle(QStringLiteral("作図"));
    // Its own colours, not the work area's dark background behind it.
    setBackgroundRole(QPalette::Window);
    build();
    canvas_.onChanged = [this] { picture3_->update(); };
    guarded([&] { window_.Form_Load(); });
    fitTexts();
    layoutPreview();
}

FormPlot::~FormPlot() {
    canvas_.onChanged = nullptr;
    while (hourglassDepth_ > 0) setHourglass(false);
}

template <class F>
void FormPlot::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), std::forward<F>(f));
}

void FormPlot::build() {
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    fillBackground(picture2_, QColor(222, 222, 222));
    option1_[0] = stateOption(QStringLiteral("図面配置"), QStringLiteral("Option1_0"), picture2_,
                              QColor(222, 222, 222));
    option1_[0]->setGeometry(vb::twipsRect(0, 0, 1095, 255));
    combo2_ = new QComboBox(picture2_);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setGeometry(vb::twipsRect(120, 280, 1100, 300));
    frame1_ = new QGroupBox(QStringLiteral("図面設定"), picture2_);
    frame1_->setGeometry(vb::twipsRect(70, 620, 1200, 980));
    fillBackground(frame1_, QColor(206, 255, 206));
    combo1_[1] = new QComboBox(frame1_);
    combo1_[1]->setObjectName(QStringLiteral("Combo1_1"));
    combo1_[1]->setGeometry(vb::twipsRect(120, 240, 915, 300));
    combo1_[0] = new QComboBox(frame1_);
    combo1_[0]->setObjectName(QStringLiteral("Combo1_0"));
    combo1_[0]->setGeometry(vb::twipsRect(120, 600, 915, 300));
    combo1_[0]->addItems({QStringLiteral("横方向"), QStringLiteral("縦方向")});
    option1_[1] = stateOption(QStringLiteral("配置解除"), QStringLiteral("Option1_1"), picture2_,
                              QColor(222, 222, 222));
    option1_[1]->setGeometry(vb::twipsRect(0, 1680, 1095, 255));
    command1_ = new QPushButton(picture2_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(vb::twipsRect(120, 2040, 1095, 375));
    frame3_ = new QGroupBox(QStringLiteral("平面図タイプ"), picture2_);
    frame3_->setGeometry(vb::twipsRect(0, 2640, 1300, 975));
    fillBackground(frame3_, QColor(206, 255, 206));
    auto* wall = new QLabel(QStringLiteral("壁"), frame3_);
    wall->setGeometry(vb::twipsRect(110, 300, 375, 220));
    wall->setAlignment(Qt::AlignCenter);
    combo3_[0] = new QComboBox(frame3_);
    combo3_[0]->setGeometry(vb::twipsRect(480, 240, 735, 300));
    combo3_[0]->addItems({QStringLiteral("標準"), QStringLiteral("白抜"), QStringLiteral("塗潰")});
    auto* roof = new QLabel(QStringLiteral("屋根"), frame3_);
    roof->setGeometry(vb::twipsRect(110, 660, 375, 220));
    roof->setAlignment(Qt::AlignCenter);
    combo3_[1] = new QComboBox(frame3_);
    combo3_[1]->setGeometry(vb::twipsRect(480, 600, 735, 300));
    combo3_[1]->addItems({QStringLiteral("なし"), QStringLiteral("付き")});
    command2_ = new QPushButton(picture2_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(vb::twipsRect(120, 3720, 1095, 375));
    frame2_ = new QGroupBox(QStringLiteral("出力設定"), picture2_);
    frame2_->setGeometry(vb::twipsRect(0, 4200, 1300, 1920));
    fillBackground(frame2_, QColor(206, 206, 255));
    for (int i = 0; i < 5; ++i) {
        QLabel* l = new QLabel(frame2_);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setGeometry(vb::twipsRect(120, 240 + 240 * i, 1095, 255));
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        fillBackground(l, Qt::white);
        label1_[static_cast<size_t>(i)] = l;
    }
    command3_ = new QPushButton(QStringLiteral("設定変更"), frame2_);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setGeometry(vb::twipsRect(120, 1480, 1095, 375));
    picture3_ = new SheetPreview(this, this);

    combo2_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo2_->setMinimumContentsLength(4);
    connect(option1_[0], &QRadioButton::clicked, this,
            [this] { guarded([&] { window_.Option1_Click(0); }); });
    connect(option1_[1], &QRadioButton::clicked, this,
            [this] { guarded([&] { window_.Option1_Click(1); }); });
    connect(combo2_, &QComboBox::activated, this, [this](int i) {
        guarded([&] {
            window_.c.drawingIndex = i;
            window_.Combo2_Click();
        });
    });
    for (int k = 0; k < 2; ++k)
        connect(combo1_[static_cast<size_t>(k)], &QComboBox::activated, this, [this, k](int i) {
            guarded([&] {
                (k == 0 ? window_.c.orientationIndex : window_.c.scaleIndex) = i;
                window_.Combo1_Click();
            });
        });
    connect(combo3_[0], &QComboBox::activated, this,
            [this](int i) { window_.c.wallStyleIndex = i; });
    connect(combo3_[1], &QComboBox::activated, this, [this](int i) { window_.c.roofIndex = i; });
    connect(command1_, &QPushButton::clicked, this,
            [this] { guarded([&] { window_.Command1_Click(); }); });
    connect(command2_, &QPushButton::clicked, this,
            [this] { guarded([&] { window_.Command2_Click(); }); });
    connect(command3_, &QPushButton::clicked, this,
            [this] { guarded([&] { window_.Command3_Click(); }); });
}

// Every control at least as wide as its text needs in the fonts we ship; the frames and the
// panel grow with them, so that no caption is cut off.
void FormPlot::fitTexts() {
    for (QWidget* w : picture2_->findChildren<QWidget*>()) {
        if (qobject_cast<QGroupBox*>(w)) continue;
        const int need = w->sizeHint().width();
        if (need > w->width()) w->resize(need, w->height());
    }
    int summary = 0;
    for (QLabel* l : label1_) summary = std::max(summary, l->width());
    for (QLabel* l : label1_) l->resize(summary, l->height());
    int panel = twipsToPixels(1395);
    for (QGroupBox* frame : {frame1_, frame2_, frame3_}) {
        int right = frame->width();
        for (QWidget* c : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            right = std::max(right, c->geometry().right() + twipsToPixels(120));
        frame->resize(right, frame->height());
    }
    for (QWidget* c : picture2_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        panel = std::max(panel, c->geometry().right() + 4);
    panelWidth_ = panel;
}

QWidget* FormPlot::sheetPreview() const {
    return picture3_;
}

QPoint FormPlot::previewPixel(double x, double y) const {
    return {static_cast<int>(canvas_.toPixelX(x)), static_cast<int>(canvas_.toPixelY(y))};
}

void FormPlot::refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    const PlotControls& c = window_.c;
    {
        QSignalBlocker block(combo2_);
        combo2_->clear();
        for (const std::string& e : c.drawingList) combo2_->addItem(QString::fromStdString(e));
        combo2_->setCurrentIndex(c.drawingIndex);
    }
    combo1_[0]->setVisible(c.orientationShown);
    combo1_[0]->setCurrentIndex(c.orientationIndex);
    if (combo1_[1]->count() != static_cast<int>(c.scaleList.size())) fill(combo1_[1], c.scaleList);
    combo1_[1]->setCurrentIndex(c.scaleIndex);
    for (int i = 0; i < 2; ++i) combo3_[static_cast<size_t>(i)]->setEnabled(c.planTypeEnabled);
    combo3_[0]->setCurrentIndex(c.wallStyleIndex);
    combo3_[1]->setCurrentIndex(c.roofIndex);
    option1_[0]->setChecked(c.placeSelected);
    option1_[1]->setChecked(c.removeSelected);
    command1_->setText(QString::fromStdString(c.runCaption));
    command2_->setText(QString::fromStdString(c.endCaption));
    for (size_t i = 0; i < 5; ++i) {
        label1_[i]->setText(QString::fromStdString(c.summary[i]));
        label1_[i]->setVisible(c.summaryShown[i]);
    }
    refreshing_ = false;
}

void FormPlot::setWindowsEnabled(bool enabled) {
    if (QWidget* top = window()) top->setEnabled(enabled);
    setEnabled(enabled);
}

void FormPlot::setHourglass(bool shown) {
    if (shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++hourglassDepth_;
    } else if (hourglassDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --hourglassDepth_;
    }
}

bool FormPlot::hourglass() const {
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

void FormPlot::pumpEvents() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastPump_ < 50) return;
    lastPump_ = now;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FormPlot::openSettings() {
    auto* settings = new FormPRset(app_, window());
    settings->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FormPlot> self(this);
    settings->onClosed = [self] {
        if (self) self->guarded([&] { self->window_.settingsClosed(); });
    };
    setWindowsEnabled(false);
    settings->setEnabled(true);
    settings->show();
}

void FormPlot::unload() {
    if (unloaded_) return;
    if (!window_.Form_Unload()) return;
    unloaded_ = true;
    if (onUnloaded) onUnloaded();
}

std::unique_ptr<PlotterPort> FormPlot::makePort() {
    return portFactory ? portFactory() : makeSerialPort();
}

std::unique_ptr<SendProgressView> FormPlot::openSendProgress() {
    auto view = std::make_unique<FormPlsub>(window());
    view->show();
    return view;
}

ExportFormatChoice FormPlot::chooseExportFormat(int lineWidth) {
    return FormSXFst::ask(lineWidth, window());
}

std::string FormPlot::confirmExportPath(const std::string& proposed, int format) {
    return FormSXsave::ask(proposed, format, window());
}

void FormPlot::layoutPreview() {
    picture2_->setGeometry(0, 0, panelWidth_, std::max(height(), twipsToPixels(6200)));
    // The preview keeps the sheet's 420 : 295 in the room beside the panel.
    const int left = panelWidth_ + twipsToPixels(165), top = twipsToPixels(120);
    int w = std::max(width() - left - 8, 210), h = w * 295 / 420;
    if (h > height() - top - 8 && height() > top + 8 + 148) {
        h = height() - top - 8;
        w = h * 420 / 295;
    }
    picture3_->setGeometry(left, top, w, h);
    if (canvas_.pixelWidth() == w && canvas_.pixelHeight() == h) return;
    canvas_.setPixelSize(w, h);
    canvas_.setScale(canvas_.scale());
    // The sheet is drawn afresh at the new size; the cross-hair of the last move is gone.
    app_.s.CrossShown = 0;
    guarded([&] { window_.redraw(); });
}

void FormPlot::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutPreview();
}

void FormPlot::closeEvent(QCloseEvent* e) {
    e->ignore();
    guarded([&] { unload(); });
}

}  // namespace brak::ui
