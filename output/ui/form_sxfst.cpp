// The format and save dialogs of the DXF/SXF export.
#include "output/ui/form_sxfst.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui/path_text.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "output/runs/export_dialogs.h"

namespace brak::ui {

namespace {

using vb::q;

constexpr Qt::WindowFlags kNoControlBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

FormSXFst::FormSXFst(int previousWidth, QWidget* parent)
    : QDialog(parent, kNoControlBox), choice_{0, 0}, previousWidth_(previousWidth) {
    setObjectName(QStringLiteral("FormSXFst"));
    setWindowTitle(QStringLiteral("DXF・SXF変換"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(q(exportFormatName(i + 1)), this);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option1_[static_cast<size_t>(i)] = o;
        layout->addWidget(o);
    }
    option1_[0]->setChecked(true);
    auto* frame = new QGroupBox(QStringLiteral("SXF線幅"), this);
    auto* frameLayout = new QHBoxLayout(frame);
    combo1_ = new QComboBox(frame);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    for (const char* w : kSxfWidths) combo1_->addItem(QString::fromUtf8(w));
    combo1_->setCurrentIndex(0);
    frameLayout->addWidget(combo1_);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    command1_ = new QPushButton(QStringLiteral("開始"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(QStringLiteral("中止"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command1_->setDefault(true);
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    layout->addLayout(buttons);
    connect(command1_, &QPushButton::clicked, this, [this] {
        int option = option1_[0]->isChecked() ? 0 : option1_[1]->isChecked() ? 1 : 2;
        const ExportFormatAnswer a =
            exportFormatStart(option, combo1_->currentText().toStdString(), previousWidth_);
        choice_ = {a.format, a.lineWidth};
        accept();
    });
    connect(command2_, &QPushButton::clicked, this, &FormSXFst::reject);
}

void FormSXFst::reject() {
    choice_ = {0, 0};
    QDialog::reject();
}

ExportFormatChoice FormSXFst::ask(int previousWidth, QWidget* parent) {
    FormSXFst d(previousWidth, parent);
    d.exec();
    return d.choice();
}

FormSXsave::FormSXsave(const std::string& path, int format, QWidget* parent)
    : QDialog(parent, kNoControlBox), path_(path), format_(format) {
    setObjectName(QStringLiteral("FormSXsave"));
    setWindowTitle(QStringLiteral("ファイル保存確認"));
    auto* layout = new QVBoxLayout(this);
    auto* label2 = new QLabel(QStringLiteral("保存ファイル名"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(label2);
    auto* row = new QHBoxLayout;
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // The path changes only through the save-file dialog; a long one shows its start and its
    // file name, the whole path as the box's tip.
    text1_->setReadOnly(true);
    text1_->setMinimumWidth(360);
    text1_->installEventFilter(this);
    row->addWidget(text1_, 1);
    command1_ = new QPushButton(QStringLiteral("参照"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    row->addWidget(command1_);
    layout->addLayout(row);
    label1_ = new QLabel(q(exportFormatName(format)), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1_);
    auto* buttons = new QHBoxLayout;
    command2_ = new QPushButton(QStringLiteral("保存する"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command3_ = new QPushButton(QStringLiteral("中止する"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command2_->setDefault(true);
    buttons->addWidget(command2_);
    buttons->addWidget(command3_);
    layout->addLayout(buttons);
    connect(command1_, &QPushButton::clicked, this, &FormSXsave::browse);
    layout->activate();
    vb::showPath(text1_, q(path_));
    connect(command2_, &QPushButton::clicked, this, &FormSXsave::accept);
    connect(command3_, &QPushButton::clicked, this, &FormSXsave::reject);
}

void FormSXsave::reject() {
    path_.clear();
    QDialog::reject();
}

bool FormSXsave::eventFilter(QObject* watched, QEvent* e) {
    if (watched == text1_ && e->type() == QEvent::MouseButtonPress) {
        browse();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void FormSXsave::browse() {
    QFileDialog d(this, QStringLiteral("名前を付けて保存"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setOption(QFileDialog::DontUseNativeDialog);
    vb::fitFileDialog(d);
    d.setNameFilter(q(exportFileFilter(format_)));
    const QFileInfo current(q(path_));
    if (!current.absolutePath().isEmpty()) d.setDirectory(current.absolutePath());
    d.selectFile(current.fileName());
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const std::string chosen =
        withExportExtension(d.selectedFiles().front().toStdString(), format_);
    if (chosen.empty()) return;
    path_ = chosen;
    vb::showPath(text1_, q(path_));
}

std::string FormSXsave::ask(const std::string& path, int format, QWidget* parent) {
    FormSXsave d(path, format, parent);
    if (d.exec() != QDialog::Accepted) return {};
    return d.path();
}

}  // namespace brak::ui
