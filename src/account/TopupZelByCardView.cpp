/*
 * A card top-up form: two fields for a card's serial and code sit on a panel over a dimming
 * background button, and a top-up button sends both with the chosen card channel. make builds the
 * subviews and records a weak reference in a list of live forms, so topUpAccepted can clear the
 * fields of every form still alive. getInstance lazily keeps one shared form. Starting to edit
 * raises the panel when an on-screen keyboard exists, and isEdit_ records that raise so the top-up
 * button and the background tap lower it again.
 */
#include "account/TopupZelByCardView.h"

#include "account/ShopWidgets.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "portal/GlobalService.h"

#include <vector>

namespace kavo {

namespace ui = platform::ui;

namespace {

// How far the form rises for the keyboard, and how long that takes.
double raiseBy() {
    // 160 points on a tablet, 80 on a phone.
    return Util::isPad() ? 160 : 80;
}
// The same duration serves both raise and lower.
constexpr double kRaiseSeconds = 0.5;

} // namespace

// The constructor builds no subviews; make calls setUIScreen after construction.
TopupZelByCardView::TopupZelByCardView(ui::Rect frame) : ui::View(frame) {
    setAccessibilityIdentifier("TopupZelByCardView");
}

namespace {
// Every form still alive, the shop's and the top-up panels'.
std::vector<std::weak_ptr<TopupZelByCardView>>& liveForms() {
    // not watched: weak references to the forms alive, each gone with its form
    static std::vector<std::weak_ptr<TopupZelByCardView>> forms;
    return forms;
}
} // namespace

std::shared_ptr<TopupZelByCardView> TopupZelByCardView::make(ui::Rect frame) {
    auto form = std::make_shared<TopupZelByCardView>(frame);
    form->setUIScreen();
    auto& forms = liveForms();
    // Expired entries are pruned at each make, so the list grows only with forms still alive.
    std::erase_if(forms, [](const auto& weak) { return weak.expired(); });
    forms.push_back(form);
    return form;
}

void TopupZelByCardView::topUpAccepted() {
    // A card goes through once: no form keeps its serial and code on screen after that.
    for (const auto& weak : liveForms()) {
        // lock skips forms already destroyed.
        if (auto form = weak.lock()) {
            form->txfSeriesNumber_->setText("");
            form->txfPinCode_->setText("");
        }
    }
}

namespace {
std::shared_ptr<TopupZelByCardView>& sharedForm() {
    // The shared form is also made through make, so it is in the live list too.
    static std::shared_ptr<TopupZelByCardView> form;
    return form;
}

[[maybe_unused]] const bool kFormWatched = platform::WatchedStates::watch("the card top-up form", [] {
    const auto& form = sharedForm();
    return std::string(!form ? "not made" : form->superview() ? "made, shown" : "made");
});
} // namespace

const std::shared_ptr<TopupZelByCardView>& TopupZelByCardView::getInstance() {
    auto& form = sharedForm();
    // Made on the first call. The 480×320 rect goes through changeRectFromRect, as the app's other
    // fixed frames do.
    if (!form) form = make(Util::changeRectFromRect({0, 0, 480, 320}));
    return form;
}

void TopupZelByCardView::resetForTesting() {
    // Taken off screen before the reset, so the released form no longer shows.
    if (auto& form = sharedForm()) form->removeFromSuperview();
    sharedForm().reset();
}

void TopupZelByCardView::setUIScreen() {
    const bool pad = Util::isPad();
    // The background button covers the whole form, and a tap on it calls hideThisView.
    btnBG_ = shopui::dimmingButton(bounds(), "btnBG", [this] { hideThisView(); });
    addSubview(btnBG_);
    // The panel's frames are given per device directly, not through scale.
    mainView_ = ui::View::make(pad ? ui::Rect{89, 189, 810, 388} : ui::Rect{42, 79, 380, 162});
    mainView_->setAccessibilityIdentifier("mainView");
    mainView_->addSubview(shopui::image(mainView_->bounds(), "img_TopupZel_ContentBackground.png"));
    // s doubles the phone layout on a tablet. For example, {12, 20, 64, 21} becomes {24, 40, 128,
    // 42}.
    const double s = pad ? 2 : 1;
    auto scale = [s](ui::Rect r) { return ui::Rect{r.x() * s, r.y() * s, r.width() * s, r.height() * s}; };
    for (const auto& [frame, key] : {std::pair{scale({12, 20, 64, 21}), "KAVO_SeriesNumber"},
                                     std::pair{scale({12, 52, 64, 21}), "KAVO_CardCode"}}) {
        auto name = shopui::label(frame, "", shopui::fontSize(12), ui::Color::white());
        // texts_ records the key; texts_.apply fills in the text when didMoveToSuperview finds a
        // superview.
        texts_.text(name, key);
        mainView_->addSubview(name);
    }
    // The background image is added before its field with the same scaled frame, so the field
    // draws over it.
    auto field = [&](ui::Rect frame, const char* identifier, ui::ReturnKeyType returnKey) {
        mainView_->addSubview(shopui::image(scale(frame), "img_TopupZel_TextFieldBackground.png"));
        auto input = ui::TextField::make(scale(frame));
        input->setAccessibilityIdentifier(identifier);
        input->setTextColor(ui::Color::white());
        input->setFont(ui::Font::boldSystem(pad ? 28 : 14));
        input->setTextAlignment(ui::TextAlignment::Center);
        input->setReturnKeyType(returnKey);
        // The form is the delegate, so didBeginEditing and shouldReturn reach it.
        input->setDelegate(this);
        mainView_->addSubview(input);
        return input;
    };
    // Next on the serial and Done on the code, matching shouldReturn, which moves focus only from
    // the serial.
    txfSeriesNumber_ = field({84, 20, 276, 24}, "txfSeriesNumber", ui::ReturnKeyType::Next);
    txfPinCode_ = field({84, 52, 276, 24}, "txfPinCode", ui::ReturnKeyType::Done);
    btnTopup_ = shopui::button(pad ? ui::Rect{290, 267, 230, 71} : ui::Rect{136, 112, 108, 30}, "btnTopup",
                               "button_red_normal.png", "", [this] { doTopup(); });
    texts_.title(btnTopup_, "KAVO_recharge");
    btnTopup_->titleLabel()->setFont(ui::Font::boldSystem(pad ? 28 : 14));
    mainView_->addSubview(btnTopup_);
    addSubview(mainView_);
}

void TopupZelByCardView::didMoveToSuperview() {
    // This also runs on removal, with no superview; then nothing is applied.
    if (superview()) texts_.apply();
}

void TopupZelByCardView::raise() {
    // Without an on-screen keyboard the form stays put, so a click meant for one field
    // never lands in the other.
    if (isEdit_ || !ui::Keyboard::exists()) return;
    // Set before the animation, so moving focus to the other field, which calls raise again, does
    // not raise the panel twice.
    isEdit_ = true;
    auto content = mainView_;
    // The target comes from the current centre, so raise and lower must pair. For example, a phone
    // centre y of 160 goes to 80, and lower brings it back to 160.
    const ui::Point to{content->center().x, content->center().y - raiseBy()};
    ui::View::animate(kRaiseSeconds, 0, {.curve = ui::AnimationCurve::EaseOut},
                      [content, to] { content->setCenter(to); });
}

void TopupZelByCardView::lower() {
    // Unconditional: each caller checks isEdit_ first.
    isEdit_ = false;
    auto content = mainView_;
    const ui::Point to{content->center().x, content->center().y + raiseBy()};
    ui::View::animate(kRaiseSeconds, 0, {.curve = ui::AnimationCurve::EaseOut},
                      [content, to] { content->setCenter(to); });
}

void TopupZelByCardView::didBeginEditing(ui::TextField&) {
    raise();
}

// Return in the serial moves on to the code.
bool TopupZelByCardView::shouldReturn(ui::TextField& field) {
    // Return in the code field only returns true; focus stays.
    if (&field == txfSeriesNumber_.get()) txfPinCode_->becomeFirstResponder();
    return true;
}

void TopupZelByCardView::doTopup() {
    txfSeriesNumber_->resignFirstResponder();
    txfPinCode_->resignFirstResponder();
    // Lowers only if the panel was raised, since lower always moves it down.
    if (isEdit_) lower();
    const std::string serial = txfSeriesNumber_->text();
    const std::string code = txfPinCode_->text();
    // If either field is empty, the general warning shows and nothing is sent.
    if (serial.empty() || code.empty()) {
        UIController::showNotice(kavo::text("KAVO_LottoGeneralWarning"));
        return;
    }
    // Without a chosen channel there is only a log entry, and no notice reaches the player.
    if (!channel_) {
        platform::log("card top-up: no card channel chosen; nothing sent");
        return;
    }
    // The fields are not cleared here; topUpAccepted clears them on every live form.
    GlobalService::getInstance().sendChargeMoney(*channel_, serial, code);
}

void TopupZelByCardView::hideThisView() {
    // While editing, a background tap only dismisses the keyboard and lowers the panel. A second
    // tap then removes the form.
    if (isEdit_) {
        txfSeriesNumber_->resignFirstResponder();
        txfPinCode_->resignFirstResponder();
        lower();
        return;
    }
    removeFromSuperview();
}

} // namespace kavo
