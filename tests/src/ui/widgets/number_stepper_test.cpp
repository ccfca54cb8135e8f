// The pack counter: bounds, the notification on every press, the reset when hidden.
#include "src/ui/widgets/NumberStepper.h"
#include "tests/support/UiWidgetFixture.h"

#include <vector>

using MorvaGames::Core::UINavigator::NumberStepper;

namespace {

// Builds a stepper with two tappable buttons and a label, then drives it by taps, direct calls and
// deactivation. Each test calls MakeStepper first, because the pointers below are null until then.
// The listener attached there appends to `heard`, so that vector is the ordered record of what the
// stepper announced, and an empty one proves a change was silent.
class NumberStepperTest : public UiTesting::UiWidgetTest {
protected:
    // A stepper with plus at (1000, 500), minus at (800, 500) and a label, woken with these bounds.
    NumberStepper* MakeStepper(int minValue, int maxValue, int step = 1) {
        Eng::GameObject* root = Panel("stepper", {900, 500}, {400, 100});
        // Kept inactive while it is wired, so the stepper wakes with its buttons, label and bounds
        // already set.
        root->SetActive(false);
        plus = MakeButton("plus", {1000, 500}, &root->transform());
        minus = MakeButton("minus", {800, 500}, &root->transform());
        label = MakeText("count", &root->transform());
        auto* s = root->AddComponent<NumberStepper>();
        s->addButton = plus;
        s->minusButton = minus;
        s->numberText = label;
        s->minValue = minValue;
        s->maxValue = maxValue;
        s->step = step;
        // Attached before activation, so a notification sent while waking would be recorded too.
        s->AddListener([this](int32_t v) { heard.push_back(v); });
        root->SetActive(true);
        return s;
    }

    Eng::Button* plus = nullptr;
    Eng::Button* minus = nullptr;
    Eng::Text* label = nullptr;
    std::vector<int32_t> heard;
};

TEST_F(NumberStepperTest, WakesAtItsMinimumAndPressesStepWithinTheBounds) {
    NumberStepper* s = MakeStepper(1, 3);
    EXPECT_EQ(s->Value(), 1);
    EXPECT_EQ(label->text(), "1");

    Tap(plus->gameObject());
    Tap(plus->gameObject());
    Tap(plus->gameObject());  // at the maximum: stays, and still tells the listeners
    EXPECT_EQ(s->Value(), 3);
    EXPECT_EQ(label->text(), "3");
    Tap(minus->gameObject());
    Tap(minus->gameObject());
    Tap(minus->gameObject());  // at the minimum
    EXPECT_EQ(s->Value(), 1);
    // Six presses give six entries: 2, 3, then 3 again at the upper bound, then 2, 1 and 1 again
    // at the lower one.
    EXPECT_EQ(heard, (std::vector<int32_t>{2, 3, 3, 2, 1, 1}));
}

TEST_F(NumberStepperTest, SetValueClampsAndShowsWithoutTellingListeners) {
    struct Case {
        int value, expected;
    };
    // With bounds 2 to 10 the cases sit on and just outside each bound, plus values far beyond
    // them.
    const Case cases[] = {{-5, 2}, {1, 2}, {2, 2}, {7, 7}, {9, 9}, {10, 10}, {11, 10}, {INT32_MAX, 10}};
    NumberStepper* s = MakeStepper(2, 10);
    for (const auto& c : cases) {
        s->SetValue(c.value);
        EXPECT_EQ(s->Value(), c.expected) << c.value;
        EXPECT_EQ(label->text(), std::to_string(c.expected)) << c.value;
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(NumberStepperTest, AStepOfSeveralStopsAtTheBoundAndAMaximumBelowTheMinimumBecomesTheMinimum) {
    NumberStepper* s = MakeStepper(1, 100, 40);
    // From 1 in steps of 40 the value goes to 41, then 81, then 121, which is cut to 100.
    s->OnChangeValue(1);
    s->OnChangeValue(1);
    s->OnChangeValue(1);
    EXPECT_EQ(s->Value(), 100);
    // -3 lies below the minimum of 1, so the range shrinks to the single value 1 and the later 50
    // is clamped to it.
    s->SetMaxValue(-3);
    EXPECT_EQ(s->maxValue, 1);
    s->SetValue(50);
    EXPECT_EQ(s->Value(), 1);
}

TEST_F(NumberStepperTest, HidingItResetsItToTheMinimum) {
    NumberStepper* s = MakeStepper(1, 100);
    s->SetValue(42);
    // The value drops from 42 to 1 here, yet `heard` must stay empty: the reset is silent.
    s->gameObject().SetActive(false);
    EXPECT_EQ(s->Value(), 1);
    EXPECT_EQ(label->text(), "1");
    EXPECT_TRUE(heard.empty());
}

} // namespace
