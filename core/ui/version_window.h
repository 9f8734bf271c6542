// frmAbout: the version window of the Help menu, modal, closed by its OK button (Enter, Esc).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brak {

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* lblVersion = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brak
