// The colouring setting's windows: 着色設定 (TkpPaset: kind, opacity, the pattern and gradation
// choices, a preview; it edits a copy of the swatch's setting until O K) and the gradation
// picker ｸﾞﾗﾃﾞｰｼｮﾝ選択 (TkpGrset: the 18 gradation styles in the two colouring colours).
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "paint/paint_state.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pennwyl {

// The pattern tile of PatternFile at CurBits; null without a pattern or when it cannot be read.
// The file is read once and again only when it has changed.
QImage patternTile(PaintState& s);

class TkpPaset : public QDialog {
    Q_OBJECT
  public:
    // `chooseFile` is the pattern image dialog (fiload).
    TkpPaset(PaintState& s, std::function<void()> chooseFile, QWidget* parent = nullptr);
    // PaDsp: the preview from the dialog's copy of the setting.
    void PaDsp();

    QComboBox* Combo1 = nullptr;      // kind
    QComboBox* Combo2 = nullptr;      // opacity
    QPushButton* Command1 = nullptr;  // O K
    QPushButton* Command2 = nullptr;  // ｷｬﾝｾﾙ
    QPushButton* Command3 = nullptr;  // ﾊﾟﾀｰﾝ選択
    QPushButton* Command4 = nullptr;  // ｸﾞﾗﾃﾞｰｼｮﾝ選択
    QLabel* LEAD1 = nullptr;          // the preview
    // The dialog's copy.
    int ColourStyle = 0, GradientStyle = 1002, StyleFlag = 0;

  private:
    void kindOrOpacityChosen(bool kind);
    PaintState& s_;
    std::function<void()> chooseFile_;
};

class TkpGrset : public QDialog {
    Q_OBJECT
  public:
    TkpGrset(const PaintState& s, QWidget* parent = nullptr);
    std::array<QPushButton*, 18> cells{};
    QPushButton* Command1 = nullptr;  // ｷｬﾝｾﾙ
    // The style of the cell clicked; 0 after ｷｬﾝｾﾙ.
    int chosen = 0;
};

}  // namespace pennwyl
