// FormHirosu "建具設定リスト": the fittings and rooms list window. Its load lists every fitting
// of the drawing set in memory and rewrites .S3 and .S4; its buttons switch the size unit,
// print the list and choose the printer, write the CSV files and close the window.
#pragma once

#include <QDialog>
#include <functional>

#include "core/app.h"
#include "schedules/fittings_list.h"

class QPrinter;
class QPushButton;
class QTableWidget;

namespace brak::ui {

class FormHirosu : public QDialog {
    Q_OBJECT
  public:
    // `printer` is the program's printer: what the set-up dialog chooses stays with it for
    // later printouts.
    FormHirosu(App& app, QPrinter& printer, QWidget* parent = nullptr);

    // The window's list as shown.
    const FittingsGrid& grid() const { return grid_; }
    QTableWidget* table() const { return grid1_; }
    QPushButton* closeButton() const { return command1_; }
    QPushButton* printButton() const { return command2_; }
    QPushButton* printerButton() const { return command3_; }
    QPushButton* fileButton() const { return command4_; }
    QPushButton* unitButton() const { return command5_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void fillTable();
    void showSizes();
    void unitClick();
    void printClick();
    void printerClick();
    void fileClick();

    App& app_;
    QPrinter& printer_;
    FittingsGrid grid_;
    QTableWidget* grid1_ = nullptr;
    QPushButton *command1_ = nullptr, *command2_ = nullptr, *command3_ = nullptr,
                *command4_ = nullptr, *command5_ = nullptr;
};

}  // namespace brak::ui
