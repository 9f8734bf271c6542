// FormPlsub "プロッタ出力": the progress dialog of the serial send, centred on the screen, with
// the line being sent, a progress bar and the cancel button "出  力  中  止".
#pragma once

#include <QDialog>

#include "output/runs/output_host.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace brak::ui {

class FormPlsub : public QDialog, public SendProgressView {
    Q_OBJECT
  public:
    explicit FormPlsub(QWidget* parent = nullptr);

    void showLine(const std::string& text) override;
    void setMaximum(long long max) override;
    void setValue(long long value) override;

    QLabel* lineLabel() const { return label2_; }
    QProgressBar* progressBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QLabel* label2_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace brak::ui
