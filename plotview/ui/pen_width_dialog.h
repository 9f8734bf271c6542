// The pen-width dialog: one line width for all eight pens, asked before anything is printed.
#pragma once

#include <QDialog>
#include <QRadioButton>
#include <map>

namespace garvine {

class PenWidthDialog : public QDialog {
    Q_OBJECT
  public:
    // `remembered` is the button id (1081 to 1084) checked when the dialog opens.
    PenWidthDialog(int remembered, QWidget* parent = nullptr);
    int choice() const { return current_; }
    QRadioButton* button(int id) const { return buttons_.at(id); }

  private:
    int current_;
    std::map<int, QRadioButton*> buttons_;
};

}  // namespace garvine
