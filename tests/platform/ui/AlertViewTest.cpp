/*
 * Tests the alert and action sheet controls inside the ControlsTest window by building each one
 * with make, showing it, then tapping a found button, pressing Return or dismissing it from code.
 * AlertLog turns every delegate callback into a "name index" string, so a whole sequence of
 * callbacks can be compared as one vector. The tests also check the windows that are on screen and
 * the alerts kept in visibleAlerts. Each test gets a fresh fixture, and the log is shared by every
 * alert that test builds.
 */
#include "platform/ui/AlertView.h"

#include "ControlsTestSupport.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// Each callback is stored as its name, a space and the button index. The Return test reads the
// index back with substr(8), because "clicked " is 8 characters long: "clicked 1" gives "1".
class AlertLog : public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView&, int index) override { calls.push_back("clicked " + std::to_string(index)); }
    void willDismissWithButtonIndex(AlertView&, int index) override {
        calls.push_back("willDismiss " + std::to_string(index));
    }
    // The alert's visibility is sampled inside didDismiss, so a test can check that it is already
    // hidden by the time this callback runs.
    void didDismissWithButtonIndex(AlertView& alert, int index) override {
        calls.push_back("didDismiss " + std::to_string(index));
        stillVisible = alert.isVisible();
    }
    std::vector<std::string> calls;
    bool stillVisible = true;
};

// A label counts only if isVisibleOnScreen also holds, so a queued alert's message hidden behind a
// newer alert is not found.
bool anyLabelSays(const std::string& text) {
    for (const auto& w : Window::visibleWindows())
        for (const auto& label : w->subviewsOfType<Label>())
            if (label->text() == text && label->isVisibleOnScreen()) return true;
    return false;
}

} // namespace

class AlertViewTest : public ControlsTest {
protected:
    AlertLog log;
};

// The cancel button takes index 0 and the other buttons follow from 1 in the order given. A button
// added later goes at the end, so here it takes index 3.
TEST_F(AlertViewTest, CancelIsIndexZeroThenTheOthersInOrder) {
    auto alert = AlertView::make("", "Bạn muốn thoát?", &log, "Hủy", {"Đồng ý", "Để sau"});
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "Để sau");
    EXPECT_EQ(alert->addButtonWithTitle("Khác"), 3);

    // An empty cancel title means there is no cancel button: cancelButtonIndex is -1, the first
    // other button takes index 0, and an index past the end gives an empty title.
    auto okOnly = AlertView::make("", "OK?", &log, "", {"OK"});
    EXPECT_EQ(okOnly->cancelButtonIndex(), -1);
    EXPECT_EQ(okOnly->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(okOnly->buttonTitleAtIndex(5), "");
}

// One tap produces clicked, willDismiss and didDismiss in that order, all with the tapped index.
// The window the alert added at Alert level is then gone again.
TEST_F(AlertViewTest, PressingAButtonClicksThenDismissesAndRemovesTheWindow) {
    size_t windowsBefore = Window::visibleWindows().size();
    auto alert = AlertView::make("", "Sai mật khẩu", &log, "Hủy", {"Đồng ý"});
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(Window::visibleWindows().size(), windowsBefore + 1);
    EXPECT_EQ(Window::visibleWindows().back()->windowLevel(), WindowLevel::Alert);
    EXPECT_TRUE(anyLabelSays("Sai mật khẩu"));

    auto ok = findButton("Đồng ý");
    ASSERT_TRUE(ok);
    tap(*ok);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(log.stillVisible);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(Window::visibleWindows().size(), windowsBefore);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// The pointer returned by make is thrown away, so while the alert is shown only visibleAlerts
// keeps it. If that did not hold, findButton would return null and the tap would dereference it.
TEST_F(AlertViewTest, AlertKeepsItselfAliveWhileShown) {
    AlertView::make("", "Thông báo", &log, "OK")->show();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    tap(*findButton("OK"));
    EXPECT_EQ(log.calls.front(), "clicked 0");
}

// Dismissing from code skips clickedButtonAtIndex. Calling it again on an alert that is already
// dismissed adds no calls.
TEST_F(AlertViewTest, DismissingFromCodeDoesNotCountAsAClick) {
    auto alert = AlertView::make("", "Đang tải", &log, "Hủy", {"OK"});
    alert->show();
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"willDismiss 0", "didDismiss 0"}));
    alert->dismissWithClickedButtonIndex(0, true); // already gone: nothing
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(findButton("OK"), nullptr);
}

// Showing a second alert stacks it on top: only the newest one's label and buttons can be reached.
// Tapping B brings the first alert back, and tapping A empties the list.
TEST_F(AlertViewTest, QueuedAlertsShowTheNewestAndComeBackInTurn) {
    auto first = AlertView::make("", "Thứ nhất", &log, "A");
    auto second = AlertView::make("", "Thứ hai", &log, "B");
    first->show();
    second->show();
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{first, second}));
    EXPECT_FALSE(anyLabelSays("Thứ nhất"));
    EXPECT_EQ(findButton("A"), nullptr);
    tap(*findButton("B"));
    EXPECT_TRUE(anyLabelSays("Thứ nhất"));
    ASSERT_TRUE(findButton("A"));
    tap(*findButton("A"));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// The delegate closes its own alert from inside the click callback and shows a new one there. The
// dismissal that normally follows a click must not run a second time, so dismissals stays at 1 and
// only the new alert is left.
TEST_F(AlertViewTest, ClickHandlerThatOpensANewAlertAndClosesThisOneIsSafe) {
    struct Chain : AlertViewDelegate {
        void clickedButtonAtIndex(AlertView& alert, int) override {
            alert.dismissWithClickedButtonIndex(0, true); // the app closes every open dialog first
            next = AlertView::make("", "Tắt lời mời?", nullptr, "Không", {"Có"});
            next->show();
        }
        void didDismissWithButtonIndex(AlertView&, int) override { ++dismissals; }
        std::shared_ptr<AlertView> next;
        int dismissals = 0;
    } chain;
    AlertView::make("", "Lời mời", &chain, "Hủy", {"Vào"})->show();
    tap(*findButton("Hủy"));
    EXPECT_EQ(chain.dismissals, 1);
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{chain.next}));
    EXPECT_TRUE(findButton("Có"));
}

// Two buttons sit on one row, with cancel on the left. Three or more stack as a column with the
// other buttons in order and cancel at the bottom. Index -1 with animated false closes the alert
// without naming a button.
TEST_F(AlertViewTest, TwoButtonsShareARowAndMoreStackWithCancelLast) {
    auto pair = AlertView::make("Tiêu đề", "Nội dung", nullptr, "Hủy", {"OK"});
    pair->show();
    EXPECT_EQ(pair->buttonAtIndex(0)->frame().y(), pair->buttonAtIndex(1)->frame().y());
    EXPECT_LT(pair->buttonAtIndex(0)->frame().x(), pair->buttonAtIndex(1)->frame().x());
    pair->dismissWithClickedButtonIndex(-1, false);

    auto column = AlertView::make("", "Chọn", nullptr, "Hủy", {"Một", "Hai"});
    column->show();
    EXPECT_LT(column->buttonAtIndex(1)->frame().y(), column->buttonAtIndex(2)->frame().y());
    EXPECT_LT(column->buttonAtIndex(2)->frame().y(), column->buttonAtIndex(0)->frame().y());
    EXPECT_TRUE(Screen::bounds().contains(column->frame()));
    EXPECT_EQ(column->subviewsOfType<Button>().size(), 3u) << "each button drawn once";
    column->dismissWithClickedButtonIndex(-1, false);

    // One button stands in a column of its own, drawn once.
    auto notice = AlertView::make("", "Xong", nullptr, "OK", {});
    notice->show();
    const auto drawn = notice->subviewsOfType<Button>();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], notice->buttonAtIndex(0));
    notice->dismissWithClickedButtonIndex(-1, false);
}

// Whatever its buttons, an alert draws one bold, the one Return presses: its first other
// button, else its only (cancel) button.
TEST_F(AlertViewTest, TheBoldButtonIsTheOneReturnPresses) {
    // Each case gives the cancel title, the other titles and the title expected in bold. For
    // example, {"", {"OK"}, "OK"} has no cancel button, so OK is both the first other button and
    // the bold one.
    struct Shape {
        std::string cancel;
        std::vector<std::string> others;
        std::string bold;
    };
    const Shape shapes[] = {{"Hủy", {"Đồng ý"}, "Đồng ý"},
                            {"OK", {}, "OK"},
                            {"", {"OK"}, "OK"},
                            {"Hủy", {"Mua", "Tặng"}, "Mua"},
                            {"", {"Một", "Hai", "Ba"}, "Một"}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.cancel + " / " + shape.bold);
        AlertLog pressed;
        auto alert = AlertView::make("", "Chọn", &pressed, shape.cancel, shape.others);
        alert->show();
        std::vector<std::string> bold;
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonAtIndex(i)->titleLabel()->font().bold()) bold.push_back(alert->buttonTitleAtIndex(i));
        EXPECT_EQ(bold, std::vector<std::string>{shape.bold});
        // Return must press the bold button. Its index is read from the first "clicked N" entry
        // and mapped back to a title.
        Application::shared().dispatchKey(Key::Return);
        ASSERT_FALSE(pressed.calls.empty());
        EXPECT_EQ(alert->buttonTitleAtIndex(std::stoi(pressed.calls.front().substr(8))), shape.bold);
    }
}

// With SecureTextInput, field 0 becomes first responder when the alert is shown and receives the
// text dispatched to the app. Tapping OK resigns the field but keeps its text.
TEST_F(AlertViewTest, TextInputAlertFocusesItsField) {
    auto prompt = AlertView::make("Mật khẩu", "", &log, "Hủy", {"OK"});
    prompt->setAlertViewStyle(AlertViewStyle::SecureTextInput);
    prompt->show();
    auto field = prompt->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isSecureTextEntry());
    Application::shared().dispatchText("1234");
    tap(*findButton("OK"));
    EXPECT_EQ(field->text(), "1234");
    EXPECT_FALSE(field->isFirstResponder());
}

namespace {
// Unlike AlertLog, this log stores raw indexes, one list for clicks and one for dismissals.
class SheetLog : public ActionSheetDelegate {
public:
    void clickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
    void didDismissWithButtonIndex(ActionSheet&, int index) override { dismissed.push_back(index); }
    std::vector<int> clicked;
    std::vector<int> dismissed;
};
} // namespace

// The destructive button takes index 0, the other buttons 1 and 2, and cancel comes last at 3, so
// "Kết bạn" is index 2. The sheet's bottom edge sits on the screen's bottom edge.
TEST_F(AlertViewTest, ActionSheetPutsDestructiveFirstAndCancelLast) {
    SheetLog sheetLog;
    auto sheet = ActionSheet::make("Người chơi", &sheetLog, "Hủy", "Đuổi", {"Thông tin", "Kết bạn"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    sheet->showInView(window.get());
    EXPECT_EQ(Window::visibleWindows().back()->windowLevel(), WindowLevel::Alert);
    EXPECT_EQ(sheet->frame().maxY(), Screen::bounds().maxY());
    tap(*findButton("Kết bạn"));
    EXPECT_EQ(sheetLog.clicked, (std::vector<int>{2}));
    EXPECT_EQ(sheetLog.dismissed, (std::vector<int>{2}));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(findButton("Hủy"), nullptr);
}
