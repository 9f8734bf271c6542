// ERROROUT, the box that shows a command error of the plot and asks whether to go on: "中止"
// (the default, also Enter and Escape) on the left, "続ける" on the right, laid out in dialog
// units of the program's font.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace garvine {

class CommandErrorBox : public QDialog {
    Q_OBJECT
  public:
    CommandErrorBox(const QString& text, QWidget* owner = nullptr);

    // Shows the box modally; true when the user chose to stop the plot.
    static bool askAbort(const QString& text, QWidget* owner = nullptr);

    QPushButton* abortButton() const { return abort_; }
    QPushButton* continueButton() const { return continue_; }
    QLabel* textLabel() const { return text_; }

  private:
    QLabel* text_;
    QPushButton* abort_;
    QPushButton* continue_;
};

}  // namespace garvine
