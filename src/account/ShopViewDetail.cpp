/*
 * Shows the shop's detail panel for the selected entry over the shop view, and lets the user buy
 * it, gift it to a friend or add it to or remove it from the cart. ShowupScreen stores a weak
 * reference to the shop, loads the friend list and builds the dimming button, the avatar card and
 * the panel. Buying and gifting both go through one alert: checkMoneyAndConfirm or presentFriend
 * set isGift_, itemType_ and selectedIndex_, and sendAnswer reads them when the alert's answer
 * button is tapped. doHideThisView takes down every view that was added.
 */
#include "account/ShopViewDetail.h"

#include "account/ShopView.h"
#include "account/ShopWidgets.h"
#include "account/WaitingGifts.h"
#include "app/KavoOnlineAppDelegate.h"
#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "platform/foundation/TextFormat.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"
#include "portal/GlobalService.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace kavo {

namespace ui = platform::ui;

namespace {

// One price shared by every detail panel in the process, read and written through itemPrice and
// setItemPrice; it is atomic so any thread may touch it.
std::atomic<int32_t>& sharedPrice() {
    static std::atomic<int32_t> price{0};
    return price;
}

// Registers the shared price under a label so its current value can be read back as text.
[[maybe_unused]] const bool kPriceWatched =
    platform::WatchedStates::watch("the shop detail's price", [] { return std::to_string(sharedPrice().load()); });

// A phone frame, doubled on a tablet.
ui::Rect twice(ui::Rect phone) {
    // Each coordinate is scaled, so a phone frame of {106, 7, 33, 26} becomes {212, 14, 66, 52} on
    // a tablet.
    const double s = Util::isPad() ? 2 : 1;
    return {phone.x() * s, phone.y() * s, phone.width() * s, phone.height() * s};
}

// The panel's elements: x on the right of the tile, x on the left, then y, w, h.
struct Element {
    double rightX, leftX, y, width, height;
    // Takes leftX or rightX as the x, then scales the whole frame with twice, so the panel can be
    // mirrored without a second table.
    ui::Rect at(bool left) const { return twice({left ? leftX : rightX, y, width, height}); }
};
constexpr Element kTitlePlate{20, 3, 73, 83, 16};
constexpr Element kTitle{22, 3, 73, 76, 16};
constexpr Element kPicture{32, 12, 7, 58, 63};
constexpr Element kPricePlate{20, 7, 90, 119, 65};
constexpr Element kPrice{22, 10, 92, 116, 61};
constexpr Element kGive{106, 93, 7, 33, 26};
constexpr Element kUpper{106, 93, 35, 33, 26};
constexpr Element kLower{106, 93, 63, 33, 23};

// Only this alert button index leads to sendAnswer; any other index, the cancel button among them,
// does nothing.
constexpr int kAnswerButton = 1;

} // namespace

ShopViewDetail::ShopViewDetail() {
    setAccessibilityIdentifier("ShopViewDetail");
}

ShopViewDetail::~ShopViewDetail() {
    // Detaches the alert so it cannot call back into a destroyed panel.
    if (alert_) alert_->setDelegate(nullptr);
}

int32_t ShopViewDetail::itemPrice() {
    return sharedPrice().load();
}

void ShopViewDetail::setItemPrice(int32_t price) {
    sharedPrice().store(price);
}

void ShopViewDetail::ShowupScreen(ShopView& shop) {
    // The shop is kept as a weak reference, so every later step locks it and stops if the shop is
    // gone.
    shop_ = std::static_pointer_cast<ShopView>(shop.shared_from_this());
    KavoOnlineAppDelegate::getInstance().setBackButtonHidden(true);
    arrayFriendList_ = Resources::getInstance().listMyFriends();
    Resources::getInstance().loadLanguage();
    setUIScreen();
}

// Adds the dimming button first, then the avatar card, then the panel itself, so each one is
// stacked above the one before it and a tap outside the panel reaches the dimming button.
void ShopViewDetail::setUIScreen() {
    auto shop = shop_.lock();
    if (!shop) return;
    auto& shopView = *shop->view();
    // Reset so that doPresent can build the friend list again for this showing.
    isAddScrollViewFriendList_ = false;
    btnBg_ = shopui::dimmingButton(shopView.bounds(), "hideThisView", [this] { hideThisView(); });
    shopView.addSubview(btnBg_);
    addVirtualView();
    layOut(shop->isOver());
    shopView.addSubview(std::static_pointer_cast<ShopViewDetail>(shared_from_this()));
}

// Builds a card from virtualRect_, the avatar image and the username, and puts it on the shop
// view, not on the panel, so doHideThisView has to remove it separately.
void ShopViewDetail::addVirtualView() {
    const bool pad = Util::isPad();
    sView_ = ui::View::make(virtualRect_);
    sView_->addSubview(shopui::image(sView_->bounds(), "i_img_borderItem.png"));
    auto picture = ui::ImageView::make({10, 8, pad ? 100.0 : 50.0, pad ? 100.0 : 50.0});
    picture->setContentMode(ui::ContentMode::Center);
    picture->setImage(imgViewAvatar_);
    sView_->addSubview(picture);
    sView_->addSubview(shopui::label({7, pad ? 135.0 : 66.0, pad ? 114.0 : 57.0, pad ? 26.0 : 13.0}, strUsername_,
                                     pad ? 14 : 10, ui::Color::black(), ui::TextAlignment::Center));
    if (auto shop = shop_.lock()) shop->view()->addSubview(sView_);
}

// When left is true, every element takes its leftX and the background image is mirrored. On a
// phone the title plate sits at x 3 instead of 20.
void ShopViewDetail::layOut(bool left) {
    const bool pad = Util::isPad();
    auto background = ui::ImageView::make(bounds());
    auto picture = Util::getImageWithName("i_img_ShopViewDetail_background.png");
    background->setImage(left ? Util::flipImage(picture, ImageOrientation::UpMirrored) : picture);
    addSubview(background);
    addSubview(shopui::image(kTitlePlate.at(left), "i_img_ShopViewDetail_backgroundTitle.png"));
    auto title =
        shopui::label(kTitle.at(left), strUsername_, pad ? 14 : 10, ui::Color::black(), ui::TextAlignment::Center);
    title->setAccessibilityIdentifier("lblTitle");
    addSubview(title);
    addSubview(shopui::image(kPicture.at(left), "i_img_border_itemImage.png"));
    auto image = ui::ImageView::make(kPicture.at(left));
    image->setContentMode(ui::ContentMode::Center);
    image->setImage(imgViewAvatar_);
    addSubview(image);
    addSubview(shopui::image(kPricePlate.at(left), "i_img_ShopwViewDetail_backgroundDescription.png"));
    auto price = ui::TextView::make(kPrice.at(left));
    price->setAccessibilityIdentifier("txvItemDescription");
    price->setEditable(false);
    price->setBackgroundColor(ui::Color::clear());
    price->setTextColor(ui::Color::black());
    price->setFont(ui::Font::system(pad ? 18 : 12));
    // The text comes from the itemPrice_ member, not from the shared price.
    price->setText(Util::formatNumber(itemPrice_) + " ZEL");
    addSubview(price);
    addSubview(shopui::button(kGive.at(left), "doPresent", "i_btn_present.png", "", [this] { doPresent(); }));
    // During checkout the buy button moves to the upper slot and discard takes the lower one.
    // Otherwise buy is lower and add-to-cart is upper: on a phone, on the right, buy sits at {106,
    // 63, 33, 23}.
    const ui::Rect buy = isCheckOut_ ? kUpper.at(left) : kLower.at(left);
    const ui::Rect cart = isCheckOut_ ? kLower.at(left) : kUpper.at(left);
    addSubview(shopui::button(buy, "doCheckOut", "i_btn_checkout.png", "", [this] { doCheckOut(); }));
    if (isCheckOut_) {
        addSubview(shopui::button(cart, "doDiscard", "i_btn_ShopViewDiscard.png", "", [this] { doDiscard(); }));
    } else {
        addSubview(shopui::button(cart, "doAddToCart", "i_btn_cartInHappyHour.png", "", [this] { doAddToCart(); }));
    }
}

// ---------------------------------------------------------------- buying

void ShopViewDetail::doCheckOut() {
    auto shop = shop_.lock();
    if (!shop) return;
    // Shop kind 1 is bought as an avatar; every other kind is bought as an item.
    if (shop->shopKind() == 1) {
        doBuyAvatar();
    } else {
        doBuyItem();
    }
}

void ShopViewDetail::doBuyAvatar() {
    checkMoneyAndConfirm("KAVO_confirmBuyAvatar", "KAVO_noEnoughBuyAvatar");
}

void ShopViewDetail::doBuyItem() {
    checkMoneyAndConfirm("KAVO_confirmBuyItem", "KAVO_noEnoughBuyItem");
}

// The confirm message is filled in with the player's money, not the price. When money is less than
// the price, only a notice is shown and no alert opens.
void ShopViewDetail::checkMoneyAndConfirm(const char* confirmKey, const char* notEnoughKey) {
    auto shop = shop_.lock();
    if (!shop) return;
    const int64_t money = UIController::myInfo()->money();
    // The 32-bit price keeps its sign when it meets the 64-bit money.
    const int64_t price = int64_t(shop->selectedItem().price());
    if (money >= price) {
        isGift_ = false;
        // itemType_ is 1 for the avatar key and 2 for any other key; sendAnswer and the cart
        // methods later act on this value.
        itemType_ = std::string(confirmKey) == "KAVO_confirmBuyAvatar" ? 1 : 2;
        confirm(platform::formatText(kavo::text(confirmKey), {Util::formatNumber(money)}), kavo::text("KAVO_OK"));
        return;
    }
    UIController::showNotice(platform::formatText(kavo::text(notEnoughKey), {Util::formatNumber(money)}));
}

void ShopViewDetail::confirm(const std::string& message, const std::string& otherTitle) {
    // A replaced alert loses its delegate, so only the newest alert's answer can reach
    // clickedButtonAtIndex.
    if (alert_) alert_->setDelegate(nullptr);
    alert_ = ui::AlertView::make("", message, this, kavo::text("KAVO_cancel"), {otherTitle});
    alert_->show();
}

void ShopViewDetail::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == kAnswerButton) sendAnswer();
}

// Sends a request for the selected entry, chosen by itemType_ and isGift_. A gift needs
// selectedIndex_ to point at a non-null friend, or nothing is sent. If itemType_ is neither 1 nor
// 2, nothing is sent either.
void ShopViewDetail::sendAnswer() {
    auto shop = shop_.lock();
    if (!shop) return;
    const ShopEntry& entry = shop->selectedItem();
    auto& service = GlobalService::getInstance();
    std::shared_ptr<Player> chosen;
    if (isGift_) {
        if (selectedIndex_ < 0 || size_t(selectedIndex_) >= arrayFriendList_.size()) return;
        chosen = arrayFriendList_[size_t(selectedIndex_)];
        if (!chosen) return;
    }
    if (itemType_ == 2) {
        if (!isGift_) {
            service.requestBuyItem(entry.id());
            return;
        }
        // The pending gift is recorded with the price and the friend's name before the request
        // goes out.
        WaitingGifts::add(entry.price(), chosen->name());
        service.buyItemForFriend(chosen->IDDB(), chosen->name(), entry.id());
    } else if (itemType_ == 1) {
        if (!isGift_) {
            service.buyAvatarWithId(entry.id());
            return;
        }
        const int32_t id = entry.id();
        // The gift request takes a 16-bit id, so an id outside -32768 to 32767, for example 40000,
        // is logged and dropped instead of being truncated.
        if (id < std::numeric_limits<int16_t>::min() || id > std::numeric_limits<int16_t>::max()) {
            platform::log("gift: avatar " + std::to_string(id) + " does not fit the request; nothing sent");
            return;
        }
        WaitingGifts::add(entry.price(), chosen->name());
        service.buyAvatarForFriendID(chosen->IDDB(), chosen->name(), int16_t(id));
    }
}

// ---------------------------------------------------------------- giving

void ShopViewDetail::doPresent() {
    // A second tap while the friend list is showing does nothing; the flag is cleared by
    // setUIScreen and doHideThisView.
    if (isAddScrollViewFriendList_) return;
    addScrollView();
    isAddScrollViewFriendList_ = true;
}

// Builds one row per friend, pitch points apart: 40 on a phone, 80 on a tablet. A null entry is
// skipped but keeps its slot, so rows keep their list index. The content height counts every
// entry: on a phone, 5 friends give 200.
void ShopViewDetail::addScrollView() {
    auto shop = shop_.lock();
    if (!shop) return;
    const bool pad = Util::isPad();
    wView_ = ui::View::make(twice({0, 0, 92, 160}));
    wView_->setAccessibilityIdentifier("wView");
    wView_->addSubview(shopui::image(twice({0, 0, 92, 170}), "i_nenListFriend.png"));
    wView_->addSubview(shopui::image(twice({14, 7, 64, 12}), "i_taptrai-text.png"));
    myScrollView_ = ui::ScrollView::make(twice({0, 25, 92, 143}));
    myScrollView_->setAccessibilityIdentifier("myScrollView");
    const double pitch = pad ? 80 : 40;
    for (size_t i = 0; i < arrayFriendList_.size(); ++i) {
        const auto& player = arrayFriendList_[i];
        if (!player) continue;
        auto row = ui::View::make({0, pitch * double(i), pad ? 184.0 : 92.0, pad ? 64.0 : 32.0});
        row->addSubview(shopui::image(twice({0, 2, 20, 30}), "i_nen-avatar.png"));
        auto avatar = ui::ImageView::make(twice({0, 2, 20, 30}));
        avatar->setImage(Util::imageWithImage(Resources::getInstance().getImageFromAvatarID(player->avatar()),
                                              twice({0, 0, 20, 30}).size));
        row->addSubview(avatar);
        row->addSubview(shopui::image(twice({22, 9, 70, 15}), "i_ten-user.png"));
        row->addSubview(shopui::label(twice({26, 9, 62, 15}), player->name(), pad ? 14 : 10, ui::Color::white(),
                                      ui::TextAlignment::Center));
        auto button = ui::Button::make(row->bounds());
        button->setAccessibilityIdentifier("presentFriend" + std::to_string(i));
        button->setTag(int(i));
        button->setShowsTouchWhenHighlighted(true);
        // The closure captures the list index, which presentFriend checks again before using it.
        button->onTouchUpInside([this, index = int(i)] { presentFriend(index); });
        row->addSubview(button);
        myScrollView_->addSubview(row);
    }
    myScrollView_->setContentSize({myScrollView_->bounds().width(), pitch * double(arrayFriendList_.size())});
    wView_->addSubview(myScrollView_);
    shop->view()->addSubview(wView_);
}

void ShopViewDetail::presentFriend(int index) {
    // The index is checked again because the list could have changed since the row was built.
    if (index < 0 || size_t(index) >= arrayFriendList_.size() || !arrayFriendList_[size_t(index)]) return;
    selectedIndex_ = index;
    isGift_ = true;
    confirm(
        platform::formatText(kavo::text("KAVO_BuyGiftForFriendQuestion"), {arrayFriendList_[size_t(index)]->name()}),
        kavo::text("KAVO_Tang"));
}

// ---------------------------------------------------------------- cart

void ShopViewDetail::doAddToCart() {
    auto shop = shop_.lock();
    if (!shop) return;
    // Avatars cannot go into the cart; the user only sees an under-construction notice.
    if (itemType_ == 1) {
        doShowAlertViewMessage(kavo::text("KAVO_WarningUnderConstruction"));
        return;
    }
    // The entry is appended even if it is already in the cart, so the same entry can appear more
    // than once.
    shop->listSelectedItems().push_back(shop->selectedItem());
    doShowAlertViewMessage(kavo::text("KAVO_Cart_ConfirmItem"));
    redrawCheckout(shop);
}

// The checkout list is reloaded later on the main thread. The weak reference skips the reload if
// the shop has been destroyed by then.
void ShopViewDetail::redrawCheckout(const std::shared_ptr<ShopView>& shop) {
    std::weak_ptr<ShopView> weak = shop;
    platform::runOnMainThread([weak] {
        if (auto later = weak.lock()) later->reloadScrollViewCheckout();
    });
}

void ShopViewDetail::doDiscard() {
    auto shop = shop_.lock();
    if (!shop) return;
    auto& cart = shop->listSelectedItems();
    // Removes only the first matching entry, so a duplicate stays in the cart. If there is no
    // match, the notice and the redraw still happen.
    auto it = std::find(cart.begin(), cart.end(), shop->selectedItem());
    if (it != cart.end()) cart.erase(it);
    doShowAlertViewMessage(kavo::text(itemType_ == 1 ? "KAVO_Cart_DeleteAvatar" : "KAVO_Cart_DeleteItem"));
    redrawCheckout(shop);
    doHideThisView();
}

void ShopViewDetail::doShowAlertViewMessage(const std::string& message) {
    UIController::postNotice(message);
}

// ---------------------------------------------------------------- closing

void ShopViewDetail::hideThisView() {
    // The hide is run later on the main thread through a weak reference, so a panel destroyed in
    // the meantime is skipped.
    std::weak_ptr<ShopViewDetail> weak = std::static_pointer_cast<ShopViewDetail>(shared_from_this());
    platform::runOnMainThread([weak] {
        if (auto self = weak.lock()) self->doHideThisView();
    });
}

EscapeAnswer ShopViewDetail::closeItself() {
    doHideThisView();
    return EscapeAnswer::closed;
}

void ShopViewDetail::doHideThisView() {
    // Holds a strong reference so that removing the panel from its superview cannot destroy it
    // before this method ends.
    auto keep = shared_from_this();
    isAddScrollViewFriendList_ = false;
    // Any of the three views that was never built is null and is skipped.
    for (const ui::ViewPtr& view : std::vector<ui::ViewPtr>{btnBg_, sView_, wView_})
        if (view) view->removeFromSuperview();
    removeFromSuperview();
    KavoOnlineAppDelegate::getInstance().restoreBackButton();
}

} // namespace kavo
