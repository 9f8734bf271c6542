// The small dialogs of the colour, effect and transform commands and of the text tool: the
// value dialog (one or two values with a live preview on a small copy of the picture), the
// colour resolution dialog, the angle dialog and the text dialog.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/fonts.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace pennwyl {

struct ValueField {
    QString caption;
    int min = 0, max = 100, start = 0;
    QStringList choices;  // a choice list in place of a number (its index is the value)
};

// Values in, values out; the preview shows `effect` applied to a small copy of `picture`.
class ValueDialog : public QDialog {
    Q_OBJECT
  public:
    using Effect = std::function<void(QImage&, const std::vector<int>&)>;
    ValueDialog(QWidget* owner, const QString& title, std::vector<ValueField> fields,
                const QImage& picture, Effect effect);
    std::vector<int> values() const;
    std::vector<QSpinBox*> boxes;
    std::vector<QComboBox*> lists;
    QLabel* preview = nullptr;

  private:
    void showPreview();
    std::vector<ValueField> fields_;
    QImage thumb_;
    Effect effect_;
};
std::optional<std::vector<int>> askValues(QWidget* owner, const QString& title,
                                          std::vector<ValueField> fields, const QImage& picture,
                                          ValueDialog::Effect effect);

struct ColourResolutionChoice {
    int bits = 8, palette = 0, dither = 0;
};
class ColourResolutionDialog : public QDialog {
    Q_OBJECT
  public:
    ColourResolutionDialog(QWidget* owner, int bits);
    ColourResolutionChoice choice() const;
    QComboBox *bits = nullptr, *palette = nullptr, *dither = nullptr;
};

struct AngleChoice {
    int angle = 0;  // hundredths of a degree, clockwise
    bool check = false;
};
// The rotate variant asks whether the picture grows to hold the turned content, the shear
// variant whether it is sheared horizontally.
class AngleDialog : public QDialog {
    Q_OBJECT
  public:
    AngleDialog(QWidget* owner, bool shear);
    AngleChoice choice() const;
    QDoubleSpinBox* angle = nullptr;
    QCheckBox* option = nullptr;
};
std::optional<AngleChoice> askAngle(QWidget* owner, bool shear);

struct TextChoice {
    std::string text;
    // The program's own Japanese face ("ＭＳ Ｐゴシック", IPA P Gothic) at 9 points to begin with.
    QFont font = vb::programFont();
    QColor colour = Qt::black;
};
// The text dialog: the text, its font and colour, previewed on the scratch picture. It keeps
// its font and colour from one use to the next.
class TextDialog : public QDialog {
    Q_OBJECT
  public:
    TextDialog(QWidget* owner, const std::string& text, const TextChoice& last);
    TextChoice choice() const;
    QPlainTextEdit* text = nullptr;
    QLabel* preview = nullptr;

  private:
    void showPreview();
    void chooseFont();
    void chooseColour();
    TextChoice choice_;
    QLabel* fontLabel_ = nullptr;
};

}  // namespace pennwyl
