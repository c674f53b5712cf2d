/*
 * Shows the settings as a slide-up sheet holding a grouped table in up to three sections: board,
 * info and device. The section and row names are read again from the resource texts each time
 * refreshData runs. refreshData then copies the chosen sections' rows into keys_ and names_, which
 * every table callback reads through rowIdAt. Board rows can be greyed out by the isSet flags.
 * Device rows carry switches that write to user defaults and update the UIController flags.
 * Selecting another row either opens a screen, calls the top game screen, or disconnects. One
 * shared instance serves the whole run.
 */
#include "account/SettingsView.h"

#include "app/EventView.h"
#include "app/KavoOnlineAppDelegate.h"
#include "app/KavoViewController.h"
#include "app/KeptScreen.h"
#include "app/Resources.h"
#include "app/TopScreen.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "net/MobileClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "table/sheets/SheetPanel.h"

namespace kavo {

namespace ui = platform::ui;

namespace {

struct RowLook {
    int id;
    const char* nameKey;
    const char* icon;
};

// Section ids and their name keys. The order here is the order in which sections appear in the
// table.
constexpr RowLook kSections[] = {{SettingsView::kSectionBoard, "KAVO_setup_board", ""},
                                 {SettingsView::kSectionInfo, "KAVO_Setting_Info", ""},
                                 {SettingsView::kSectionDevice, "KAVO_setup_device", ""}};

// Every row the sheet knows, with its name key and icon file. Row names and icons are looked up by
// id, so a row listed in sectionRows but missing here is dropped by refreshData.
constexpr RowLook kRows[] = {
    {SettingsView::kRowSetMoney, "KAVO_setMoney", "icon_tiencuoc_settings.png"},
    {SettingsView::kRowPlayerNumber, "KAVO_PlayerNumber", "icon_songuoichoi.png"},
    {SettingsView::kRowSetPass, "KAVO_setPass", "icon_matkhau.png"},
    {SettingsView::kRowGuide, "KAVO_Setting_Guide", "icon_huongdanchoi.png"},
    {SettingsView::kRowComment, "KAVO_Comment", "icon_gopy.png"},
    {SettingsView::kRowCallHelp, "KAVO_callHelp", "icon_goitrogiup.png"},
    {SettingsView::kRowTellFriend, "KAVO_tellFriend", "icon_gioithieuban.png"},
    {SettingsView::kRowLogout, "KAVO_logout", "icon_dangxuat.png"},
    {SettingsView::kRowVibration, "KAVO_Setting_Vibration", "icon_chedorung.png"},
    {SettingsView::kRowAutoInvite, "KAVO_Setting_AutoInvite", "Icon_batchucnagmoi.png"},
    {SettingsView::kRowSound, "KAVO_Setting_Sound", "amthanh.png"},
    {SettingsView::kRowChangePassword, "KAVO_ChangePassword", "icon_changepass.png"},
};

// Which rows each section shows, in order (tell-a-friend is never shown).
const std::map<int, std::vector<int>>& sectionRows() {
    // Built once on first use. Every section in kSections must have an entry here, since
    // refreshData calls at(), which throws for a missing key.
    static const std::map<int, std::vector<int>> rows = {
        {SettingsView::kSectionBoard,
         {SettingsView::kRowSetMoney, SettingsView::kRowPlayerNumber, SettingsView::kRowSetPass}},
        {SettingsView::kSectionInfo,
         {SettingsView::kRowGuide, SettingsView::kRowComment, SettingsView::kRowCallHelp,
          SettingsView::kRowChangePassword, SettingsView::kRowLogout}},
        {SettingsView::kSectionDevice,
         {SettingsView::kRowVibration, SettingsView::kRowAutoInvite, SettingsView::kRowSound}},
    };
    return rows;
}

// Falls back to an empty name when the id is in no kRows entry.
const char* iconOf(int id) {
    for (const RowLook& row : kRows)
        if (row.id == id) return row.icon;
    return id == 8 ? "icon_ngonngu.png" : "";
}

// The user-defaults key of a switch row.
const char* switchKey(int id) {
    // Only these three ids get a switch in cellForRow. Their keys must match the ones the
    // btn*_Clicked handlers store under, or the switch would show a stale state.
    switch (id) {
    case SettingsView::kRowVibration:
        return "savedRung";
    case SettingsView::kRowAutoInvite:
        return "savedInviting";
    case SettingsView::kRowSound:
        return "savedSound";
    default:
        return nullptr;
    }
}

std::string text(const char* key) {
    return Resources::getInstance().getNameWithKey(key).value_or("");
}

// The value is synchronized at once, so the choice persists even if the app stops soon after.
void store(bool on, const char* key) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setBool(on, key);
    defaults.synchronize();
}

} // namespace

// The first call creates the sheet and registers it with watchKeptScreen; later calls return the
// same pointer.
const std::shared_ptr<SettingsView>& SettingsView::getInstance() {
    static const std::shared_ptr<SettingsView> instance = std::make_shared<SettingsView>();
    [[maybe_unused]] static const bool watched = watchKeptScreen("the settings sheet", instance.get());
    return instance;
}

SettingsView::SettingsView() : CustomUIActionSheetViewController("SettingsView") {
    nameRows();
}

void SettingsView::nameRows() {
    // The one sheet serves the whole run: its names are read again at each showing, in the
    // language the player chose last.
    allSettingKeys_.clear();
    allSettingValues_.clear();
    // Each entry is (id, localized name, 0). A key without text gives an empty name rather than
    // failing.
    for (const RowLook& section : kSections)
        allSettingKeys_.emplace_back(section.id, text(section.nameKey), 0);
    for (const RowLook& row : kRows)
        allSettingValues_.emplace_back(row.id, text(row.nameKey), 0);
}

// The table holds this sheet as its data source and delegate. Clearing both stops it from calling
// back into a destroyed object.
SettingsView::~SettingsView() {
    if (tblSetting_) {
        tblSetting_->setDataSource(nullptr);
        tblSetting_->setDelegate(nullptr);
    }
}

// Linear search over kRows' copies; nullptr for an unknown id, including the -1 that rowIdAt
// returns out of range.
const Setting* SettingsView::settingOf(int id) const {
    for (const Setting& setting : allSettingValues_)
        if (setting.sId() == id) return &setting;
    return nullptr;
}

// The mode decides which sections are shown: only mode 2 shows the board section. The info and
// device sections are always shown.
void SettingsView::refreshData(int mode) {
    nameRows();
    keys_.clear();
    names_.clear();
    for (const Setting& section : allSettingKeys_) {
        if (section.sId() == kSectionBoard && mode != 2) continue;
        keys_.push_back(section);
        // operator[] creates the section's row list even if it ends up empty, so rowsOfSection
        // finds every shown section.
        std::vector<Setting>& rows = names_[section.sId()];
        // Rows are copied in sectionRows order, not kRows order. Ids that settingOf cannot find
        // are skipped.
        for (int id : sectionRows().at(section.sId()))
            if (const Setting* row = settingOf(id)) rows.push_back(*row);
    }
    if (tblSetting_) tblSetting_->reloadData();
}

// A section with no rows list gets a shared empty vector, so callers can always take its size.
const std::vector<Setting>& SettingsView::rowsOfSection(int sectionId) const {
    static const std::vector<Setting> kNone;
    const auto found = names_.find(sectionId);
    return found == names_.end() ? kNone : found->second;
}

// The one mapping from table positions to row ids. Any index outside keys_ or the section's rows
// gives -1, which every caller treats as no row.
int SettingsView::rowIdAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || size_t(indexPath.section) >= keys_.size() || indexPath.row < 0) return -1;
    const auto& rows = rowsOfSection(keys_[size_t(indexPath.section)].sId());
    return size_t(indexPath.row) < rows.size() ? rows[size_t(indexPath.row)].sId() : -1;
}

// Only the three board rows can be disabled; every other id, including -1, counts as enabled.
bool SettingsView::rowEnabled(int id) const {
    switch (id) {
    case kRowSetMoney:
        return isSetMoney_;
    case kRowPlayerNumber:
        return isSetPlayers_;
    case kRowSetPass:
        return isSetPass_;
    default:
        return true;
    }
}

// ---------------------------------------------------------------- layout

void SettingsView::viewDidLoad() {
    CustomUIActionSheetViewController::viewDidLoad();
    // The list is as tall as a header and five rows, so the first look ends on a whole
    // row ("Đăng xuất" away from a table) above the close button, not half under it.
    auto strip = ui::View::make(Util::changeRectFromRect({0, 0, 480, 300}));
    strip->setBackgroundColor(ui::Color::clear());
    view()->addSubview(strip);
    // The panel sits at x = 80 inside the 480-wide strip, so its 320 width leaves it centered (80
    // + 320 + 80 = 480).
    auto box = SheetPanel::build(*strip, {80, 0, 320, 300}, "");
    languageTexts().text(SheetPanel::titleOf(*box), "KAVO_Settings");
    setActionSheetView(strip);
    // Worked numbers: header 30 + five rows × 40 = 230, the table height. The table runs from y =
    // 30 to y = 260, just above the close button at y = 264.
    tblSetting_ = ui::TableView::make(Util::changeRectFromRect({6, 30, 308, 230}), ui::TableViewStyle::Grouped);
    tblSetting_->setAccessibilityIdentifier("tblSetting");
    tblSetting_->setBackgroundColor(ui::Color::clear());
    tblSetting_->setDataSource(this);
    tblSetting_->setDelegate(this);
    box->addSubview(tblSetting_);
    // Its only button is Return's too, as a notice's only button is.
    const auto close = SheetPanel::addButton(*box, {110, 264, 100, 32}, "btnClose_Clicked", "", [this] { slideOut(); });
    languageTexts().title(close, "KAVO_cancel");
    // As the default button, Close also takes the Return key.
    setDefaultButton(close);
    // Loads the table from the current keys_; refreshData fills them and reloads the table again.
    tblSetting_->reloadData();
}

int SettingsView::numberOfSections(ui::TableView& /*table*/) {
    return int(keys_.size());
}

// A section index outside keys_ has no rows.
int SettingsView::numberOfRows(ui::TableView& /*table*/, int section) {
    if (section < 0 || size_t(section) >= keys_.size()) return 0;
    return int(rowsOfSection(keys_[size_t(section)].sId()).size());
}

double SettingsView::heightForRow(ui::TableView& /*table*/, const ui::IndexPath& /*indexPath*/) {
    // Every row has the same height, 40 points times Util::iPad()'s factor.
    return 40 * Util::iPad();
}

double SettingsView::heightForHeader(ui::TableView& /*table*/, int /*section*/) {
    return 30 * Util::iPad();
}

// Builds a fresh header view on each call: the bg_title.png image behind a grey bold label with
// the section's name. Out-of-range sections get no header.
ui::ViewPtr SettingsView::viewForHeader(ui::TableView& table, int section) {
    if (section < 0 || size_t(section) >= keys_.size()) return nullptr;
    const double scale = Util::iPad();
    auto header = ui::View::make({0, 0, table.bounds().width(), 30 * scale});
    auto background = ui::ImageView::make(header->bounds());
    background->setImage(Util::getImageWithName("bg_title.png"));
    header->addSubview(background);
    auto label = ui::Label::make({0, 5 * scale, 300 * scale, 20 * scale});
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::gray());
    label->setFont(ui::Font::boldSystem(12 * scale));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setText(keys_[size_t(section)].name());
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> SettingsView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Cells are reused, so the icon and name label are created only in a new cell. Every state the
    // code below sets must be set again on each use.
    auto cell = table.dequeueReusableCell("SettingsCellIdentifier");
    if (!cell) {
        cell = ui::TableViewCell::make(ui::TableViewCellStyle::Default, "SettingsCellIdentifier");
        auto icon = ui::ImageView::make(Util::changeRectFromRect({10, 10, 20, 20}));
        icon->setTag(kTagIcon);
        cell->contentView()->addSubview(icon);
        auto name = ui::Label::make(Util::changeRectFromRect({35, 10, 150, 20}));
        name->setTag(kTagName);
        name->setBackgroundColor(ui::Color::clear());
        name->setFont(ui::Font::boldSystem(12 * Util::iPad()));
        name->setTextAlignment(ui::TextAlignment::Left);
        cell->contentView()->addSubview(name);
    }
    cell->setBackgroundColor(ui::Color::rgba(40, 50, 80));
    // A reused cell may still hold the switch of a device row it showed before; it is removed
    // before the new row is set up.
    if (ui::View* old = cell->contentView()->viewWithTag(kTagSwitch)) old->removeFromSuperview();
    const int id = rowIdAt(indexPath);
    const Setting* setting = settingOf(id);
    auto* name = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kTagName));
    auto* icon = dynamic_cast<ui::ImageView*>(cell->contentView()->viewWithTag(kTagIcon));
    // A cell whose row id no longer resolves is returned as it is, without a name or icon being
    // set.
    if (!setting || !name || !icon) return cell;
    name->setText(setting->name());
    name->setTextColor(ui::Color::white());
    icon->setImage(Util::getImageWithName(iconOf(id)));
    cell->setAccessibilityIdentifier("settingRow" + std::to_string(id));
    // Interaction and selection style are reset here, because a reused cell may come from a greyed
    // row.
    cell->setUserInteractionEnabled(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    // Switch rows show the stored user-defaults value. Tapping the row itself does nothing
    // (selection style None); only the switch acts.
    if (const char* key = switchKey(id)) {
        auto toggle = ui::Switch::make(Util::changeRectFromRect({250, 5, 50, 20}));
        toggle->setTag(kTagSwitch);
        toggle->setAccessibilityIdentifier(key);
        toggle->setBackgroundColor(ui::Color::clear());
        toggle->setOn(platform::UserDefaults::standard().boolForKey(key));
        // The switch owns this handler, so it holds the switch weakly to avoid a reference cycle.
        // The handler also captures the sheet raw, which relies on the shared sheet living for the
        // whole run.
        std::weak_ptr<ui::Switch> weak = toggle;
        toggle->addTarget(ui::ControlEvent::ValueChanged, [this, id, weak] {
            auto flipped = weak.lock();
            if (!flipped) return;
            if (id == kRowVibration) btnVibration_Clicked(flipped->isOn());
            if (id == kRowAutoInvite) btnInvite_Clicked(flipped->isOn());
            if (id == kRowSound) btnSound_Clicked(flipped->isOn());
        });
        cell->contentView()->addSubview(toggle);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    } else if (!rowEnabled(id)) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setUserInteractionEnabled(false);
        name->setTextColor(ui::Color::gray());
    }
    return cell;
}

std::optional<ui::IndexPath> SettingsView::willSelectRow(ui::TableView& /*table*/, const ui::IndexPath& indexPath) {
    // A greyed table row takes no touch.
    if (!rowEnabled(rowIdAt(indexPath))) return std::nullopt;
    return indexPath;
}

// ---------------------------------------------------------------- rows and switches

void SettingsView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Deselects first, so the row does not stay highlighted whichever action follows.
    table.deselectRow(indexPath);
    const int id = rowIdAt(indexPath);
    // Null unless the top screen is a KavoViewController. The actions that need it are skipped
    // without it, and the sheet still slides out.
    auto under = topScreenAs<KavoViewController>();
    switch (id) {
    case kRowGuide: {
        auto guide = EventView::make("EventView");
        // Reading view() loads the guide's view, so its title label and web view exist before the
        // calls below set them.
        guide->view();
        if (auto navigation = KavoOnlineAppDelegate::getInstance().navigationController())
            navigation->pushViewController(guide, true);
        guide->setTitleLabel(Resources::getInstance().textWithKey("KAVO_guide"));
        guide->loadWebViewWithURL(Resources::getInstance().configString("LinkGuide"));
        // The guide is pushed before the sheet slides out, so the new screen is already in place
        // when the sheet leaves.
        slideOut();
        return;
    }
    case kRowComment:
        if (under) under->showGopY();
        slideOut();
        return;
    case kRowCallHelp: {
        const std::string hotline = Resources::getInstance().configString("Hotline");
        // A phone dials the hotline directly. A pad shows the number in a notice instead. Neither
        // path slides the sheet out.
        if (!Util::isPad()) {
            UIController::callHotline(hotline);
            return;
        }
        UIController::showNotice(Resources::getInstance().textWithKey("KAVO_callHelp") + " " + hotline);
        return;
    }
    case kRowLogout:
        // Disconnects and returns without sliding the sheet out.
        MobileClient::getInstance().disconnect();
        return;
    case kRowSetMoney:
    case kRowPlayerNumber:
    case kRowSetPass:
    case kRowChangePassword:
        if (under) {
            if (id == kRowSetMoney) under->showBetOnBoard();
            if (id == kRowPlayerNumber) under->showPlayersOnBoard();
            if (id == kRowSetPass) under->showPassOnBoard();
            if (id == kRowChangePassword) under->changeMyPassord();
        }
        slideOut();
        return;
    default:
        return;
    }
}

// Stores the choice, tells UIController, then starts or stops the background music to match.
void SettingsView::btnSound_Clicked(bool on) {
    store(on, "savedSound");
    UIController::setSound(on);
    if (on) {
        UIController::playMusicBackground();
    } else {
        UIController::stopMusicBackgrond();
    }
}

void SettingsView::btnVibration_Clicked(bool on) {
    store(on, "savedRung");
    UIController::setRung(on);
}

void SettingsView::btnInvite_Clicked(bool on) {
    store(on, "savedInviting");
    UIController::setInviting(on);
}

} // namespace kavo
