/*
 * Checks the toast banner's timing by showing a message and reading its opacity and height at
 * chosen moments, and checks that it takes no taps.
 */
#include "UI/Toast.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/UITestEnvironment.h"

using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::Toast;

namespace {

class ToastTest : public UIGameTest {
protected:
    Toast& Banner() { return *Manager().toast; }
};

}  // namespace

TEST_F(ToastTest, AMessageRisesAHundredUnitsAndFadesOutOverItsLastThirdOfASecond) {
    Toast& toast = Banner();
    EXPECT_FALSE(toast.go->IsActiveSelf()) << "nothing before the first message";
    // With game time stopped, the message has to run on real time.
    Mirefold::Engine::Time::SetTimeScale(0);
    toast.Show("Not enough gold!");
    EXPECT_TRUE(toast.go->IsActiveSelf());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(toast.cg->GetAlpha(), 1) << "it does not fade before 0.7 s";
    EXPECT_GT(toast.rt->GetAnchoredPosition().y, 50);
    // Brings the total to 1.05 seconds, just past the end.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(toast.rt->GetAnchoredPosition().y, Toast::Rise);
    EXPECT_FLOAT_EQ(toast.cg->GetAlpha(), 0);
    EXPECT_TRUE(toast.go->IsActiveSelf()) << "it stays in place, invisible";
    EXPECT_FALSE(toast.IsShowing());
}

TEST_F(ToastTest, ANewMessageWhileOneFadesStartsAgainAtFullOpacityFromTheStart) {
    Toast& toast = Banner();
    toast.Show("First");
    // Falls inside the fade, which starts at 0.7 seconds.
    Seconds(0.85f);
    ASSERT_LT(toast.cg->GetAlpha(), 1);
    toast.Show("Second");
    EXPECT_EQ(toast.tmp->GetText(), "Second");
    EXPECT_FLOAT_EQ(toast.cg->GetAlpha(), 1);
    EXPECT_FLOAT_EQ(toast.rt->GetAnchoredPosition().y, 0);
    // By now 1.35 seconds have passed since the first message, so its fade, if still running,
    // would have hidden the second.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(toast.cg->GetAlpha(), 1) << "the first message's fade is gone with it";
}

TEST_F(ToastTest, TheBannerLetsTapsThrough) {
    Banner().Show("Hello");
    Ui().Refresh();
    const auto center = Banner().rt->GetScreenRect().Center();
    EXPECT_EQ(Ui().Raycast(center), nullptr);
}
