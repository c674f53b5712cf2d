/*
 * Holds the process-wide shared state that screens and network handlers read: the configuration
 * plist, the chosen language and its text table, card, clock, emoticon and sound resources loaded
 * once after sign-in, pictures the server sends, page caches and a few lists. Three locks split
 * it: languageMutex_ guards the language code and table, tablesMutex_ guards the lists and caches,
 * and pictures_->mutex guards picture requests and view assignments. Pictures are kept in user
 * defaults under their decimal id. A view given an id shows a placeholder until setAssetWithImage
 * or setAvatarWithImage delivers that id, and is then filled on the main thread. The language
 * table loads only when loadLanguage or resetLanguage runs after a code is set.
 */
#include "app/Resources.h"

#include "app/ResourceNames.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/SystemWords.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kavo {

namespace ui = platform::ui;

namespace {

// User-defaults key of the chosen language code; only read, in the constructor.
constexpr std::string_view kLanguageDefault = "language";

// Avatars and items share this key space: avatar 1234 and item 1234 are stored under the same key
// "1234", even though their request times are kept apart.
std::string pictureKey(int32_t pictureId) {
    return std::to_string(pictureId);
}

// Joins the parts with '_' and no leading separator: {7, 1, 3} gives "7_1_3", and {-1, 2} gives
// "-1_2".
std::string pageKey(std::initializer_list<int32_t> parts) {
    std::string key;
    for (int32_t part : parts) {
        if (!key.empty()) key += '_';
        key += std::to_string(part);
    }
    return key;
}

// A language property list as a table of texts. Values that are not text are
// logged and left out: a label shows nothing rather than a number.
std::shared_ptr<const LanguageTable> readLanguageTable(const std::string& code) {
    // The plist is looked up by the code alone. A missing file or a non-dictionary yields nullptr,
    // which getNameWithKey treats as no text for every key.
    platform::Value plist = platform::Bundle::main().loadPlist(code);
    if (!plist.isDictionary()) {
        platform::log("Resources: no language table \"" + code + ".plist\"");
        return nullptr;
    }
    auto table = std::make_shared<LanguageTable>();
    for (const auto& [key, value] : plist.dictValue()) {
        if (value.isString())
            table->emplace(key, value.stringValue());
        else
            platform::log("Resources: language key " + key + " is not a text");
    }
    return table;
}

// The platform draws a few words by itself (a switch's captions, the system bar items, a
// row's delete confirmation) and knows no language: it is handed the player's words.
void handPlatformWords(const LanguageTable* table) {
    using platform::ui::SystemWord;
    // Words whose key is missing from the table are left out of the map. With no table, the
    // platform is handed an empty map.
    constexpr std::pair<SystemWord, const char*> kKeys[] = {
        {SystemWord::On, "KAVO_on"},         {SystemWord::Off, "KAVO_off"},       {SystemWord::Done, "KAVO_finished"},
        {SystemWord::Cancel, "KAVO_cancel"}, {SystemWord::Delete, "KAVO_delete"}, {SystemWord::Search, "KAVO_search"}};
    std::map<SystemWord, std::string> words;
    if (table)
        for (const auto& [word, key] : kKeys)
            if (const auto found = table->find(key); found != table->end()) words[word] = found->second;
    platform::ui::SystemWords::set(std::move(words));
}

} // namespace

// Owned through a shared_ptr so the closures queued by showOnMainThread keep it alive after the
// call that queued them returns.
struct Resources::PictureState {
    // waiting is true while the view shows the placeholder and is cleared once that id is
    // delivered to it.
    struct Assignment {
        int32_t pictureId = 0;
        bool waiting = false;
    };
    using ViewKey = std::weak_ptr<ui::ImageView>;

    // Guards every member below; callbacks are copied out under it and called after it is
    // released.
    std::mutex mutex;
    PictureRequests requests;
    // When each id was last asked for (clock time), avatars and items apart: an avatar
    // and an item of the same number are different pictures.
    std::map<int32_t, double> requestedAvatars;
    std::map<int32_t, double> requestedItems;
    // The id each living view was last given, and whether it still waits for it.
    std::map<ViewKey, Assignment, std::owner_less<ViewKey>> assignments;
};

namespace {

// The texts of a table, summed so that the table's order does not count ("none" for no table).
std::string textsSum(const LanguageTable* table) {
    // Each entry adds hash(key)*31 + hash(value), and unsigned addition commutes, so the same
    // pairs in any order give the same sum.
    if (!table) return "none";
    size_t sum = 0;
    for (const auto& [key, value] : *table)
        sum += std::hash<std::string>()(key) * 31 + std::hash<std::string>()(value);
    return std::to_string(table->size()) + " texts (" + std::to_string(sum) + ")";
}

} // namespace

// Function-local statics: the instance and the single watch registration are each created once, on
// the first call.
Resources& Resources::getInstance() {
    static Resources instance;
    // The language and the names a test may change, told between tests. A table not loaded yet
    // is told as the one its code would load: loading the chosen language, as the application
    // does when it starts, changes nothing another test reads.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("Resources' language and names", [] {
        // not watched: what each table would load, by bundle and code: read once
        static std::map<std::string, std::string> wouldLoad;
        const std::string code = instance.currentLanguage();
        const auto table = instance.kavoLanguage();
        std::string texts;
        if (table) {
            texts = textsSum(table.get());
        } else {
            const std::string key = platform::Bundle::main().path() + "|" + code;
            auto found = wouldLoad.find(key);
            if (found == wouldLoad.end()) found = wouldLoad.emplace(key, textsSum(readLanguageTable(code).get())).first;
            texts = found->second;
        }
        // currentLanguage() and kavoLanguage() above take languageMutex_ themselves and release
        // it, so this code never holds both locks at once.
        std::lock_guard lock(instance.tablesMutex_);
        std::string text = "language " + code + ", " + texts + "\npurchase name \"" + instance.currentPurchaseName_ +
                           "\"\nfriends " + std::to_string(instance.listMyFriends_.size()) + "\nreport categories";
        for (const auto& category : instance.listReportCategory_)
            text += " \"" + category + "\"";
        text += "\ngift pages";
        for (const auto& [key, list] : instance.itemsOfGift_)
            text += " " + key;
        text += "\nshop pages";
        for (const auto& [key, list] : instance.itemsOfCategory_)
            text += " " + key;
        return text;
    });
    return instance;
}

// One zero id per sound file, so soundId answers 0 for every sound before initAfterLogin fills the
// real ids.
Resources::Resources() : soundIds_(kGameSoundFiles.size(), 0), pictures_(std::make_shared<PictureState>()) {
    platform::log("Resources created");
    kavoConfig_ = platform::Bundle::main().loadPlist(kConfigName);
    if (kavoConfig_.isNull()) platform::log("Resources: no configuration \"" + std::string(kConfigName) + ".plist\"");
    resetLanguage(); // no code yet: loads nothing

    auto& defaults = platform::UserDefaults::standard();
    platform::Value stored = defaults.objectForKey(kLanguageDefault);
    // No stored value gives "vi". Any other stored code falls back to "en": "fr" becomes "en". The
    // table itself is not loaded here.
    std::string code = stored.isNull() ? "vi" : stored.stringValue();
    if (code != "en" && code != "vi") code = "en";
    {
        std::lock_guard lock(languageMutex_);
        currentLanguage_ = code;
    }
    defaults.synchronize();
}

// ---- Configuration

std::string Resources::configString(std::string_view key) const {
    return kavoConfig_[key].stringValue();
}
int Resources::configInt(std::string_view key) const {
    return kavoConfig_[key].intValue();
}
bool Resources::configBool(std::string_view key) const {
    return kavoConfig_[key].boolValue();
}

// ---- Language

std::optional<std::string> Resources::getNameWithKey(std::string_view key) const {
    // The table pointer is copied under the lock, so a concurrent loadLanguage swapping the table
    // cannot free it during the lookup.
    std::shared_ptr<const LanguageTable> table = kavoLanguage();
    if (!table) return std::nullopt;
    auto found = table->find(std::string(key));
    if (found == table->end()) return std::nullopt;
    return found->second;
}

std::string Resources::textWithKey(std::string_view key) const {
    // Gives an empty text both for a key missing from the table and when no table is loaded.
    return getNameWithKey(key).value_or("");
}

std::string text(std::string_view key) {
    return Resources::getInstance().textWithKey(key);
}

// The file is read and the platform words are handed over without the lock; only the swap of the
// table happens under languageMutex_.
void Resources::loadLanguage() {
    std::string code = currentLanguage();
    std::shared_ptr<const LanguageTable> table = readLanguageTable(code);
    handPlatformWords(table.get());
    std::lock_guard lock(languageMutex_);
    kavoLanguage_ = std::move(table);
}

void Resources::resetLanguage() {
    // An empty code means nothing to load; the current table, possibly null, is kept.
    if (currentLanguage().empty()) return;
    loadLanguage();
}

void Resources::loadLanguageWithPath(const std::string& path) {
    (void)path;
    // The path is ignored: the table always comes from the current code.
    loadLanguage();
}

std::string Resources::currentLanguage() const {
    std::lock_guard lock(languageMutex_);
    return currentLanguage_;
}

// Only records the code. Neither the table nor the platform words change until loadLanguage or
// resetLanguage runs, and the code is not written to user defaults.
void Resources::setCurrentLanguage(const std::string& code) {
    std::lock_guard lock(languageMutex_);
    currentLanguage_ = code;
}

std::shared_ptr<const LanguageTable> Resources::kavoLanguage() const {
    std::lock_guard lock(languageMutex_);
    return kavoLanguage_;
}

// ---- Shared pictures and sounds

void Resources::initAfterLogin() {
    {
        // The images, plist and sounds are loaded outside the lock so getters are not blocked. Two
        // concurrent callers may both load, and the later one's work is dropped. If no card names
        // exist, the list stays empty and each call loads again.
        std::lock_guard lock(tablesMutex_);
        if (!listAllCards_.empty()) return;
    }
    std::vector<ui::ImagePtr> cards;
    cards.reserve(kCardPictureCount);
    for (const std::string& name : cardPictureNames())
        cards.push_back(ui::Image::named(name));
    std::vector<ui::ImagePtr> clock;
    for (const std::string& name : caroClockPictureNames())
        clock.push_back(ui::Image::named(name));
    platform::Value emoticons = platform::Bundle::main().loadPlist(kEmoticonTableName);

    std::vector<platform::SoundId> ids;
    for (const GameSoundFile& file : kGameSoundFiles) {
        std::string path =
            platform::Bundle::main().pathForResource(std::string(kSoundFolder) + "/" + std::string(file.fileName), "");
        if (path.empty()) platform::log("Resources: no sound " + std::string(file.fileName));
        // A missing sound file gets id 0, the same value soundId gives for an index out of range.
        ids.push_back(path.empty() ? 0 : platform::SystemSound::registerSound(path));
    }

    std::lock_guard lock(tablesMutex_);
    if (!listAllCards_.empty()) return; // another caller got here first
    listAllCards_ = std::move(cards);
    arrayImgCRTimer_ = std::move(clock);
    xDictEmotion_ = std::move(emoticons);
    soundIds_ = std::move(ids);
}

std::vector<ui::ImagePtr> Resources::listAllCards() const {
    std::lock_guard lock(tablesMutex_);
    return listAllCards_;
}

std::vector<ui::ImagePtr> Resources::arrayImgCRTimer() const {
    std::lock_guard lock(tablesMutex_);
    return arrayImgCRTimer_;
}

platform::Value Resources::xDictEmotion() const {
    std::lock_guard lock(tablesMutex_);
    return xDictEmotion_;
}

platform::SoundId Resources::soundId(GameSound sound) const {
    std::lock_guard lock(tablesMutex_);
    // An index past the table gives 0 rather than reading out of bounds.
    auto index = size_t(sound);
    return index < soundIds_.size() ? soundIds_[index] : 0;
}

// ---- Pictures the server sends

void Resources::setPictureRequests(PictureRequests requests) {
    // Replaces both callbacks at once. Requests already copied out by a caller still use the old
    // ones.
    std::lock_guard lock(pictures_->mutex);
    pictures_->requests = std::move(requests);
}

ui::ImagePtr Resources::storedPicture(int32_t pictureId) {
    // No stored data means the picture was never stored. Stored bytes that fail to decode also
    // give nullptr from fromData.
    platform::Bytes data = platform::UserDefaults::standard().dataForKey(pictureKey(pictureId));
    if (data.empty()) return nullptr;
    return ui::Image::fromData(data);
}

void Resources::storePicture(const platform::Bytes& data, int32_t pictureId) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setData(data, pictureKey(pictureId));
    defaults.synchronize();
}

ui::ImagePtr Resources::placeholderPicture() {
    return ui::Image::named(std::string(kPlaceholderAvatar));
}

// Gives nullptr rather than a placeholder while the avatar is asked for. With no requestAvatar
// callback set, nothing is asked and nothing is logged.
ui::ImagePtr Resources::getAvatarWithKey(int32_t avatarId) {
    if (ui::ImagePtr picture = storedPicture(avatarId)) return picture;
    std::function<void(int16_t)> request;
    {
        std::lock_guard lock(pictures_->mutex);
        if (mayAskAgain(pictures_->requestedAvatars, avatarId)) request = pictures_->requests.requestAvatar;
    }
    // The request goes out without the lock: a test double may answer at once.
    if (request) request(int16_t(avatarId));
    return nullptr;
}

// Caller must hold pictures_->mutex. With retry interval R, a first ask at t=100 records 100 and
// returns true. An ask at 100+R/2 returns false and keeps 100. An ask at 100+R returns true and
// records that time.
bool Resources::mayAskAgain(std::map<int32_t, double>& requested, int32_t pictureId) {
    const double now = platform::Clock::time();
    auto [entry, isNew] = requested.try_emplace(pictureId, now);
    if (isNew) return true;
    // A request or its answer may have been lost: after a while the picture is asked for again.
    if (now - entry->second < kPictureRequestRetry) return false;
    entry->second = now;
    return true;
}

// After this, every avatar and item id may be asked for again at once.
void Resources::forgetPictureRequests() {
    std::lock_guard lock(pictures_->mutex);
    pictures_->requestedAvatars.clear();
    pictures_->requestedItems.clear();
}

// The time is recorded even when no callback is set, so the log line below repeats at most once
// per retry interval for an id.
void Resources::requestFullItemImageOnce(int32_t pictureId) {
    std::function<void(int32_t)> request;
    {
        std::lock_guard lock(pictures_->mutex);
        if (!mayAskAgain(pictures_->requestedItems, pictureId)) return;
        request = pictures_->requests.requestFullItemImage;
    }
    if (request)
        request(pictureId);
    else
        platform::log("Resources: no way to request picture " + pictureKey(pictureId));
}

// Expired views are pruned first. The view's previous assignment is replaced, so a picture
// arriving later for its old id is skipped by showOnMainThread. waiting is set only when the
// picture is not stored yet.
void Resources::assignAvatarId(int32_t pictureId, const std::shared_ptr<ui::ImageView>& view) {
    if (!view) return;
    ui::ImagePtr picture = storedPicture(pictureId);
    {
        std::lock_guard lock(pictures_->mutex);
        auto& assignments = pictures_->assignments;
        std::erase_if(assignments, [](const auto& entry) { return entry.first.expired(); });
        assignments[PictureState::ViewKey(view)] = {pictureId, picture == nullptr};
    }
    if (!picture) {
        requestFullItemImageOnce(pictureId);
        picture = placeholderPicture();
    }
    showOnMainThread(view, std::move(picture), pictureId);
}

// Registers no view: when the picture arrives, it is only stored, and this caller must ask again
// to see it.
ui::ImagePtr Resources::getImageFromAvatarID(int32_t pictureId) {
    if (ui::ImagePtr picture = storedPicture(pictureId)) return picture;
    requestFullItemImageOnce(pictureId);
    return placeholderPicture();
}

// Fills waiting views but does not store the picture, so storedPicture still finds nothing for
// this id later.
void Resources::setAvatarWithImage(const ui::ImagePtr& image, int32_t pictureId) {
    if (!image) return;
    fillWaitingViews(image, pictureId);
}

// Data that does not decode is neither stored nor shown, and views waiting for this id keep
// waiting.
void Resources::setAssetWithImage(const platform::Bytes& data, int32_t pictureId) {
    ui::ImagePtr image = ui::Image::fromData(data);
    if (!image) {
        platform::log("Resources: picture " + pictureKey(pictureId) + " is not an image; dropped");
        return;
    }
    storePicture(data, pictureId);
    fillWaitingViews(image, pictureId);
}

// Stores only: views assigned this id are not filled and stay marked as waiting.
void Resources::setItemWithImage(const platform::Bytes& data, int32_t pictureId) {
    if (!ui::Image::fromData(data)) {
        platform::log("Resources: item picture " + pictureKey(pictureId) + " is not an image; dropped");
        return;
    }
    storePicture(data, pictureId);
}

// Unlike getImageFromAvatarID, gives nullptr instead of the placeholder while the item is asked
// for.
ui::ImagePtr Resources::getItemImageWithKey(int32_t itemId) {
    if (ui::ImagePtr picture = storedPicture(itemId)) return picture;
    requestFullItemImageOnce(itemId);
    return nullptr;
}

ui::ImagePtr Resources::getExistedImageWithKey(int32_t pictureId) const {
    return storedPicture(pictureId);
}

// nullopt both for a view never assigned and for one whose picture was stored or already
// delivered.
std::optional<int32_t> Resources::waitingIdOfView(const std::shared_ptr<ui::ImageView>& view) const {
    std::lock_guard lock(pictures_->mutex);
    auto found = pictures_->assignments.find(PictureState::ViewKey(view));
    if (found == pictures_->assignments.end() || !found->second.waiting) return std::nullopt;
    return found->second.pictureId;
}

// Runs on whichever thread the picture arrived on; the views are filled on the main thread.
void Resources::fillWaitingViews(const ui::ImagePtr& image, int32_t pictureId) {
    // waiting is cleared under the lock, so a second arrival of the same id does not fill the same
    // views again. The views are shown after the lock is released.
    std::vector<PictureState::ViewKey> waiting;
    {
        std::lock_guard lock(pictures_->mutex);
        for (auto& [view, assignment] : pictures_->assignments) {
            if (assignment.waiting && assignment.pictureId == pictureId) {
                assignment.waiting = false;
                waiting.push_back(view);
            }
        }
    }
    for (const PictureState::ViewKey& weak : waiting) {
        // Only views that still exist; showOnMainThread checks the id again when it runs.
        if (auto view = weak.lock()) showOnMainThread(view, image, pictureId);
    }
}

// Sets the picture on the main thread, unless by then the view was given another id.
// The closure holds the view weakly: a screen that closes in between lets it go.
void Resources::showOnMainThread(const std::shared_ptr<ui::ImageView>& view, ui::ImagePtr image, int32_t pictureId) {
    PictureState::ViewKey weak(view);
    platform::runOnMainThread([state = pictures_, weak, image = std::move(image), pictureId] {
        auto target = weak.lock();
        if (!target) return;
        {
            std::lock_guard lock(state->mutex);
            auto found = state->assignments.find(weak);
            // A view assigned 5 and then 9 skips a fill for 5 that was queued before the change. A
            // view with no assignment entry still gets the image.
            if (found != state->assignments.end() && found->second.pictureId != pictureId) return;
        }
        target->setImage(image);
    });
}

// ---- Page caches

void Resources::setItemsOfGift(platform::Value list, int32_t giftCategoryId, int32_t page) {
    std::lock_guard lock(tablesMutex_);
    // try_emplace keeps the first list stored for a page and ignores later ones, unlike
    // setItemsOfCategory, which overwrites.
    itemsOfGift_.try_emplace(pageKey({giftCategoryId, page}), std::move(list));
}

platform::Value Resources::getItemsOfGift(int32_t giftCategoryId, int32_t page) const {
    std::lock_guard lock(tablesMutex_);
    auto found = itemsOfGift_.find(pageKey({giftCategoryId, page}));
    // A page never stored gives a default-constructed Value.
    return found == itemsOfGift_.end() ? platform::Value() : found->second;
}

void Resources::setItemsOfCategory(ItemInfoList list, int32_t categoryId, int32_t gender, int32_t page) {
    std::lock_guard lock(tablesMutex_);
    itemsOfCategory_[pageKey({categoryId, gender, page})] = std::move(list);
}

ItemInfoList Resources::getItemsOfCategory(int32_t categoryId, int32_t gender, int32_t page) const {
    std::lock_guard lock(tablesMutex_);
    auto found = itemsOfCategory_.find(pageKey({categoryId, gender, page}));
    return found == itemsOfCategory_.end() ? ItemInfoList() : found->second;
}

bool Resources::updateItemsOfCategory(int32_t categoryId, int32_t itemId) {
    std::lock_guard lock(tablesMutex_);
    // The pages are kept per gender and page; the item is looked for on every page of
    // the category, in key order, and the first copy not yet bought is marked.
    const std::string prefix = std::to_string(categoryId) + "_";
    for (auto& [key, items] : itemsOfCategory_) {
        // The trailing '_' keeps category 1 from matching keys of category 12 such as "12_0_3".
        // Keys are visited in string order, so page "1_0_10" comes before "1_0_2".
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        for (const auto& item : items) {
            if (item && item->itemId() == itemId && !item->is_bought()) {
                // The item is changed through its pointer, so lists handed out earlier that hold
                // the same item see it as bought.
                item->setIs_bought(1);
                return true;
            }
        }
    }
    return false;
}

// ---- Other shared values

std::vector<std::shared_ptr<Player>> Resources::listMyFriends() const {
    std::lock_guard lock(tablesMutex_);
    return listMyFriends_;
}

void Resources::setListMyFriends(std::vector<std::shared_ptr<Player>> friends) {
    std::lock_guard lock(tablesMutex_);
    listMyFriends_ = std::move(friends);
}

bool Resources::playerIsFriend(int32_t iddb) const {
    std::lock_guard lock(tablesMutex_);
    // Null entries in the list are skipped rather than dereferenced.
    return std::any_of(listMyFriends_.begin(), listMyFriends_.end(),
                       [iddb](const std::shared_ptr<Player>& p) { return p && p->IDDB() == iddb; });
}

std::vector<std::string> Resources::listReportCategory() const {
    std::lock_guard lock(tablesMutex_);
    return listReportCategory_;
}

void Resources::setListReportCategory(std::vector<std::string> categories) {
    std::lock_guard lock(tablesMutex_);
    listReportCategory_ = std::move(categories);
}

std::string Resources::currentPurchaseName() const {
    std::lock_guard lock(tablesMutex_);
    return currentPurchaseName_;
}

void Resources::setCurrentPurchaseName(const std::string& name) {
    std::lock_guard lock(tablesMutex_);
    currentPurchaseName_ = name;
}

ui::ImagePtr Resources::imgFont() const {
    std::lock_guard lock(tablesMutex_);
    return imgFont_;
}

void Resources::setImgFont(ui::ImagePtr image) {
    std::lock_guard lock(tablesMutex_);
    imgFont_ = std::move(image);
}

void Resources::assignTitle(const std::string& title, const std::shared_ptr<ui::Button>& button) {
    // Only the normal state's title is set; a null button is ignored.
    if (button) button->setTitle(title, ui::ControlState::Normal);
}

} // namespace kavo
