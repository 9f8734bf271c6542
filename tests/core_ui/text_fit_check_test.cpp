// The text-fit check of the window tests finds a caption cut at its foot by its own control, a
// field's text under the field below it, and a list cell as its delegate writes it, and takes a
// text laid out at its font's own height as whole.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "mainwin_qt_app.h"
#include "support/text_fit.h"

namespace {

bool found(const std::vector<testing_support::TextOverflow>& list, const char* what) {
    for (const auto& o : list)
        if (o.where.find(what) != std::string::npos) return true;
    return false;
}

// Captions placed as a form places them, in twips turned to pixels: a few pixels lower than
// their font is high cuts the foot of the text off.
TEST(TextFitCheck, ACaptionLowerThanItsFontIsCutAtItsFoot) {
    mainwin_test::ensureQtApp();
    testing_support::useProgramFont();
    QWidget form;
    form.resize(300, 120);
    const int high = QFontMetrics(form.font()).height();
    struct Case {
        const char* name;
        int height;
        bool cut;
    };
    for (const Case c : {Case{"whole", high, false}, Case{"roomy", high + 6, false},
                         Case{"footCut", high - 5, true}}) {
        SCOPED_TRACE(c.name);
        auto* label = new QLabel(QStringLiteral("作図データ保存場所(&F)"), &form);
        label->setObjectName(QString::fromLatin1(c.name) + "Label");
        label->setGeometry(10, 10, 250, c.height);
        auto* option = new QRadioButton(QStringLiteral("ＢＭＰファィル保存場所"), &form);
        option->setObjectName(QString::fromLatin1(c.name) + "Option");
        option->setGeometry(10, 60, 250, c.height);
        form.show();
        label->show();
        option->show();
        QApplication::processEvents();
        const auto list = testing_support::textOverflows(&form);
        EXPECT_EQ(found(list, (std::string(c.name) + "Label").c_str()), c.cut)
            << testing_support::describe(list);
        EXPECT_EQ(found(list, (std::string(c.name) + "Option").c_str()), c.cut)
            << testing_support::describe(list);
        delete label;
        delete option;
    }
}

// A caption in one frame of a form under the next frame laid out over it, and a caption that
// runs past the foot of its frame, are cut; one well inside its frame is whole.
TEST(TextFitCheck, ACaptionUnderTheNextFrameOrPastItsOwnFrameIsCut) {
    mainwin_test::ensureQtApp();
    testing_support::useProgramFont();
    QWidget form;
    form.resize(300, 200);
    const int high = QFontMetrics(form.font()).height();
    auto* upper = new QGroupBox(QStringLiteral("出力設定"), &form);
    upper->setGeometry(0, 0, 300, 100);
    auto* whole = new QRadioButton(QStringLiteral("作図データ"), upper);
    whole->setObjectName("whole");
    whole->setGeometry(10, 30, 200, high + 4);
    auto* under = new QRadioButton(QStringLiteral("装飾線"), upper);
    under->setObjectName("under");
    under->setGeometry(10, 96 - high, 200, high + 4);
    auto* lower = new QGroupBox(&form);  // laid out over the foot of the upper frame
    lower->setGeometry(0, 90, 300, 100);
    auto* past = new QLabel(QStringLiteral("用紙  A3"), lower);
    past->setObjectName("past");
    past->setGeometry(10, 100 - high / 2, 200, high);
    form.show();
    QApplication::processEvents();
    const auto list = testing_support::textOverflows(&form);
    EXPECT_FALSE(found(list, "whole")) << testing_support::describe(list);
    EXPECT_TRUE(found(list, "under")) << testing_support::describe(list);
    EXPECT_TRUE(found(list, "past")) << testing_support::describe(list);
}

// A field's digits under the next field, placed over it nearer than its text's foot, are cut;
// a field that overlaps only the first's frame and margin below the digits leaves them whole.
// A field lower than its font cuts its own digits.
TEST(TextFitCheck, AFieldsTextUnderTheFieldBelowOrItsOwnEdgeIsCut) {
    mainwin_test::ensureQtApp();
    testing_support::useProgramFont();
    QWidget form;
    form.resize(200, 200);
    struct Case {
        const char* name;
        int height, pitch;  // pixels: the fields' height and the step from one to the next
        bool cut;
    };
    for (const Case c : {Case{"apart", 18, 20, false}, Case{"frameOnly", 18, 14, false},
                         Case{"digitsUnder", 18, 10, true}, Case{"low", 5, 20, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<QLineEdit*> fields;
        for (int i = 0; i < 2; ++i) {
            auto* f = new QLineEdit(QStringLiteral("999"), &form);
            f->setObjectName(QString::fromLatin1(c.name) + QString::number(i));
            f->setAlignment(Qt::AlignRight);
            f->setGeometry(50, 40 + i * c.pitch, 40, c.height);
            f->show();
            fields.push_back(f);
        }
        form.show();
        QApplication::processEvents();
        const auto list = testing_support::textOverflows(&form);
        EXPECT_EQ(found(list, (std::string(c.name) + "0").c_str()), c.cut)
            << testing_support::describe(list);
        for (QLineEdit* f : fields) delete f;
    }
}

// A label a layout sizes to its font shows whole.
TEST(TextFitCheck, ALaidOutCaptionIsWhole) {
    mainwin_test::ensureQtApp();
    testing_support::useProgramFont();
    QWidget form;
    auto* row = new QHBoxLayout(&form);
    row->addWidget(new QLabel(QStringLiteral("mm (1800～2010mm)")));
    row->addWidget(new QLabel(QStringLiteral("文字(T) :")));
    form.show();
    EXPECT_EQ(testing_support::describe(testing_support::textOverflows(&form)), "");
}

// A cell is measured as its delegate writes it, not as the model holds it.
TEST(TextFitCheck, AListCellIsMeasuredAsItsDelegateWritesIt) {
    mainwin_test::ensureQtApp();
    testing_support::useProgramFont();
    struct Short : QStyledItemDelegate {
        using QStyledItemDelegate::QStyledItemDelegate;
        void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
            QStyledItemDelegate::initStyleOption(o, i);
            o->text = QStringLiteral("12/19");
        }
    };
    QTreeWidget list;
    list.setObjectName("dates");
    list.setHeaderHidden(true);
    list.resize(120, 60);
    list.setColumnWidth(0, 80);
    list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Saturday, 19 December 2026")}));
    list.show();
    QApplication::processEvents();
    EXPECT_TRUE(found(testing_support::textOverflows(&list), "dates"));
    list.setItemDelegate(new Short(&list));
    EXPECT_FALSE(found(testing_support::textOverflows(&list), "dates"));
}

}  // namespace
