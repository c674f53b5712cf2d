/*
 * Gathers static helpers for tablet scaling of phone layouts, text for numbers and dates,
 * connectivity probes, device facts, spinners with time bounds, and pixel-level turning of images.
 * Geometry calls scale by fixed factors only when the screen is a tablet. A probe that fails, or
 * has no address, posts a connection-failure notice to the main thread. Spinners added by
 * showLoadingOnView are removed by hideLoadingOnView. boundLoadingOnView keeps a timer per view in
 * a main-thread map, so a later show, hide or bound on that view cancels the pending one, and
 * endBoundedWaits ends every wait still showing a spinner.
 */
#include "app/Util.h"

#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberFormat.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextFormat.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/Device.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SystemSound.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Screen.h"
#include "table/registry/GameRecords.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace kavo {

namespace ui = platform::ui;

namespace {

// Patterns for formatDate and parseDate. kDayMonthYear is also the shape that getDateFromString
// builds and that setNotificationToUser extends with a time.
constexpr std::string_view kFullDateTime = "HH:mm:ss dd/MM/yyyy";
constexpr std::string_view kDayMonthYear = "dd/MM/yyyy";

// The phone coordinate times the tablet factor, worked out in double precision and
// kept as a 32-bit float, as the layouts were measured.
double scaled(double value, float factor) {
    // Each step rounds through float: the value becomes a float and is multiplied by the float
    // factor in double, then the product is rounded to float before widening. So 10 times 2.13f
    // gives a float a hair above 21.3 rather than 21.3.
    return double(float(double(float(value)) * double(factor)));
}

// Machines too slow for the heavier animations.
constexpr std::array<std::string_view, 7> kSlowMachines{"iPod1,1",   "iPod2,1",   "iPod3,1",  "iPod4,1",
                                                        "iPhone1,1", "iPhone1,2", "iPhone2,1"};

} // namespace

// ---- Geometry

bool Util::isPad() {
    return ui::Screen::isTablet();
}
float Util::iPad() {
    // The factors are 2 for iPad(), 2.13 horizontally for iPadX and 2.4 vertically for iPadY. Each
    // is 1 on a phone, so callers may multiply without checking the device.
    return isPad() ? 2.0f : 1.0f;
}
float Util::iPadX() {
    return isPad() ? 2.13f : 1.0f;
}
float Util::iPadY() {
    return isPad() ? 2.4f : 1.0f;
}
// Fixed heights by device kind, not measured from a shown keyboard.
float Util::iOSKeyboardHeight() {
    return isPad() ? 352.0f : 162.0f;
}

ui::Point Util::changePointFromPoint(ui::Point point) {
    if (!isPad()) return point;
    // On a tablet x takes the horizontal factor and y the vertical one, so (100, 50) becomes about
    // (213, 120); on a phone the point comes back unchanged.
    return {scaled(point.x, iPadX()), scaled(point.y, iPadY())};
}

ui::Size Util::changeSizeFromSize(ui::Size size) {
    if (!isPad()) return size;
    return {scaled(size.width, iPadX()), scaled(size.height, iPadY())};
}

ui::Rect Util::changeRectFromRect(ui::Rect rect) {
    if (!isPad()) return rect;
    // Origin and size are scaled separately with the same two factors, so the far edge moves as
    // the corner does.
    return {changePointFromPoint(rect.origin), changeSizeFromSize(rect.size)};
}

// Free shorthand for Util::changeRectFromRect; it overloads the anonymous double helper by taking
// a rect.
ui::Rect scaled(ui::Rect phoneRect) {
    return Util::changeRectFromRect(phoneRect);
}

double Util::convertiPhoneWidthToIpad(double width) {
    // Plain doubling on every device; unlike the 2.13 and 2.4 factors, the tablet check is left to
    // the callers convertRectFromrect and convertSizeFromSize.
    return width * 2;
}
double Util::convertiPhoneHeightToIpad(double height) {
    return height * 2;
}

ui::Rect Util::convertRectFromrect(ui::Rect rect) {
    if (!isPad()) return rect;
    // Every side is doubled on a tablet, so (10, 20, 30, 40) becomes (20, 40, 60, 80).
    return {convertiPhoneWidthToIpad(rect.x()), convertiPhoneHeightToIpad(rect.y()),
            convertiPhoneWidthToIpad(rect.width()), convertiPhoneHeightToIpad(rect.height())};
}

ui::Size Util::convertSizeFromSize(ui::Size size) {
    if (!isPad()) return size;
    return {convertiPhoneWidthToIpad(size.width), convertiPhoneHeightToIpad(size.height)};
}

bool Util::hasRetinaDisplay() {
    // Exact comparison: only a scale of exactly 2.0 counts, so a scale of 3 returns false.
    return ui::Screen::scale() == 2.0;
}

// ---- Texts of numbers, times and dates

std::string Util::formatNumber(int64_t number) {
    // The grouping separator is "." when the current language is "vi" and "," otherwise.
    return platform::formatGroupedInteger(number, Resources::getInstance().currentLanguage() == "vi" ? "." : ",");
}

std::string Util::formatSignedNumber(int64_t number) {
    // Only positive numbers get a "+"; zero and negatives come through as formatNumber gives them.
    return number > 0 ? "+" + formatNumber(number) : formatNumber(number);
}

std::string Util::convertIntToQuotaTime(int seconds) {
    // Minutes are not capped at 59: 125 gives "02:05" and 3725 gives "62:05".
    return platform::formatText("%02d:%02d", {seconds / 60, seconds % 60});
}

std::string Util::getDateWithLong(int64_t milliseconds) {
    return platform::formatDate(getDateWithLongNumber(milliseconds), kFullDateTime);
}

double Util::getDateWithLongNumber(int64_t milliseconds) {
    // The integer division happens before the conversion, so the part of a second is dropped: 1999
    // gives 1.0.
    return double(milliseconds / 1000);
}

std::string Util::getCurrentTimeWithFullDateTime() {
    return platform::formatDate(platform::currentDate(), kFullDateTime);
}

std::string Util::getCurrentTimeWithHourAndMinute() {
    return platform::formatShortTime(platform::currentDate());
}

std::string Util::getDayMonth() {
    return platform::formatShortTime(platform::currentDate());
}

std::string Util::getDateStringWithFormat(std::string_view pattern) {
    return platform::formatDate(platform::currentDate(), pattern);
}

std::string Util::getDateString(double date) {
    return platform::formatDate(date, kDayMonthYear);
}

std::string Util::getDateStringWithDay(int day, int month, int year) {
    std::optional<double> date = getDateFromString(day, month, year);
    // Empty when getDateFromString finds no date; otherwise the parsed date is formatted back as
    // day, month and year.
    return date ? getDateString(*date) : std::string();
}

std::optional<double> Util::getDateFromString(int day, int month, int year) {
    // The parts are zero-padded into the kDayMonthYear shape before parsing, so day 5 and month 3
    // give "05/03/" followed by a four-digit year.
    return platform::parseDate(platform::formatText("%02d/%02d/%04d", {day, month, year}), kDayMonthYear);
}

std::string Util::compareWithCurrentDate(double date) {
    return compareWithDate(date, platform::currentDate());
}

std::string Util::compareWithDate(double date, double now) {
    platform::DateComponents ago = platform::calendarDifference(date, now);
    auto about = [](int count, std::string_view unitKey) {
        return platform::formatText("%@ %d %@", {text("KAVO_Time_About"), count, text(unitKey)});
    };
    std::string result;
    // The largest whole unit of at least one wins: 2 hours 30 minutes give the about-text with 2
    // and the hour key. Exactly one day gives the yesterday text instead, and less than a second
    // leaves the result empty.
    if (ago.years >= 1)
        result = about(ago.years, "KAVO_Time_Year");
    else if (ago.months >= 1)
        result = about(ago.months, "KAVO_Time_Month");
    else if (ago.days >= 1)
        result = ago.days == 1 ? text("KAVO_Time_Yesterday") : about(ago.days, "KAVO_Time_Day");
    else if (ago.hours >= 1)
        result = about(ago.hours, "KAVO_Time_Hour");
    else if (ago.minutes >= 1)
        result = about(ago.minutes, "KAVO_Time_Minute");
    else if (ago.seconds >= 1)
        result = about(ago.seconds, "KAVO_Time_Second");
    // The whole result is lowercased, the localized words included.
    return platform::toLower(result);
}

std::string Util::formatStatusOnlineWithRoomId(int roomId, int boardId, int gameType) {
    const GameRecord* game = gameRecord(gameType);
    // Empty for a game type with no record, or for one whose record is not named in the status.
    if (!game || !game->namedInStatus) return {};
    return platform::formatText("%@ %d, %@ %d, %@",
                                {text("KAVO_WhatRoom"), roomId, text("KAVO_WhatBoard"), boardId, text(game->titleKey)});
}

// ---- Device and network

std::string Util::getNetworkType() {
    return platform::Device::networkType();
}

bool Util::connectedToInternet() {
    // The address comes from the "LinkServer" configuration entry; an empty entry fails without
    // any request.
    return connectedToInternetAt(Resources::getInstance().configString("LinkServer"));
}

namespace {

std::optional<platform::HttpRequest> probeRequest(const std::string& url, double timeout) {
    // With no address no request is made, and both callers treat the missing request as a failed
    // probe.
    if (url.empty()) {
        platform::log("connectedToInternet: no server-list address configured");
        return std::nullopt;
    }
    platform::HttpRequest request = platform::HttpRequest::get(url);
    // Both timeouts get the same value, so connecting and the whole exchange are each bounded by
    // it.
    request.connectTimeout = timeout;
    request.totalTimeout = timeout;
    return request;
}

// Logs a failed probe and tells the player on the main thread, whichever thread asked.
bool probeAnswered(const std::string& url, const platform::HttpResponse& response) {
    // Any response that is not ok counts as unanswered, and its status and error are logged with
    // the address.
    if (response.ok()) return true;
    platform::log("connectedToInternet: " + url + " gave " + std::to_string(response.status) + " " + response.error);
    return false;
}

void tellNoConnection() {
    // Posted rather than shown directly, so the notice reaches the main thread whichever thread
    // calls.
    platform::runOnMainThread([] { UIController::showNotice(text("KAVO_connectFail")); });
}

} // namespace

bool Util::connectedToInternetAt(const std::string& url) {
    // The call blocks: the calling thread waits for the response for up to
    // kConnectivityProbeTimeout. On failure, including an empty address, the notice is posted
    // before false is returned.
    const auto request = probeRequest(url, kConnectivityProbeTimeout);
    if (request && probeAnswered(url, platform::HttpClient::perform(*request))) return true;
    tellNoConnection();
    return false;
}

void Util::connectedToInternetAsyncAt(const std::string& url, double timeout, std::function<void(bool)> completion) {
    auto request = probeRequest(url, timeout);
    // With no address, the notice and then the completion with false are both posted, so the
    // completion never runs inside this call.
    if (!request) {
        tellNoConnection();
        platform::runOnMainThread([completion = std::move(completion)] {
            if (completion) completion(false);
        });
        return;
    }
    platform::HttpClient::performAsync(
        std::move(*request), [url, completion = std::move(completion)](const platform::HttpResponse& response) {
            // Already on the main thread: the notice is posted behind this completion.
            const bool connected = probeAnswered(url, response);
            // On failure the notice is posted, and the completion still runs with false inside
            // this same callback.
            if (!connected) tellNoConnection();
            if (completion) completion(connected);
        });
}

void Util::callRung() {
    // Vibrates only when the rung switch is on; no sound is played here.
    if (UIController::rung()) platform::SystemSound::play(platform::SystemSound::kVibrate);
}

std::string Util::getDeviceType() {
    // Read fresh from the device and logged on each call.
    std::string machine = platform::Device::machine();
    platform::log("device " + machine);
    return machine;
}

std::string Util::getDeviceName() {
    return platform::Device::model();
}

bool Util::isDeviceWithHighPerformanceCPU() {
    std::string machine = platform::Device::machine();
    // True for any machine not in the list, unknown and empty names included.
    return std::find(kSlowMachines.begin(), kSlowMachines.end(), machine) == kSlowMachines.end();
}

double Util::getBatteryLevel() {
    return platform::Device::batteryLevel();
}

int64_t Util::get_free_memory() {
    int64_t bytes = platform::Device::freeMemory();
    // Zero or a negative count from the device is taken as a failure and gives 0.
    if (bytes <= 0) {
        platform::log("Failed to fetch vm statistics");
        return 0;
    }
    // Shown in whole megabytes by a shift of 20, so 3,145,728 bytes log as 3.
    platform::log(platform::formatText("----- Memory Free: %dMb -----", {bytes >> 20}));
    return bytes;
}

void Util::setNotificationToUser() {
    double now = platform::currentDate();
    std::string today = platform::formatDate(now, kDayMonthYear);
    // Today's date joined with a fixed time of day; if that text doesn't parse, the notification
    // fires now instead.
    std::optional<double> noon = platform::parseDate(today + " 12:07:00", "dd/MM/yyyy HH:mm:ss");
    platform::LocalNotification notification;
    notification.fireDate = noon.value_or(now);
    // A new notification with a weekday repeat is scheduled on each call.
    notification.repeatInterval = platform::RepeatInterval::Weekday;
    notification.body = "Kavo Online goi loi chao den ban! Ban co khoe ko?";
    notification.action = "Open";
    notification.soundName = "default";
    notification.badgeNumber = 1;
    notification.userInfo = {{"someKey", "someValue"}};
    platform::LocalNotifications::schedule(notification);
}

std::optional<std::string> Util::parseJsonWithDict(const platform::Value& dictionary) {
    // Only dictionaries and arrays become JSON; any other value gives no result.
    if (!dictionary.isDictionary() && !dictionary.isArray()) return std::nullopt;
    return platform::toJson(dictionary, true);
}

bool Util::isVN() {
    return Resources::getInstance().currentLanguage() == "vi";
}

// ---- Views and pictures

ui::ImagePtr Util::getImageWithName(const std::string& name) {
    return ui::Image::named(name);
}

namespace {

// The bound of each view's wait that has one (main thread only): its timer and what puts
// back the screen when the wait ends unanswered.
struct BoundedWait {
    // The pending hide; cancelHideTimer invalidates it when another show, hide or bound starts on
    // the same view.
    std::shared_ptr<platform::Timer> timer;
    // Run by endBoundedWaits when it ends the wait early; the timer's closure keeps its own copy
    // for the timeout path.
    std::function<void()> onUnanswered;
};
using ViewKey = std::weak_ptr<ui::View>;
// Keyed by weak pointers with owner_less, so an entry doesn't keep its view alive and keeps its
// place in the order after the view dies. Dead entries stay until cancelHideTimer prunes them.
std::map<ViewKey, BoundedWait, std::owner_less<ViewKey>>& boundedWaits() {
    static std::map<ViewKey, BoundedWait, std::owner_less<ViewKey>> waits;
    return waits;
}

// The waits still running, on views still alive (an ended one is dropped at the next wait's
// start); main thread only, as the checks between tests are.
[[maybe_unused]] const bool kBoundedWaitsWatched = platform::WatchedStates::watch("the bounded waits", [] {
    size_t running = 0;
    for (const auto& [view, wait] : boundedWaits())
        running += !view.expired() && wait.timer->isValid();
    return std::to_string(running);
});

// Stops the view's pending hide, so it cannot take away a spinner shown after it was set.
void cancelHideTimer(const ui::ViewPtr& view) {
    auto& waits = boundedWaits();
    // Entries whose view died, or whose timer fired or was invalidated, are pruned first so the
    // map does not grow.
    std::erase_if(waits, [](const auto& entry) { return entry.first.expired() || !entry.second.timer->isValid(); });
    auto found = waits.find(ViewKey(view));
    if (found == waits.end()) return;
    // Invalidated before the erase, so the timer's closure cannot run later.
    found->second.timer->invalidate();
    waits.erase(found);
}

// True when any direct subview is an ActivityIndicatorView; spinners nested deeper are not seen.
bool hasSpinner(const ui::View& view) {
    const auto& subviews = view.subviews();
    return std::any_of(subviews.begin(), subviews.end(), [](const ui::ViewPtr& subview) {
        return std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview) != nullptr;
    });
}

} // namespace

void Util::showLoadingOnView(const ui::ViewPtr& view) {
    if (!view) return;
    // Any pending hide is cancelled first, so an earlier bound cannot remove this spinner when its
    // time runs out.
    cancelHideTimer(view);
    auto spinner = ui::ActivityIndicatorView::make(ui::Rect(0, 0, 40, 40));
    // On a dark rounded backdrop, so it reads clearly over a list's text.
    spinner->setBackgroundColor(ui::Color::white(0, 0.6));
    spinner->layer().setCornerRadius(8);
    // Centred in the view's bounds. Each call adds another spinner, and hideLoadingOnView removes
    // them all.
    spinner->setCenter({view->bounds().width() / 2, view->bounds().height() / 2});
    view->addSubview(spinner);
    // Touches stay blocked until hideLoadingOnView turns them back on.
    view->setUserInteractionEnabled(false);
    view->bringSubviewToFront(spinner.get());
    spinner->startAnimating();
}

void Util::hideLoadingOnView(const ui::ViewPtr& view) {
    if (!view) return;
    // Cancelled here too, so a timer left by an earlier bound cannot later remove a spinner shown
    // after this hide.
    cancelHideTimer(view);
    // A copy: removing changes the list being walked.
    std::vector<ui::ViewPtr> subviews = view->subviews();
    for (const ui::ViewPtr& subview : subviews) {
        if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview)) {
            spinner->stopAnimating();
            spinner->removeFromSuperview();
        }
    }
    // Interaction comes back even when no spinner was found.
    view->setUserInteractionEnabled(true);
}

void Util::boundLoadingOnView(const ui::ViewPtr& view, double seconds, std::function<void()> onTimeout) {
    if (!view) return;
    cancelHideTimer(view);
    // A weak pointer, so the timer doesn't keep a closed view alive; a dead view makes the timer
    // do nothing.
    ViewKey weak(view);
    // onTimeout is captured by copy here, before the move below stores it in the map, so the
    // closure keeps a usable copy.
    auto timer = platform::performAfterDelay(seconds, [weak, onTimeout] {
        auto target = weak.lock();
        if (!target) return;
        // Checked before hiding: with no spinner the wait was already answered, so the view is
        // only tidied and no notice is shown.
        const bool spinning = hasSpinner(*target);
        hideLoadingOnView(target);
        if (!spinning) return;
        platform::log(
            "a wait on " +
            (target->accessibilityIdentifier().empty() ? std::string("a view") : target->accessibilityIdentifier()) +
            " ran out");
        // The caller's callback runs before the connection-failure notice.
        if (onTimeout) onTimeout();
        // The server never answered: the player is told, not left waiting.
        UIController::showNotice(Resources::getInstance().textWithKey("KAVO_connectFail"));
    });
    // Replaces any entry for the view; cancelHideTimer above already invalidated the old timer.
    boundedWaits()[weak] = BoundedWait{std::move(timer), std::move(onTimeout)};
}

void Util::endBoundedWaits() {
    // Gathered first: ending a wait changes the list.
    std::vector<std::pair<ui::ViewPtr, std::function<void()>>> ending;
    for (const auto& [key, wait] : boundedWaits()) {
        auto view = key.lock();
        // Only waits whose timer is still pending and whose view still shows a spinner are ended.
        if (view && wait.timer->isValid() && hasSpinner(*view)) ending.emplace_back(std::move(view), wait.onUnanswered);
    }
    for (const auto& [view, putBack] : ending) {
        // Hiding cancels the wait's timer, so its timeout notice never appears. The stored putBack
        // then runs, and no notice is shown.
        hideLoadingOnView(view);
        if (putBack) putBack();
    }
}

void Util::hideLoadingOnViewAfterDelay(const ui::ViewPtr& view, double seconds) {
    // The same bound with no callback: if a spinner is still showing when the time runs out, the
    // connection-failure notice still appears.
    boundLoadingOnView(view, seconds);
}

ui::ImagePtr Util::imageWithImage(const ui::ImagePtr& image, ui::Size size) {
    // A null image gives null.
    return image ? image->scaled(size) : nullptr;
}

ui::ImagePtr Util::flipImage(const ui::ImagePtr& image, ImageOrientation orientation) {
    if (!image) return nullptr;
    // The source is read as four bytes per pixel, row after row, each row w pixels wide.
    const int w = image->width(), h = image->height();
    const bool turned = orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
                        orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
    // The four turned orientations swap width and height, so a 3 by 2 image turned Left comes out
    // 2 by 3.
    const int outW = turned ? h : w, outH = turned ? w : h;
    const uint8_t* in = image->bytes();
    std::vector<uint8_t> out(size_t(outW) * size_t(outH) * 4);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            // The source pixel shown at (x, y) for each orientation.
            int sx = x, sy = y;
            switch (orientation) {
            case ImageOrientation::Up:
                break;
            case ImageOrientation::Down:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case ImageOrientation::UpMirrored:
                sx = w - 1 - x;
                break;
            case ImageOrientation::DownMirrored:
                sy = h - 1 - y;
                break;
            case ImageOrientation::Left:
                // Left: output (0, 0) reads source (w - 1, 0), the top-right pixel.
                sx = w - 1 - y, sy = x;
                break;
            case ImageOrientation::Right:
                // Right: output (0, 0) reads source (0, h - 1), the bottom-left pixel.
                sx = y, sy = h - 1 - x;
                break;
            case ImageOrientation::LeftMirrored:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case ImageOrientation::RightMirrored:
                sx = y, sy = x;
                break;
            }
            // Copies one four-byte pixel from row sy of the w-wide source into row y of the
            // outW-wide output.
            std::copy_n(in + (size_t(sy) * w + sx) * 4, 4, out.data() + (size_t(y) * outW + x) * 4);
        }
    return ui::Image::fromPixels(outW, outH, std::move(out));
}

ui::ImagePtr Util::maskImage(const ui::ImagePtr& image, const ui::ImagePtr& mask) {
    if (!image) return nullptr;
    // With no mask the same image pointer comes back, not a copy.
    return mask ? image->masked(mask) : image;
}

void Util::outerGrowView(ui::View& view, double width) {
    ui::Layer& layer = view.layer();
    layer.setShadowColor(ui::Color::white());
    // A white shadow with full opacity, offset up and left by width, draws a glow along two sides;
    // clipping is turned off so the shadow outside the bounds shows.
    layer.setShadowOffset({-width, -width});
    layer.setShadowOpacity(1);
    layer.setShadowRadius(2);
    view.setClipsToBounds(false);
}

void Util::unOuterGrowView(ui::View& view) {
    ui::Layer& layer = view.layer();
    layer.setShadowColor(ui::Color::clear());
    layer.setShadowOffset({0, 0});
    // Opacity stays at 1; the clear colour, zero radius and zero offset are what hide the glow.
    layer.setShadowOpacity(1);
    layer.setShadowRadius(0);
    view.setClipsToBounds(false);
}

} // namespace kavo
