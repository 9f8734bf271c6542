// The error box: messages, box kinds, answers and the silent error 9.
#include <gtest/gtest.h>

#include "core/error_reporter.h"
#include "support/fakes.h"

using namespace brak;
using testing_support::FakeServices;
using vb::Answer;

namespace {

// Runs ErrCheck against fake services and checks both the box it shows and the code it returns.
// The answer to a box is queued in the fake messages first; the result is 1 after Retry, 2 after
// Ignore and 0 after Cancel, Abort or OK. Error 9 shows no box and gives 2. The services work on
// the fakes in f, so f has to be declared before svc, and the tests read the effects from f.
struct World {
    FakeServices f;
    Services svc{f.messages, f.processes, f.desktop, f.clock, f.ui};
};

}  // namespace

TEST(ErrCheck, SubscriptErrorIsSilentButGivesTheWindowBack) {
    World w;
    w.f.ui.hourglass = true;
    EXPECT_EQ(ErrCheck(w.svc, 9), 2);
    EXPECT_EQ(w.f.messages.beeps, 0);
    EXPECT_TRUE(w.f.messages.shown.empty());
    EXPECT_TRUE(w.f.ui.arrowHourglass);
    EXPECT_TRUE(w.f.ui.mainEnabled);
}

TEST(ErrCheck, OkBoxCarriesTheCodeLine) {
    World w;
    EXPECT_EQ(ErrCheck(w.svc, 53), 0);
    ASSERT_EQ(w.f.messages.shown.size(), 1u);
    const auto& box = w.f.messages.shown[0];
    EXPECT_EQ(w.f.messages.beeps, 1);
    EXPECT_EQ(box.title, "エラー確認");
    EXPECT_EQ(box.text, "ファイルまたはプログラムが見つかりません。\r\nエラーコード =  53");
    EXPECT_EQ(box.buttons, vb::Buttons::Ok);
    EXPECT_EQ(box.icon, vb::Icon::Critical);
    EXPECT_FALSE(w.f.ui.arrowHourglass);  // an arrow pointer stays as it is

    // Error 5 brings no message of its own, so the text starts with the line break before the
    // code. It is the second box of this World, hence index 1.
    ErrCheck(w.svc, 5);
    EXPECT_EQ(w.f.messages.shown[1].text, "\r\nエラーコード =  5");
}

TEST(ErrCheck, AnswersByBoxKind) {
    struct Case {
        int16_t number;
        Answer press;
        int answer;
        vb::Buttons buttons;
    };
    for (Case c : {Case{61, Answer::Retry, 1, vb::Buttons::RetryCancel}, {61, Answer::Cancel, 0, vb::Buttons::RetryCancel},
                   {70, Answer::Retry, 1, vb::Buttons::RetryCancel}, {57, Answer::Ignore, 2, vb::Buttons::AbortRetryIgnore},
                   {31036, Answer::Retry, 1, vb::Buttons::AbortRetryIgnore},
                   {31037, Answer::Abort, 0, vb::Buttons::AbortRetryIgnore}, {6, Answer::Ok, 0, vb::Buttons::Ok}}) {
        World w;
        w.f.messages.answers = {c.press};
        EXPECT_EQ(ErrCheck(w.svc, c.number), c.answer) << c.number;
        EXPECT_EQ(w.f.messages.shown[0].buttons, c.buttons);
        if (c.buttons != vb::Buttons::Ok) {
            // Boxes that offer a choice end after the message and a line break; the code line
            // belongs to the OK box.
            EXPECT_EQ(w.f.messages.shown[0].text, errorMessage(c.number) + "\r\n");
            EXPECT_EQ(w.f.messages.shown[0].icon, vb::Icon::Exclamation);
        }
    }
}

TEST(ErrCheck, RetriedStepShowsTheBoxEachTime) {
    World w;
    w.f.messages.answers = {Answer::Retry, Answer::Retry, Answer::Cancel};
    vb::Steps steps(errorReporter(w.svc));
    int tries = 0;
    // The step fails on every run, so the answers alone decide the count: Retry, Retry, Cancel
    // gives three runs and three boxes, and then the steps are left.
    steps([&] { ++tries; vb::throwError(61); });
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(w.f.messages.shown.size(), 3u);
    EXPECT_TRUE(steps.left());
}
