// The hatch samples and the hatch kind picker "ハッチング選択" (TkpHach): each kind drawn by the
// hatch line generator in a square.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <array>

class QPushButton;

namespace pennwyl {

// Kind `kind` in a picture of `size` with `lines` lines each way, in `colour` on white.
QPixmap hatchSample(int kind, QSize size, int lines, QColor colour);

class TkpHach : public QDialog {
    Q_OBJECT
  public:
    TkpHach(QColor colour, QWidget* parent = nullptr);
    std::array<QPushButton*, 7> Picture1{};
    QPushButton* Command1 = nullptr;  // ｷｬﾝｾﾙ
    int chosen = -1;                  // the kind clicked; −1 after ｷｬﾝｾﾙ
};

}  // namespace pennwyl
