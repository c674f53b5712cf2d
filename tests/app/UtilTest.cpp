/*
 * Checks Util's helpers against fixed inputs with known results: geometry scaling under the phone
 * and tablet idioms, money and clock texts, date texts in a fixed UTC+7 zone, friend status lines,
 * device facts injected for testing, vibration, JSON output, and image flipping and glow. Each
 * test that changes shared state puts it back before it ends. The screen idiom is restored by
 * OnScreen, the TZ variable by the DateTexts fixture, and language, device facts and the vibration
 * record by explicit calls.
 */
#include "app/Util.h"

#include "app/Resources.h"
#include "app/UIController.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Json.h"
#include "platform/services/Device.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Screen.h"
#include "tests/app/AppTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace kavo {
namespace {

namespace ui = platform::ui;

// Runs the test on the given screen, then puts the phone back.
class OnScreen {
public:
    explicit OnScreen(ui::Idiom idiom) { ui::Screen::setIdiom(idiom); }
    // Always restores Phone, not whatever idiom was set before, because Phone is the default that
    // the shell tests reset to.
    ~OnScreen() { ui::Screen::setIdiom(ui::Idiom::Phone); }
};

TEST(Geometry, APhoneRectangleGrowsByTheTabletFactors) {
    OnScreen tablet(ui::Idiom::Tablet);
    // Each tablet factor can be read from the results: width 480 becomes 1022.4 (×2.13) and height
    // 30 becomes 72 (×2.4). The point (100,100) becomes (213,240) by the same two factors.
    ui::Rect r = Util::changeRectFromRect({0, 0, 480, 30});
    EXPECT_FLOAT_EQ(float(r.x()), 0);
    EXPECT_FLOAT_EQ(float(r.width()), 1022.4f);
    EXPECT_FLOAT_EQ(float(r.height()), 72);
    ui::Point p = Util::changePointFromPoint({100, 100});
    EXPECT_FLOAT_EQ(float(p.x), 213);
    EXPECT_FLOAT_EQ(float(p.y), 240);
    EXPECT_EQ(Util::iPad(), 2.0f);
    EXPECT_EQ(Util::iOSKeyboardHeight(), 352.0f);
    // On a tablet this conversion simply doubles every component, so {1,2,3,4} becomes {2,4,6,8}.
    EXPECT_EQ(Util::convertRectFromrect({1, 2, 3, 4}), ui::Rect(2, 4, 6, 8));
}

TEST(Geometry, APhoneKeepsItsCoordinatesButWidthConversionStillDoubles) {
    OnScreen phone(ui::Idiom::Phone);
    EXPECT_EQ(Util::changeRectFromRect({0, 0, 480, 30}), ui::Rect(0, 0, 480, 30));
    EXPECT_EQ(Util::convertRectFromrect({1, 2, 3, 4}), ui::Rect(1, 2, 3, 4));
    // These two conversions double even on a phone: 35 becomes 70 and 20 becomes 40.
    EXPECT_EQ(Util::convertiPhoneWidthToIpad(35), 70);
    EXPECT_EQ(Util::convertiPhoneHeightToIpad(20), 40);
    EXPECT_EQ(Util::iPadX(), 1.0f);
    EXPECT_EQ(Util::iOSKeyboardHeight(), 162.0f);
}

// Money reads as the player's language writes it: digits grouped by threes with "." in
// Vietnamese and "," in English; a change keeps its sign.
TEST(NumberTexts, MoneyIsGroupedAsTheInterfaceLanguageGroupsIt) {
    Resources& resources = Resources::getInstance();
    // Saved so that the language can be put back after the loop.
    const std::string before = resources.currentLanguage();
    struct Case {
        const char* language;
        std::vector<std::string> amounts; // 0, 1234567, -10000; then +70000, -1000, 0 as changes
    };
    // Both languages use the same six amounts and only the group separator differs. A signed zero
    // shows no sign at all.
    for (const Case& c : {Case{"vi", {"0", "1.234.567", "-10.000", "+70.000", "-1.000", "0"}},
                          Case{"en", {"0", "1,234,567", "-10,000", "+70,000", "-1,000", "0"}}}) {
        SCOPED_TRACE(c.language);
        resources.setCurrentLanguage(c.language);
        EXPECT_EQ((std::vector<std::string>{Util::formatNumber(0), Util::formatNumber(1234567),
                                            Util::formatNumber(-10000), Util::formatSignedNumber(70000),
                                            Util::formatSignedNumber(-1000), Util::formatSignedNumber(0)}),
                  c.amounts);
    }
    resources.setCurrentLanguage(before);
}

TEST(NumberTexts, ATableClockShowsMinutesAndSeconds) {
    EXPECT_EQ(Util::convertIntToQuotaTime(75), "01:15");
    EXPECT_EQ(Util::convertIntToQuotaTime(0), "00:00");
    // Minutes do not wrap into hours, so 3600 seconds reads "60:00".
    EXPECT_EQ(Util::convertIntToQuotaTime(3600), "60:00");
}

class DateTexts : public ::testing::Test {
protected:
    DateTexts() {
        // Tracks whether TZ was set at all, since being unset differs from being empty. The
        // destructor then either restores the old value or unsets it.
        const char* old = std::getenv("TZ");
        oldTz_ = old ? old : "";
        hadTz_ = old != nullptr;
        setenv("TZ", "ICT-7", 1); // UTC+7 all year, with no history of its own
        // tzset makes the local-time functions read the new TZ at once.
        tzset();
    }
    ~DateTexts() override {
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Dereferences the parse result, so it is only used with valid dates.
    double at(const std::string& text) { return *platform::parseDate(text, "dd/MM/yyyy HH:mm:ss"); }

    test::AppEnvironment env_;
    std::string oldTz_;
    bool hadTz_ = false;
};

TEST_F(DateTexts, AServerTimeInMillisecondsShowsWholeSeconds) {
    // Milliseconds are cut to whole seconds, so 1999 ms and 1000 ms give the same text.
    EXPECT_EQ(Util::getDateWithLong(1999), Util::getDateWithLong(1000));
    EXPECT_EQ(Util::getDateWithLong(0), "07:00:00 01/01/1970");
    // 1700000000 s is 22:13:20 UTC on 14/11/2023. Adding seven hours crosses midnight and gives
    // 05:13:20 on 15/11.
    EXPECT_EQ(Util::getDateWithLong(1700000000123), "05:13:20 15/11/2023");
}

TEST_F(DateTexts, ADayOfTheCalendarReadsBackAsTheSameDay) {
    EXPECT_EQ(Util::getDateStringWithDay(5, 3, 1990), "05/03/1990");
    // A leap-day time just before midnight still reads as 29/02 and does not spill into the next
    // day.
    EXPECT_EQ(Util::getDateString(at("29/02/2024 23:59:59")), "29/02/2024");
    // 31 February does not exist, so the date is nullopt and its text is empty.
    EXPECT_EQ(Util::getDateFromString(31, 2, 2023), std::nullopt);
    EXPECT_EQ(Util::getDateStringWithDay(31, 2, 2023), "");
}

TEST_F(DateTexts, HowLongAgoUsesTheFirstWholeUnitInTheCurrentLanguage) {
    Resources::getInstance().setCurrentLanguage("vi");
    Resources::getInstance().loadLanguage();
    double now = at("10/06/2024 12:00:00");
    // A gap of 29 hours still counts as the previous day. Below, 48 hours reads as two days, two
    // years as two years and 30 seconds as seconds.
    EXPECT_EQ(Util::compareWithDate(at("09/06/2024 07:00:00"), now), "hôm qua");
    EXPECT_EQ(Util::compareWithDate(at("08/06/2024 12:00:00"), now), "khoảng 2 ngày trước");
    EXPECT_EQ(Util::compareWithDate(at("10/06/2022 11:00:00"), now), "khoảng 2 năm trước");
    EXPECT_EQ(Util::compareWithDate(at("10/06/2024 11:59:30"), now), "khoảng 30 giây trước");
    // A gap of zero and a date in the future both give an empty string.
    EXPECT_EQ(Util::compareWithDate(now, now), "");
    EXPECT_EQ(Util::compareWithDate(now + 60, now), "") << "a date in the future";

    Resources::getInstance().setCurrentLanguage("en");
    Resources::getInstance().loadLanguage();
    // The English text keeps the plural even for one month.
    EXPECT_EQ(Util::compareWithDate(at("10/05/2024 12:00:00"), now), "about 1 months ago");
    // Leaves the language on Vietnamese, not on the one that was active before the test.
    Resources::getInstance().setCurrentLanguage("vi");
    Resources::getInstance().loadLanguage();
}

TEST(FriendWhereabouts, NamesTheRoomTheTableAndTheGame) {
    test::AppEnvironment env;
    Resources::getInstance().setCurrentLanguage("en");
    Resources::getInstance().loadLanguage();
    EXPECT_EQ(Util::formatStatusOnlineWithRoomId(3, 7, 1), "Room 3, Table 7, Caro");
    EXPECT_EQ(Util::formatStatusOnlineWithRoomId(1, 2, 20), "Room 1, Table 2, Hidden chess");
    // Only some game ids have names; any other id, including 0 and out-of-range ids, gives an
    // empty status.
    for (int unnamed : {4, 16, 18, 0, 99})
        EXPECT_EQ(Util::formatStatusOnlineWithRoomId(3, 7, unnamed), "");
    Resources::getInstance().setCurrentLanguage("vi");
    Resources::getInstance().loadLanguage();
    EXPECT_TRUE(Util::isVN());
}

TEST(DeviceFacts, OnlyTheOldestMachinesCountAsSlow) {
    platform::DeviceFacts facts;
    facts.machine = "iPhone2,1";
    // setForTesting replaces the device facts that Util reads. resetForTesting at the end puts
    // back the real ones.
    platform::Device::setForTesting(facts);
    EXPECT_FALSE(Util::isDeviceWithHighPerformanceCPU());
    facts.machine = "x86_64";
    platform::Device::setForTesting(facts);
    EXPECT_TRUE(Util::isDeviceWithHighPerformanceCPU());
    // The machine string is returned unchanged.
    EXPECT_EQ(Util::getDeviceType(), "x86_64");
    platform::Device::resetForTesting();
}

TEST(DeviceFacts, TheNetworkTypeFollowsReachability) {
    platform::DeviceFacts facts;
    facts.networkStatus = platform::NetworkStatus::ReachableViaWiFi;
    platform::Device::setForTesting(facts);
    EXPECT_EQ(Util::getNetworkType(), "WIFI");
    facts.networkStatus = platform::NetworkStatus::ReachableViaWWAN;
    platform::Device::setForTesting(facts);
    EXPECT_EQ(Util::getNetworkType(), "GPRS/3G");
    facts.networkStatus = platform::NetworkStatus::NotReachable;
    platform::Device::setForTesting(facts);
    EXPECT_EQ(Util::getNetworkType(), "Others");
    platform::Device::resetForTesting();
}

TEST(DeviceFacts, FreeMemoryIsReportedInBytes) {
    platform::DeviceFacts facts;
    // 300 << 20 is 314572800 bytes, and it comes back without conversion.
    facts.freeMemory = int64_t(300) << 20;
    platform::Device::setForTesting(facts);
    EXPECT_EQ(Util::get_free_memory(), int64_t(300) << 20);
    facts.freeMemory = 0;
    platform::Device::setForTesting(facts);
    EXPECT_EQ(Util::get_free_memory(), 0);
    platform::Device::resetForTesting();
}

TEST(Vibration, ThePhoneBuzzesOnlyWhileTheVibrationSwitchIsOn) {
    // Clearing the record first keeps buzzes from earlier tests out of the count.
    platform::Vibration::clearRecord();
    UIController::setRung(false);
    Util::callRung();
    EXPECT_EQ(platform::Vibration::count(), 0);
    UIController::setRung(true);
    Util::callRung();
    EXPECT_EQ(platform::Vibration::count(), 1);
    UIController::setRung(false);
    platform::Vibration::clearRecord();
}

TEST(ClientInformation, ADictionaryBecomesReadableJson) {
    platform::Value info = platform::Value::emptyDictionary();
    info.set("device", "x86_64");
    info.set("version", "1.0.0");
    std::optional<std::string> json = Util::parseJsonWithDict(info);
    ASSERT_TRUE(json);
    // A newline in the output shows it was pretty-printed. Parsing it back must give the original
    // dictionary.
    EXPECT_NE(json->find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_EQ(platform::parseJson(*json), info);
    // A value that is not a dictionary gives nullopt.
    EXPECT_EQ(Util::parseJsonWithDict(platform::Value("text")), std::nullopt);
}

TEST(Pictures, FlippingTurnsAndMirrorsThePixels) {
    // 2 x 1: red then blue.
    std::vector<uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    auto picture = ui::Image::fromPixels(2, 1, rgba);
    auto mirrored = Util::flipImage(picture, ImageOrientation::UpMirrored);
    EXPECT_EQ(mirrored->pixel(0, 0), ui::Color::blue());
    // Turning to Right swaps the sides, so the 2×1 picture becomes 1×2.
    auto turned = Util::flipImage(picture, ImageOrientation::Right);
    ASSERT_EQ(turned->width(), 1);
    ASSERT_EQ(turned->height(), 2);
    EXPECT_EQ(Util::flipImage(picture, ImageOrientation::Up)->pixel(0, 0), ui::Color::red());
    EXPECT_EQ(Util::imageWithImage(picture, {8, 4})->width(), 8);
    // A null picture in gives null out.
    EXPECT_EQ(Util::flipImage(nullptr, ImageOrientation::Down), nullptr);
}

TEST(Pictures, AGlowIsAWhiteShadowThatCanBeTakenAway) {
    auto view = ui::View::make({0, 0, 10, 10});
    // Three becomes a white shadow with offset width -3 and full opacity, and unOuterGrowView sets
    // the colour to clear and the radius to zero.
    Util::outerGrowView(*view, 3);
    EXPECT_EQ(view->layer().shadowColor(), ui::Color::white());
    EXPECT_EQ(view->layer().shadowOffset().width, -3);
    EXPECT_EQ(view->layer().shadowOpacity(), 1);
    Util::unOuterGrowView(*view);
    EXPECT_EQ(view->layer().shadowColor(), ui::Color::clear());
    EXPECT_EQ(view->layer().shadowRadius(), 0);
}

} // namespace
} // namespace kavo
