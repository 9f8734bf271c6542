// The new-image size dialog's rules.
#include <gtest/gtest.h>

#include "paint/new_image.h"

using pennwyl::NewImageForm;
using Field = NewImageForm::Field;

TEST(NewImage, OpensAtTheStandardPaperRatio) {
    NewImageForm f;
    EXPECT_EQ(f.widthText, "1000");
    EXPECT_EQ(f.heightText, "707");
    EXPECT_TRUE(f.ratioOn);
    EXPECT_EQ(f.orientation, 0);
    EXPECT_EQ(f.bits(), 24);
    EXPECT_EQ(f.beeps, 0);
}

TEST(NewImage, SizesFollowTheRatio) {
    NewImageForm f;
    f.widthChanged("2048");
    EXPECT_EQ(f.heightText, "1448");
    f.orientationChosen(1);  // 縦置: height from width, width back from height
    EXPECT_EQ(f.heightText, "2896");
    NewImageForm g;
    g.orientationChosen(1);
    EXPECT_EQ(g.heightText, "1414");
    EXPECT_EQ(g.widthText, "1000");  // 1414 × 297 / 420 = 999.9
    g.widthChanged("1000");
    EXPECT_EQ(g.heightText, "1414");
    g.heightChanged("420");
    EXPECT_EQ(g.widthText, "297");
    g.ratioClicked(false);
    g.widthChanged("123");
    EXPECT_EQ(g.heightText, "420");  // the switch off keeps the boxes apart
}

TEST(NewImage, KeysAndTextThatAreNoNumber) {
    NewImageForm f;
    EXPECT_TRUE(f.keyAccepted('7', false));
    EXPECT_TRUE(f.keyAccepted(8, false));
    EXPECT_FALSE(f.keyAccepted('a', false));
    EXPECT_TRUE(f.keyAccepted('v', true));  // Ctrl+V reaches the box
    f.widthChanged("12a");                  // pasted
    EXPECT_EQ(f.widthText, "");
    EXPECT_EQ(f.beeps, 1);
    EXPECT_EQ(f.focusRequest, Field::Width);
    EXPECT_EQ(f.heightText, "707");
    f.heightChanged("");  // the last digit deleted
    EXPECT_EQ(f.beeps, 2);
    EXPECT_EQ(f.focusRequest, Field::Height);
}

TEST(NewImage, OkChecksTheRange) {
    struct Case {
        const char *w, *h;
        bool ok;
        Field focus;
    } cases[] = {
        {"2048", "1536", true, Field::Width},  {"2049", "100", false, Field::Width},
        {"100", "1537", false, Field::Height}, {"0", "100", false, Field::Width},
        {"100", "0", false, Field::Height},    {"", "100", false, Field::Width},
        {"1", "1", true, Field::Width},        {"99999999", "1", false, Field::Width},
    };
    for (const Case& c : cases) {
        NewImageForm f;
        f.ratioClicked(false);
        f.widthChanged(c.w);
        f.heightChanged(c.h);
        EXPECT_EQ(f.ok(), c.ok) << c.w << " x " << c.h;
        if (!c.ok) {
            EXPECT_EQ(f.focusRequest, c.focus) << c.w << " x " << c.h;
        }
        if (c.ok) {
            EXPECT_EQ(f.width(), std::stoi(c.w));
        }
    }
    NewImageForm eight;
    eight.bitsIndex = 0;
    EXPECT_EQ(eight.bits(), 8);
}
