// File and colour dialogs.
#include "paint/ui/paint_dialogs.h"

#include <algorithm>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/files.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "paint/frame_texts.h"
#include "paint/image_files.h"

namespace pennwyl {

namespace {

using vb::q;

void setUp(QFileDialog& d, const std::string& folder, const std::string& file) {
    d.setOption(QFileDialog::DontUseNativeDialog);
    vb::fitFileDialog(d);
    // Without a folder of its own the dialog opens in the user's documents, never in the folder
    // the program was started from.
    d.setDirectory(folder.empty() ? QString::fromStdString(vb::documentsFolder())
                                  : startingFolder(folder));
    if (!file.empty()) d.selectFile(QFileInfo(q(file)).fileName());
}

}  // namespace

QString startingFolder(const std::string& folderOrFile) {
    QFileInfo fi(q(folderOrFile));
    if (folderOrFile.empty()) return QString();
    return fi.isDir() ? fi.filePath() : fi.path();
}

std::optional<std::string> askOpenFile(QWidget* owner, const QString& title,
                                       const std::string& folder, const std::string& file,
                                       const QStringList& filters) {
    QFileDialog d(owner, title);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setNameFilters(filters);
    setUp(d, folder, file);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first().toStdString();
}

std::optional<OpenChoice> askOpenImage(QWidget* owner, const std::string& folder,
                                       const std::string& file) {
    std::optional<std::string> path = askOpenFile(
        owner, QStringLiteral("ﾌｧｲﾙを開く"), folder, file,
        {QStringLiteral("Windows & OS/2(*.bmp)"), QStringLiteral("JPEG(*.jpg *.jff *.jtf)")});
    if (!path) return std::nullopt;
    OpenChoice c;
    c.path = *path;
    return c;
}

QStringList partImageFilters() {
    return {QStringLiteral("BMP & JPEG & PNG(*.bmp *.jpg *.jff *.jtf *.png)"),
            QStringLiteral("Windows Metafile(*.wmf)"), QStringLiteral("GEM Image(*.img)"),
            QStringLiteral("Photo CD(*.pcd)")};
}

std::optional<std::string> askSaveBmp(QWidget* owner, const std::string& folder,
                                      const std::string& file) {
    QFileDialog d(owner, QStringLiteral("ﾌｧｲﾙの保存"));
    d.setFileMode(QFileDialog::AnyFile);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(QStringLiteral("Windows BMP  (*.bmp)"));
    // The picture's name is proposed as a BMP file's: a photo opened from a.jpg is not offered
    // its own file to write BMP into.
    setUp(d, folder, file.empty() ? file : bmpFileName(file));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first().toStdString();
}

JpegSaveDialog::JpegSaveDialog(QWidget* owner, const std::string& folder, const std::string& file)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("ﾌｧｲﾙの保存"));
    files = new QFileDialog(this);
    files->setWindowFlags(Qt::Widget);
    files->setFileMode(QFileDialog::AnyFile);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setNameFilter(QStringLiteral("JPEG(*.jpg)"));
    files->setOption(QFileDialog::DontConfirmOverwrite, false);
    // The picture's name as the JPEG file the save writes (a.bmp is saved as a.jpg).
    setUp(*files, folder, file.empty() ? file : jpegFileName(file));
    const QSize fitted = files->size();
    kind = new QComboBox;
    kind->addItem(QStringLiteral("JPEG ﾌﾙｶﾗｰ (24ﾋﾞｯﾄ)"), kFormatJpeg);
    kind->addItem(QStringLiteral("JPEG ｸﾞﾚｰｽｹｰﾙ (8ﾋﾞｯﾄ)"), kFormatJpegGray);
    qFactor = new QSpinBox;
    qFactor->setRange(kMinQFactor, kMaxQFactor);
    qFactor->setValue(20);
    auto* options = new QFormLayout;
    options->addRow(QStringLiteral("形式(&T) :"), kind);
    options->addRow(QStringLiteral("品質係数(&Q) :"), qFactor);
    options->addRow(
        new QLabel(QStringLiteral("品質係数は 2 が最高画質、大きいほど小さなﾌｧｲﾙになります。")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files);
    layout->addLayout(options);
    // The file list keeps the width of the other file dialogs: narrower, the size, type and date
    // columns take all of it and the name column shows no name.
    const QMargins margins = layout->contentsMargins();
    resize(std::max(sizeHint().width(), fitted.width() + margins.left() + margins.right()),
           sizeHint().height());
    connect(files, &QFileDialog::finished, this, &QDialog::done);
}

JpegChoice JpegSaveDialog::choice() const {
    JpegChoice c;
    if (!files->selectedFiles().isEmpty()) c.path = files->selectedFiles().first().toStdString();
    c.format = kind->currentData().toInt();
    c.bits = c.format == kFormatJpegGray ? 8 : 24;
    c.qFactor = qFactor->value();
    return c;
}

std::optional<JpegChoice> askSaveJpeg(QWidget* owner, const std::string& folder,
                                      const std::string& file) {
    JpegSaveDialog d(owner, folder, file);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    JpegChoice c = d.choice();
    if (c.path.empty()) return std::nullopt;
    return c;
}

std::optional<QColor> askColour(QWidget* owner, QColor start) {
    QColorDialog d(start, owner);
    d.setOption(QColorDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.selectedColor();
}

}  // namespace pennwyl
