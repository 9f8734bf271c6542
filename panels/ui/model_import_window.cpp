// The 3D DXF model import window.
#include "panels/ui/model_import_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/steps.h"
#include "common/ui/path_text.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "common/ui/twips.h"

namespace brak {

namespace {

// Shows a ModelImport in a modal dialog and forwards file choice, typed sizes, orientation and
// cancel to the model functions. Handlers run through guarded(), which redraws the widgets from
// the model afterwards. Reading a file happens on the GUI thread, so the model calls back into
// pumpEvents() to update the labels and let events through. ReadState tells the window whether a
// reading is under way; it locks the buttons and blocks closing meanwhile.
constexpr qint64 kRepaintMs = 50;

using vb::q;

}  // namespace

// The redraw follows the guarded call, so handlers need not refresh by themselves. Code that
// closes the dialog stands after this call, not inside it.
template <class F>
void FormDXF::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), f);
    refresh();
}

FormDXF::FormDXF(App& app, ModelImport& m, QWidget* parent) : QDialog(parent), app_(app), m_(m) {
    setObjectName("FormDXF");
    setWindowTitle(QStringLiteral("3DDXF選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(5025 / 15, 3765 / 15);
    label7_ = new QLabel(this);
    label7_->setObjectName("Label7");
    label7_->setFrameShape(QFrame::Box);
    label7_->setGeometry(vb::twipsRect(0, 0, 4935, 255));
    vb::twipsLabel(this, "正面", 255, 360);
    vb::twipsLabel(this, "側面", 240, 1440);
    struct Place {
        int x, y, size;
        const char* name;
    };
    // The position is the index into m_.views. Entry 0 is the large view, and entries 1 to 4 stand
    // over the four turn buttons: entry 4 at x 2520 is above button 3 at 840 * 3 = 2520. The table
    // needs one entry for each of the kModelViews.
    static constexpr Place kViews[kModelViews] = {
        {1000, 360, 2115, "Picture2"},    {0, 2520, 800, "Picture1(0)"},
        {840, 2520, 800, "Picture1(1)"},  {1680, 2520, 800, "Picture1(2)"},
        {2520, 2520, 800, "Picture1(3)"}, {0, 560, 850, "Picture3"},
        {0, 1680, 850, "Picture4"}};
    for (int v = 0; v < kModelViews; ++v) {
        auto* box = new QLabel(this);
        box->setObjectName(kViews[v].name);
        box->setGeometry(vb::twipsRect(kViews[v].x, kViews[v].y, kViews[v].size, kViews[v].size));
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        box->setAutoFillBackground(true);
        views_[size_t(v)] = box;
    }
    static constexpr const char* kTurns[4] = {"0度", "90度", "180度", "270度"};
    for (int k = 0; k < 4; ++k) {
        auto* b = new QPushButton(QString::fromUtf8(kTurns[k]), this);
        b->setObjectName(QString("Command3(%1)").arg(k));
        b->setGeometry(vb::twipsRect(840 * k, 3360, 800, 300));
        connect(b, &QPushButton::clicked, this, [this, k] {
            // taken becomes true only after modelTakeOver has returned, so an exception there
            // leaves the dialog open.
            bool taken = false;
            guarded([&] {
                modelTakeOver(app_, m_, k);
                taken = true;
            });
            if (taken) accept();
        });
        command3_[size_t(k)] = b;
    }
    command1_ = new QPushButton(QStringLiteral("DXF選択"), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(vb::twipsRect(3480, 360, 1455, 375));
    connect(command1_, &QPushButton::clicked, this, [this] { DXFFIL(); });
    vb::twipsLabel(this, "3DFACE数:", 3360, 960);
    label1_ = vb::twipsLabel(this, "0", 4320, 960);
    label1_->setObjectName("Label1");
    vb::reserveText(label1_, {QStringLiteral("9999999")});
    vb::twipsLabel(this, "取込サイズ", 3720, 1200);
    static constexpr const char* kAxes[3] = {"X", "Y", "H"};
    for (int k = 0; k < 3; ++k) {
        ranges_[size_t(k)] = vb::twipsLabel(this, "", 3360, 1440 + 600 * k);
        ranges_[size_t(k)]->setObjectName(QString("Label%1").arg(8 + k));
        vb::reserveText(ranges_[size_t(k)], {QStringLiteral("X=-99999.99～99999.99")});
        // The captions land at 1720, 2360 and 2960 twips, beside boxes at 1680, 2280 and 2880.
        vb::twipsLabel(this, kAxes[k], 3600, 1720 + 640 * k - (k == 2 ? 40 : 0));
        auto* t = new QLineEdit(this);
        t->setObjectName(QString("Text1(%1)").arg(k));
        t->setGeometry(vb::twipsRect(3840, 1680 + 600 * k, 735, 270));
        t->setAlignment(Qt::AlignRight);
        // editingFinished comes on Enter or on leaving the box, not on each key, so half-typed
        // sizes are not taken. The redraw then writes all three boxes from the model.
        connect(t, &QLineEdit::editingFinished, this, [this, k] {
            const std::string text = text1_[size_t(k)]->text().toStdString();
            guarded([&] { modelSizeTyped(m_, k, text); });
        });
        vb::reserveText(t, {QStringLiteral("99999.99")});
        text1_[size_t(k)] = t;
        vb::twipsLabel(this, "mm", 4635, 1800 + 600 * k);
    }
    command2_ = new QPushButton(QStringLiteral("中  止"), this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(vb::twipsRect(3480, 3240, 1335, 495));
    connect(command2_, &QPushButton::clicked, this, [this] { reject(); });
    // Enter in a size box takes the size; it presses no button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    vb::fitToText(this);
    setFixedSize(size());
    // Set before the load so the model can already call it there. The callback captures this
    // dialog, and the destructor clears it because the ModelImport belongs to the caller and lives
    // on.
    m_.processEvents = [this] { pumpEvents(); };
    guarded([&] { modelFormLoad(app_, m_); });
}

FormDXF::~FormDXF() {
    m_.processEvents = nullptr;
}

// Returns only when the dialog has closed; the outcome stays in m.
void FormDXF::showModel(App& app, ModelImport& m, QWidget* parent) {
    FormDXF window(app, m, parent);
    window.exec();
}

// While a reading runs, the orientation buttons and "DXF選択" are disabled. "中  止" is left enabled
// so that the reading can be cancelled.
void FormDXF::refresh() {
    const bool reading = m_.ReadState != kModelIdle;
    // The model file's path in a label of fixed width: a long one with its middle left out.
    vb::showPath(label7_, q(m_.label7));
    label1_->setText(q(m_.label1));
    ranges_[0]->setText(q(m_.label8));
    ranges_[1]->setText(q(m_.label9));
    ranges_[2]->setText(q(m_.label10));
    for (int k = 0; k < 3; ++k) text1_[size_t(k)]->setText(q(m_.sizeBoxes[size_t(k)]));
    for (int v = 0; v < kModelViews; ++v) {
        const QImage& image = m_.views[size_t(v)];
        views_[size_t(v)]->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    }
    for (QPushButton* b : command3_) b->setEnabled(m_.orientationEnabled && !reading);
    command1_->setEnabled(!reading);
}

void FormDXF::pumpEvents() {
    // Called often during a reading, so it does nothing until 50 ms have passed since the last
    // pass, at most about 20 updates a second. An invalid timer lets the first call through at
    // once.
    if (shown_.isValid() && shown_.elapsed() < kRepaintMs) return;
    showModelProgress(m_);
    label1_->setText(q(m_.label1));
    ranges_[0]->setText(q(m_.label8));
    ranges_[1]->setText(q(m_.label9));
    ranges_[2]->setText(q(m_.label10));
    // User input is handled too, so a click on "中  止" can arrive in the middle of a reading.
    QApplication::processEvents();
    shown_.restart();
}

void FormDXF::DXFFIL() {
    if (m_.ReadState != kModelIdle) return;
    std::string folder;
    guarded([&] { folder = modelDialogFolder(app_, m_); });
    QFileDialog d(this, QStringLiteral("取込図面ﾌｧｲﾙ選択"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setNameFilter(QStringLiteral("DXFﾌｧｲﾙ (*.dxf *.DXF)"));
    d.setDirectory(q(folder));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const std::string chosen = d.selectedFiles().first().toStdString();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The state is set to reading just for this refresh and then put back, so modelFileChosen
    // starts from idle.
    m_.ReadState = kModelReading;  // the buttons show the reading at once
    refresh();
    m_.ReadState = kModelIdle;
    shown_.invalidate();
    guarded([&] { modelFileChosen(app_, m_, chosen); });
    // Forced to idle even if the reading broke off. The redraw inside guarded() may have run with
    // the state still at reading, so the refresh below is needed to enable the buttons again.
    m_.ReadState = kModelIdle;
    QApplication::restoreOverrideCursor();
    refresh();
}

// Escape and QDialog's own close handling arrive here as well as "中  止". modelCancel decides:
// unless it returns true, the dialog stays open.
void FormDXF::reject() {
    bool close = false;
    guarded([&] { close = modelCancel(m_); });
    if (close) QDialog::reject();
}

void FormDXF::closeEvent(QCloseEvent* event) {
    // The window closes through "中  止" and the orientation buttons only.
    if (m_.ReadState != kModelIdle)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

}  // namespace brak
