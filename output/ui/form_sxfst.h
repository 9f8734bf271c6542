// FormSXFst "DXF・SXF変換" and FormSXsave "ファイル保存確認", the two modal dialogs of the
// DXF/SXF export: the format with the SXF line width, and the output path with the save-file
// dialog behind 参照. Both close only through their buttons.
#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "output/runs/output_host.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brak::ui {

class FormSXFst : public QDialog {
    Q_OBJECT
  public:
    FormSXFst(int previousWidth, QWidget* parent = nullptr);

    // Shows the dialog modally and answers what was chosen (format 0 for 中止).
    static ExportFormatChoice ask(int previousWidth, QWidget* parent);

    ExportFormatChoice choice() const { return choice_; }
    QRadioButton* option(int i) const { return option1_[static_cast<size_t>(i)]; }
    QComboBox* widthList() const { return combo1_; }
    QPushButton* startButton() const { return command1_; }
    QPushButton* cancelButton() const { return command2_; }

  protected:
    void reject() override;

  private:
    std::array<QRadioButton*, 3> option1_{};
    QComboBox* combo1_;
    QPushButton* command1_;
    QPushButton* command2_;
    ExportFormatChoice choice_;
    int previousWidth_;
};

class FormSXsave : public QDialog {
    Q_OBJECT
  public:
    FormSXsave(const std::string& path, int format, QWidget* parent = nullptr);

    // Shows the dialog modally: the path to write, empty for 中止する.
    static std::string ask(const std::string& path, int format, QWidget* parent);

    std::string path() const { return path_; }
    QLineEdit* pathField() const { return text1_; }
    QLabel* formatLabel() const { return label1_; }
    QPushButton* browseButton() const { return command1_; }
    QPushButton* saveButton() const { return command2_; }
    QPushButton* cancelButton() const { return command3_; }
    // The save-file dialog; cancelling it changes nothing.
    void browse();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

  private:
    QLineEdit* text1_;
    QLabel* label1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    std::string path_;
    int format_;
};

}  // namespace brak::ui
