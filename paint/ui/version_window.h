// TkpVer, the version window of ﾍﾙﾌﾟ › ﾊﾞｰｼﾞｮﾝ情報.
#pragma once

#include <QDialog>

class QLabel;

namespace pennwyl {

class TkpVer : public QDialog {
    Q_OBJECT
  public:
    explicit TkpVer(QWidget* parent = nullptr);
    QLabel* lblVersion = nullptr;
    QLabel* lblDisclaimer = nullptr;
};

}  // namespace pennwyl
