// The resize dialog's rules: the bars' ranges, the proportions with halves to even, the boxes
// and bars following each other, the key filter and the check at OK.
#include <gtest/gtest.h>

#include "paint/resize_form.h"

using namespace pennwyl;

namespace {

ResizeForm open(QSize picture, int formType = 0, QSize selection = {}) {
    ResizeForm f;
    f.InitTheForm(formType, formType == 3 ? selection : picture, picture);
    return f;
}

}  // namespace

TEST(ResizeForm, StartsFromThePictureWithTheProportionsKept) {
    ResizeForm f = open({1000, 750});
    EXPECT_EQ(f.bars[ResizeForm::Width].min, 1);
    EXPECT_EQ(f.bars[ResizeForm::Width].max, 16384);
    EXPECT_EQ(f.bars[ResizeForm::Height].max, 12288);
    EXPECT_EQ(f.boxes[0], "1000");
    EXPECT_EQ(f.boxes[1], "750");
    EXPECT_TRUE(f.aspectRatio);
    EXPECT_FALSE(f.resample);
    f.boxChanged(ResizeForm::Width, "500");
    EXPECT_EQ(f.nValue1(), 500);
    EXPECT_EQ(f.nValue2(), 375);
    EXPECT_EQ(f.boxes[1], "375");
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f.fOK());
}

TEST(ResizeForm, ProportionsRoundHalvesToTheEvenNeighbour) {
    const struct {
        QSize picture;
        int width, height;
    } cases[] = {{{4, 5}, 1, 1}, {{4, 5}, 2, 2}, {{4, 5}, 6, 8}, {{1000, 333}, 10, 3}};
    for (const auto& c : cases) {
        ResizeForm f = open(c.picture);
        f.boxChanged(ResizeForm::Width, std::to_string(c.width));
        EXPECT_EQ(f.nValue2(), c.height)
            << c.picture.width() << "x" << c.picture.height() << " w " << c.width;
    }
    // The height moved back gives the width from the height: 4 × 1000 / 333 = 12.01.
    ResizeForm f = open({1000, 333});
    f.boxChanged(ResizeForm::Width, "10");
    f.barMoved(ResizeForm::Height, 4);
    EXPECT_EQ(f.nValue1(), 12);
    EXPECT_EQ(f.boxes[0], "12");
    EXPECT_EQ(f.boxes[1], "4");
}

TEST(ResizeForm, UntickingAlsoResetsTheProportionalHeight) {
    ResizeForm f = open({1000, 750});
    f.aspectClicked(false);
    f.boxChanged(ResizeForm::Height, "100");
    EXPECT_EQ(f.nValue1(), 1000);  // no longer carried over
    f.aspectClicked(true);
    f.aspectClicked(false);
    EXPECT_EQ(f.nValue2(), 750);
}

TEST(ResizeForm, AVeryWidePictureLimitsTheHeight) {
    ResizeForm f = open({10000, 10});
    EXPECT_EQ(f.bars[ResizeForm::Height].max, 16);
    f.aspectClicked(false);
    f.boxChanged(ResizeForm::Height, "17");
    EXPECT_EQ(f.nValue2(), 10);  // out of range: the bar stays
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.focusRequest, ResizeForm::Height);
}

TEST(ResizeForm, BadTextsAndTheChecksAtOk) {
    ResizeForm f = open({1000, 750});
    f.boxChanged(ResizeForm::Width, "40000");  // beyond 16 bits: the box is emptied
    EXPECT_EQ(f.boxes[0], "");
    EXPECT_EQ(f.focusRequest, ResizeForm::Width);
    f.focusRequest.reset();
    EXPECT_FALSE(f.ok());
    EXPECT_FALSE(f.focusRequest.has_value());  // an empty box: OK does nothing
    f.boxChanged(ResizeForm::Width, "20000");  // a number the bar cannot take stays
    EXPECT_EQ(f.boxes[0], "20000");
    EXPECT_EQ(f.nValue1(), 1000);
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.focusRequest, ResizeForm::Width);
    // The key filter: digits and the key that deletes to the left, anything with Ctrl.
    EXPECT_TRUE(f.keyAccepted('7'));
    EXPECT_TRUE(f.keyAccepted(8));
    EXPECT_FALSE(f.keyAccepted('a'));
    f.keyDown(true);
    EXPECT_TRUE(f.keyAccepted('v'));
    f.cancel();
    EXPECT_FALSE(f.fOK());
}

TEST(ResizeForm, ASelectionIsSizedByItsOwnProportions) {
    ResizeForm f = open({1000, 750}, 3, {200, 50});
    EXPECT_EQ(f.nValue1(), 200);
    EXPECT_EQ(f.nValue2(), 50);
    EXPECT_EQ(f.bars[ResizeForm::Height].max, 4096);
    f.boxChanged(ResizeForm::Width, "100");
    EXPECT_EQ(f.nValue2(), 25);
    EXPECT_TRUE(boxNumber("12.5") == 12);
    EXPECT_FALSE(boxNumber("1e3"));
}
