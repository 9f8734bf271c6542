// Loading Qt's Japanese translations, and the table of the texts they leave in English.
#include "common/ui/translations.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cstring>

#include "common/ui/text_room.h"

namespace vb {

namespace {

struct Supplement {
    const char* context;
    const char* source;
    const char* text;
};

// Qt's texts that its Japanese translation leaves untranslated, in the dialogs our programs
// open (print and its properties, file, font, colour).
constexpr Supplement kSupplement[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページと範囲をカンマで区切って指定します。範囲は二つの数をハイフンでつなぎます。"
     "例: 3,5-7,9 でページ 3、5、6、7、9 を印刷します。"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合する設定があります。直してください。"},
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QColorDialog", "&HTML:", "HTML(&H):"},
};

// As a dialog is shown: a dialog window narrower than its title bar needs is widened, so that a
// window manager shows the title whole and not cut short with an ellipsis (a layout sizes the
// window to its contents alone); a font dialog is given the Japanese sample, once, where it
// shows Qt's Latin one; a file dialog's list writes its dates in Japanese; a laid-out dialog is
// as wide as its layout asks.
class DialogShowFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return false;
        if (const int needed = titleBarWidth(dialog, dialog->windowTitle());
            !dialog->windowTitle().isEmpty() && dialog->width() < needed) {
            // Before the dialog places itself over its parent, which it then does at this width.
            dialog->setMinimumWidth(std::min(needed, dialog->maximumWidth()));
            dialog->resize(std::max(dialog->width(), dialog->minimumWidth()), dialog->height());
        }
        // A laid-out dialog given a width of its own narrower than its layout asks for squeezes
        // its lists (the printer properties' paper sizes) below their entries' width.
        if (dialog->layout() && dialog->width() < dialog->sizeHint().width())
            dialog->resize(std::min(dialog->sizeHint().width(), dialog->maximumWidth()),
                           dialog->height());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) showFileDatesInJapanese(*files);
        if (auto* fonts = qobject_cast<QFontDialog*>(dialog))
            for (auto* edit : fonts->findChildren<QLineEdit*>())
                if (edit->text() == QLatin1String("AaBbYyZz")) edit->setText(japaneseFontSample());
        return false;
    }
};

}  // namespace

constexpr int kDateColumn = 3;

std::optional<QString> FileDateDelegate::dateText(const QModelIndex& index) const {
    QModelIndex source = index;
    const QAbstractItemModel* model = index.model();
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) {
        source = proxy->mapToSource(source);
        model = proxy->sourceModel();
    }
    auto* files = qobject_cast<const QFileSystemModel*>(model);
    if (!files || source.column() != kDateColumn) return std::nullopt;
    const QDateTime time = files->lastModified(source);
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
}

QString FileDateDelegate::widestDateText(const QFont& font) {
    const QFontMetrics fm(font);
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widest)) widest = QChar(d);
    QString text =
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
    for (QChar& c : text)
        if (c.isDigit()) c = widest;
    return text;
}

void showFileDatesInJapanese(QFileDialog& dialog) {
    if (!dynamic_cast<FileDateDelegate*>(dialog.itemDelegate()))
        dialog.setItemDelegate(new FileDateDelegate(&dialog));
    auto* view = dialog.findChild<QTreeView*>();
    if (!view) return;
    // A cell shows its text between the view's focus margins; a pixel on each side more for
    // the rounding of the text's advance.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2;
    const int needed = QFontMetrics(view->font())
                           .horizontalAdvance(FileDateDelegate::widestDateText(view->font())) +
                       2 * margin;
    QHeaderView* header = view->header();
    if (header->count() > kDateColumn && header->sectionSize(kDateColumn) < needed)
        header->resizeSection(kDateColumn, needed);
}

void FileDateDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (std::optional<QString> date = dateText(index)) option->text = *date;
}

QString SupplementTranslator::translate(const char* context, const char* sourceText, const char*,
                                        int) const {
    if (!context || !sourceText) return {};
    for (const Supplement& s : kSupplement)
        if (std::strcmp(s.context, context) == 0 && std::strcmp(s.source, sourceText) == 0)
            return QString::fromUtf8(s.text);
    return {};
}

QString japaneseFontSample() {
    return QStringLiteral("Aaあぁアァ亜宇");
}

bool installJapaneseTranslations(QCoreApplication& app) {
    auto* qt = new QTranslator(&app);
    const bool loaded = qt->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(new SupplementTranslator(&app));
    app.installEventFilter(new DialogShowFilter(&app));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    return loaded;
}

}  // namespace vb
