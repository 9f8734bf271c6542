// Pennwyl's questions that would erase the picture: Enter answers them with いいえ, and the
// picture stays as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "pennwyl_fixture.h"

using e2e::Paint;

TEST(PennwylQuestions, EnterOnTheEraseQuestionsKeepsThePicture) {
    QTemporaryDir folder;
    const QString source = folder.filePath("plan.bmp");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 4; x < 60; ++x) picture.setPixel(x, 20, qRgb(200, 0, 0));
    ASSERT_TRUE(picture.save(source, "BMP"));
    Paint p(folder.path().toStdString());
    p.frame->FilLOAD2(source.toStdString());
    ASSERT_TRUE(p.frame->canvas());
    const QImage before = p.frame->canvas()->model.LeadS.bitmap.pixels.copy();
    for (const char* item : {"ClsAAL", "ClsABL"}) {
        p.messages.shown.clear();
        p.messages.onShow = [&](const vb::MessageRequest& r) {
            // Enter: the default button.
            p.messages.answers = {r.defaultButton == 2 ? vb::Answer::No : vb::Answer::Yes};
        };
        p.choose(item);
        ASSERT_EQ(p.messages.shown.size(), 1u) << item;
        EXPECT_EQ(p.messages.shown[0].title, "全消去");
        EXPECT_EQ(p.frame->canvas()->model.LeadS.bitmap.pixels, before) << item;
    }
}
