// FormData "図面ﾃﾞｰﾀ管理（保存・復元）": copies the drawing-data folder to a backup folder
// and back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/app.h"
#include "project/ui/dialog_support.h"

namespace brak::ui {

// Dialog whose two radio buttons choose the copy direction and whose private start() carries it
// out; the accessors hand out child widgets, which the dialog owns as their Qt parent.
class FormData : public QDialog {
    Q_OBJECT
  public:
    FormData(App& app, QWidget* parent);

    QLabel* backupLabel() const { return label4_; }
    // 0 gives the backup button; any other number gives the restore button.
    QRadioButton* option(int i) const { return i == 0 ? backup_ : restore_; }
    QPushButton* startButton() const { return start_; }
    FolderList* folderList() const { return dir1_; }

  private:
    void start();

    App& app_;
    QLabel* label2_;
    QLabel* label3_;
    QLabel* label4_;
    QRadioButton* backup_;
    QRadioButton* restore_;
    QPushButton* start_;
    FolderList* dir1_;
};

}  // namespace brak::ui
