// The command dialogs.
#include "paint/ui/tool_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "paint/placing_tools.h"
#include "paint/ui/paint_dialogs.h"

namespace pennwyl {

namespace {

// Asks for the settings of a command in small dialogs that share this OK and cancel row. Each
// constructor fills its widgets from the starting values, and values() or choice() reads them back
// afterwards. askValues() and askAngle() run a dialog modally and return nothing unless it was
// accepted, so a cancelled command is told apart from one with zero values. The value and text
// dialogs also redraw a preview after each change, starting every time from unchanged source data.
QDialogButtonBox* okCancel(QDialog* d) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}

// Side in pixels of the square that the thumbnail is fitted into; the label adds 2 for its
// one-pixel frame.
constexpr int kPreviewSide = 200;

}  // namespace

// The fields are moved into fields_, so the body has to read the member and not the emptied
// parameter. For each field, boxes and lists both get an entry, one of them null, which keeps
// their indexes equal to the field's index.
ValueDialog::ValueDialog(QWidget* owner, const QString& title, std::vector<ValueField> fields,
                         const QImage& picture, Effect effect)
    : QDialog(owner), fields_(std::move(fields)), effect_(std::move(effect)) {
    setWindowTitle(title);
    // Proportions are kept, so 800 x 400 becomes 200 x 100, and a smaller picture is enlarged.
    // Fast scaling picks existing pixels and blends no new colours. A null picture leaves thumb_
    // null, which turns the preview off.
    if (!picture.isNull())
        thumb_ =
            picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::FastTransformation)
                .convertToFormat(QImage::Format_RGB32);
    auto* form = new QFormLayout;
    for (const ValueField& f : fields_) {
        if (!f.choices.isEmpty()) {
            auto* c = new QComboBox;
            c->addItems(f.choices);
            c->setCurrentIndex(std::clamp(f.start, 0, int(f.choices.size()) - 1));
            // Connected after the start index is set: a signal during construction would run
            // showPreview() while preview is still null and the two vectors are incomplete. The
            // spin box below follows the same order.
            connect(c, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
            lists.push_back(c);
            boxes.push_back(nullptr);
            form->addRow(f.caption, c);
        } else {
            auto* b = new QSpinBox;
            b->setRange(f.min, f.max);
            b->setValue(std::clamp(f.start, f.min, f.max));
            connect(b, &QSpinBox::valueChanged, this, [this] { showPreview(); });
            boxes.push_back(b);
            lists.push_back(nullptr);
            form->addRow(f.caption, b);
        }
    }
    preview = new QLabel;
    preview->setObjectName("preview");
    preview->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::Box);
    auto* row = new QHBoxLayout;
    row->addLayout(form);
    row->addWidget(preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    showPreview();
}

// Gives one value per field, in field order: the number of a spin box, or the zero-based index of
// a choice list. This is the same vector that the effect receives in showPreview().
std::vector<int> ValueDialog::values() const {
    std::vector<int> v;
    for (size_t i = 0; i < fields_.size(); ++i)
        v.push_back(boxes[i] ? boxes[i]->value() : lists[i]->currentIndex());
    return v;
}

void ValueDialog::showPreview() {
    if (thumb_.isNull()) return;
    // The effect changes the image in place, so it works on a fresh copy; otherwise each change of
    // a value would be added on top of the last one.
    QImage img = thumb_.copy();
    if (effect_) effect_(img, values());
    preview->setPixmap(QPixmap::fromImage(img));
}

// Only the thumbnail is passed through the effect here. The caller gets the accepted values, or
// nullopt when the dialog was cancelled or closed.
std::optional<std::vector<int>> askValues(QWidget* owner, const QString& title,
                                          std::vector<ValueField> fields, const QImage& picture,
                                          ValueDialog::Effect effect) {
    ValueDialog d(owner, title, std::move(fields), picture, std::move(effect));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.values();
}

ColourResolutionDialog::ColourResolutionDialog(QWidget* owner, int current) : QDialog(owner) {
    setWindowTitle(QStringLiteral("ｶﾗｰ階調"));
    bits = new QComboBox;
    bits->setObjectName("bits");
    bits->addItem(QStringLiteral("256色(8ﾋﾞｯﾄ)"), 8);
    bits->addItem(QStringLiteral("HighColor(16ﾋﾞｯﾄ)"), 16);
    bits->addItem(QStringLiteral("TrueColor(24ﾋﾞｯﾄ)"), 24);
    // Depths other than 24 and 16 select the 256-colour entry.
    bits->setCurrentIndex(current == 24 ? 2 : current == 16 ? 1 : 0);
    palette = new QComboBox;
    palette->setObjectName("palette");
    palette->addItems({QStringLiteral("固定ﾊﾟﾚｯﾄ"), QStringLiteral("最適化ﾊﾟﾚｯﾄ")});
    palette->setCurrentIndex(1);
    dither = new QComboBox;
    dither->setObjectName("dither");
    dither->addItems({QStringLiteral("なし"), QStringLiteral("誤差拡散")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ｶﾗｰ階調(&B) :"), bits);
    form->addRow(QStringLiteral("ﾊﾟﾚｯﾄ(&P) :"), palette);
    form->addRow(QStringLiteral("ﾃﾞｨｻﾞﾘﾝｸﾞ(&D) :"), dither);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
    // Enables what the depth can use: at 8 bits both lists, at 16 only the dithering, at 24
    // neither.
    auto follow = [this] {
        const bool eight = this->bits->currentData().toInt() == 8;
        palette->setEnabled(eight);
        dither->setEnabled(this->bits->currentData().toInt() != 24);
    };
    connect(bits, &QComboBox::currentIndexChanged, this, follow);
    // Run once by hand, since the start index was set before the signal was connected.
    follow();
}

// Disabled lists are read as well: 24 bits with untouched lists gives {24, 1, 0}. Whoever uses the
// result has to decide by bits whether the other two matter.
ColourResolutionChoice ColourResolutionDialog::choice() const {
    return {bits->currentData().toInt(), palette->currentIndex(), dither->currentIndex()};
}

AngleDialog::AngleDialog(QWidget* owner, bool shear) : QDialog(owner) {
    setWindowTitle(shear ? QStringLiteral("傾き") : QStringLiteral("回転"));
    angle = new QDoubleSpinBox;
    angle->setObjectName("angle");
    angle->setDecimals(2);
    // A shear is limited to 45 degrees either way, while a rotation may take a full turn either
    // way.
    angle->setRange(shear ? -45 : -360, shear ? 45 : 360);
    angle->setValue(0);
    angle->setSuffix(QStringLiteral(" 度"));
    option = new QCheckBox(shear ? QStringLiteral("水平方向に傾ける(&H)")
                                 : QStringLiteral("回転した画像に合わせて大きくする(&R)"));
    option->setObjectName("option");
    option->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("角度(&A) (時計まわり) :"), angle);
    form->addRow(option);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

AngleChoice AngleDialog::choice() const {
    // Rounded and not cut off, because two-decimal values are inexact in binary: 0.29 * 100 comes
    // out just below 29 and a plain cast would give 28.
    return {int(std::lround(angle->value() * 100)), option->isChecked()};
}

std::optional<AngleChoice> askAngle(QWidget* owner, bool shear) {
    AngleDialog d(owner, shear);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.choice();
}

// The font and colour come from last, but the text comes from initial; last.text is not shown.
// choice_ holds the current font and colour, while the text lives in the edit box until choice()
// reads it.
TextDialog::TextDialog(QWidget* owner, const std::string& initial, const TextChoice& last)
    : QDialog(owner), choice_(last) {
    setWindowTitle(QStringLiteral("文字入力"));
    text = new QPlainTextEdit(QString::fromStdString(initial));
    text->setObjectName("text");
    text->setMinimumSize(320, 80);
    fontLabel_ = new QLabel;
    auto* fontButton = new QPushButton(QStringLiteral("ﾌｫﾝﾄ(&F)..."));
    fontButton->setObjectName("font");
    auto* colourButton = new QPushButton(QStringLiteral("文字色(&C)..."));
    colourButton->setObjectName("colour");
    preview = new QLabel;
    preview->setObjectName("preview");
    // Half the width and a quarter of the height of the scratch picture, plus 2 pixels each way
    // for the frame.
    preview->setFixedSize(kTextScratchWidth / 2 + 2, kTextScratchHeight / 4 + 2);
    preview->setFrameShape(QFrame::Box);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fontButton);
    buttons->addWidget(colourButton);
    buttons->addWidget(fontLabel_, 1);
    auto* layout = new QVBoxLayout(this);
    // The caption's mnemonic leads to the text box (Alt+T), and shows as an underline.
    auto* caption = new QLabel(QStringLiteral("文字(&T) :"));
    caption->setObjectName("caption");
    caption->setBuddy(text);
    layout->addWidget(caption);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->addWidget(preview);
    layout->addWidget(okCancel(this));
    connect(text, &QPlainTextEdit::textChanged, this, [this] { showPreview(); });
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(colourButton, &QPushButton::clicked, this, [this] { chooseColour(); });
    // Has to come after fontLabel_, preview and text exist, as showPreview() uses all three.
    showPreview();
}

TextChoice TextDialog::choice() const {
    TextChoice c = choice_;
    c.text = text->toPlainText().toStdString();
    return c;
}

void TextDialog::showPreview() {
    fontLabel_->setText(
        QStringLiteral("%1 %2pt").arg(choice_.font.family()).arg(choice_.font.pointSize()));
    // The text is drawn on a scratch picture of full size and then cut to its top-left part, not
    // scaled, so the preview shows the letters pixel for pixel. Longer text runs out of the label.
    const QImage scratch =
        renderText(text->toPlainText().toStdString(), choice_.font, choice_.colour.rgb(),
                   {kTextScratchWidth, kTextScratchHeight});
    preview->setPixmap(
        QPixmap::fromImage(scratch.copy(0, 0, preview->width() - 2, preview->height() - 2)));
}

void TextDialog::chooseFont() {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, choice_.font, this, QStringLiteral("ﾌｫﾝﾄ"),
                                   QFontDialog::DontUseNativeDialog);
    // Cancelling the font choice leaves choice_ and the preview as they were; chooseColour() does
    // the same when it gets no colour.
    if (!ok) return;
    choice_.font = f;
    showPreview();
}

void TextDialog::chooseColour() {
    if (std::optional<QColor> c = askColour(this, choice_.colour)) {
        choice_.colour = *c;
        showPreview();
    }
}

}  // namespace pennwyl
