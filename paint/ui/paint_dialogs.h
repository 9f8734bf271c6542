// The file and colour dialogs of the paint program: open (BMP and JPEG), the BMP save, the JPEG
// save with its format and quality factor, and the colour dialog. All are Qt's own dialogs
// (not the desktop's), so they read Japanese and are the same everywhere.
#pragma once

#include <QColor>
#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QFileDialog;
class QSpinBox;

namespace pennwyl {

// The folder a dialog starts in: the folder itself, or the folder of a file path.
QString startingFolder(const std::string& folderOrFile);

struct OpenChoice {
    std::string path;
    int page = 1;
    int passes = 0;
};
// The file-open dialog; nothing when cancelled.
std::optional<OpenChoice> askOpenImage(QWidget* owner, const std::string& folder,
                                       const std::string& file);
// A file-open dialog with its title and name filters ("説明(*.a *.b)"); nothing when cancelled.
std::optional<std::string> askOpenFile(QWidget* owner, const QString& title,
                                       const std::string& folder, const std::string& file,
                                       const QStringList& filters);
// The file types of the part and pattern dialogs: bitmaps, JPEG and PNG files, Windows
// Metafiles, GEM Images and Photo CD images.
QStringList partImageFilters();
// The BMP save dialog; nothing when cancelled. The name comes back as typed.
std::optional<std::string> askSaveBmp(QWidget* owner, const std::string& folder,
                                      const std::string& file);

struct JpegChoice {
    std::string path;
    int format = 0, bits = 24, qFactor = 20;
};

// The JPEG save dialog: the file, the kind of JPEG and the quality factor.
class JpegSaveDialog : public QDialog {
    Q_OBJECT
  public:
    JpegSaveDialog(QWidget* owner, const std::string& folder, const std::string& file);
    JpegChoice choice() const;
    QFileDialog* files = nullptr;
    QComboBox* kind = nullptr;
    QSpinBox* qFactor = nullptr;
};
std::optional<JpegChoice> askSaveJpeg(QWidget* owner, const std::string& folder,
                                      const std::string& file);

// The colour dialog, from `start`; nothing when cancelled.
std::optional<QColor> askColour(QWidget* owner, QColor start);

}  // namespace pennwyl
