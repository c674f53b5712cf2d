/*
 * Shows one shared action sheet for typing a comment and sending it to the administrator.
 * viewDidLoad builds the panel with a title, one text field and send and cancel buttons, and makes
 * the view the field's delegate. Showing the sheet or starting to edit focuses the field and
 * animates the panel upward. Sending hides the sheet and passes any non-empty text to
 * GlobalService as a chat to kAdministratorId, then thanks the user and empties the field.
 */
#include "social/SendAdminView.h"

#include "app/KeptScreen.h"
#include "app/Resources.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "portal/GlobalService.h"
#include "table/sheets/SheetPanel.h"

namespace kavo {

const std::shared_ptr<SendAdminView>& SendAdminView::getInstance() {
    static const std::shared_ptr<SendAdminView> instance = std::make_shared<SendAdminView>();
    // The static flag runs watchKeptScreen just once, on the first getInstance call, for the
    // shared instance.
    [[maybe_unused]] static const bool watched = watchKeptScreen("the feedback form", instance.get());
    return instance;
}

SendAdminView::SendAdminView() : CustomUIActionSheetViewController("SendAdminView") {}

SendAdminView::~SendAdminView() {
    // Clears the field's delegate so it no longer points at this view once it is destroyed.
    if (txtContent_) txtContent_->setDelegate(nullptr);
}

void SendAdminView::viewDidLoad() {
    auto panel = SheetPanel::build(*view(), {60, 60, 360, 130}, "");
    setActionSheetView(panel);
    lblTitle_ = SheetPanel::titleOf(*panel);
    auto& texts = languageTexts();
    texts.text(lblTitle_, "KAVO_Comment");
    txtContent_ = SheetPanel::addField(*panel, {10, 36, 340, 30}, "txtContent", "");
    texts.placeholder(txtContent_, "KAVO_Comment");
    txtContent_->setDelegate(this);
    const auto send = SheetPanel::addButton(*panel, {60, 84, 110, 34}, "btnOK", "", [this] { doSendMail(); });
    texts.title(send, "KAVO_send");
    setDefaultButton(send);
    texts.title(SheetPanel::addButton(*panel, {190, 84, 110, 34}, "onCancel", "", [this] { onCancel(); }),
                "KAVO_cancel");
}

void SendAdminView::liftPanel() {
    const auto& panel = actionSheetView();
    if (!panel) return;
    platform::ui::View::beginAnimations(PresentAnimationName);
    auto frame = panel->frame();
    // Keeps the frame's size and moves its origin to x 0 and y 200 where Util::isPad holds, else y
    // 50.
    frame.origin = {0, Util::isPad() ? 200.0 : 50.0};
    panel->setFrame(frame);
    platform::ui::View::commitAnimations();
}

void SendAdminView::viewWillAppear(bool animated) {
    CustomUIActionSheetViewController::viewWillAppear(animated);
    txtContent_->becomeFirstResponder();
    liftPanel();
}

void SendAdminView::didBeginEditing(platform::ui::TextField& /*field*/) {
    liftPanel();
}

void SendAdminView::doSendMail() {
    // The sheet slides out first, so it also closes when the text is empty and nothing is sent.
    slideOut();
    const std::string line = txtContent_ ? txtContent_->text() : std::string();
    if (line.empty()) return;
    GlobalService::getInstance().chatToWithIDDB(kAdministratorId, line);
    UIController::showNotice(Resources::getInstance().textWithKey("KAVO_thankComment"));
    txtContent_->setText("");
    sendType_ = -1;
}

void SendAdminView::onCancel() {
    if (txtContent_) txtContent_->setText("");
    slideOut();
}

void SendAdminView::clearText() {
    txtContent_->setText("");
    txtContent_->becomeFirstResponder();
}

} // namespace kavo
