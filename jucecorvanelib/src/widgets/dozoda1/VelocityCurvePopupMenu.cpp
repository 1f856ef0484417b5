/*
 * Fills a popup menu with curve items it owns and keeps that list in step with the files on disk.
 * An item's id is its position plus one, so deleting an item renumbers those after it and also
 * moves the id of "Save As". PopupMenu only refers to the item components, so Rebuild has to
 * follow a successful DeleteCurveItem before the menu is shown again.
 */
#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupMenu.h"

#include "jucecorvanelib/src/widgets/LocalPresetPopupItem.h"

#include "basictools/log/CLog.h"

#include <system_error>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

VelocityCurvePopupMenu::VelocityCurvePopupMenu(fs::path userFolder, Look look)
    : mUserFolder(std::move(userFolder)), mLook(std::move(look))
{
}

void VelocityCurvePopupMenu::Build(const std::vector<std::string>& names, const std::vector<bool>& userFlags,
                                   int currentIndex)
{
    addSectionHeader(kHeader);
    // Ids start at 1 because PopupMenu reports 0 for a dismissed menu. A flag list shorter than
    // the names counts as "not a user curve", and an index of -1 marks nothing.
    for (std::size_t i = 0; i < names.size(); ++i)
        AddCurveItem(static_cast<int>(i) + 1, names[i], i < userFlags.size() && userFlags[i],
                     static_cast<int>(i) == currentIndex);
    AddSaveAs();
}

void VelocityCurvePopupMenu::AddSaveAs()
{
    addSeparator();
    addItem(GetSaveAsId(), kSaveAs, true, false);
}

void VelocityCurvePopupMenu::AddCurveItem(int id, const std::string& name, bool userCurve, bool current)
{
    if (id < 1)
        return;
    const auto index = static_cast<std::size_t>(id - 1);
    if (mItems.size() < index + 1)
        mItems.resize(index + 1);
    auto item = std::make_unique<VelocityCurvePopupItem>(name, mLook.glyphFont, userCurve, current);
    item->SetOwner(this);
    item->setSize(mLook.itemWidth, mLook.itemHeight);
    item->GetTextDrawable().SetFont(mLook.font);
    item->GetTextDrawable().SetFontSize(mLook.font.getHeight());
    item->SetHoverBackground(mLook.hoverColour);
    item->SetTextColour(mLook.textColour);
    item->SetHighlightTextColour(mLook.highlightTextColour);
    if (current)
        item->SetBackgroundColour(LocalPresetPopupItem::CurrentBackground(mLook.hoverColour));
    // The reference is taken before the move empties the local pointer. The component itself stays
    // where it is, even when the vector grows later.
    VelocityCurvePopupItem& placed = *item;
    mItems[index] = std::move(item);
    addCustomItem(id, placed, placed.getWidth(), mLook.itemHeight, true, nullptr,
                  juce::String::fromUTF8(name.c_str()));
}

VelocityCurvePopupItem* VelocityCurvePopupMenu::GetItem(int id) const
{
    if (id < 1 || id > GetItemCount())
        return nullptr;
    return mItems[static_cast<std::size_t>(id - 1)].get();
}

void VelocityCurvePopupMenu::DeleteCurveItem(int id)
{
    VelocityCurvePopupItem* item = GetItem(id);
    if (item == nullptr || !item->IsUserCurve())
        return;
    // The listed file itself: never a same-named file found elsewhere.
    const fs::path path = mUserFolder / (item->GetCurveName() + ".vel");
    // The error_code overloads report failures without throwing, so a path that cannot be examined
    // ends in the same warning as a missing file.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
    {
        CLOG_LOCATED("midi", CLog::kWarning, " Velocity curve file not found: ", path.string());
        return;
    }
    if (!fs::remove(path, error))
    {
        CLOG_LOCATED("midi", CLog::kError, " Failed to delete velocity curve file ", path.string(), " : ",
                     error.message());
        return;
    }
    // Reached only once the file is gone. Erasing id 2 of 3 destroys that item and makes the
    // former id 3 the new id 2.
    mItems.erase(mItems.begin() + (id - 1));
}

void VelocityCurvePopupMenu::Rebuild()
{
    // Empties the menu's entries only; the components in mItems survive and are added again under
    // their new ids.
    clear();
    addSectionHeader(kHeader);
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        VelocityCurvePopupItem& item = *mItems[i];
        addCustomItem(static_cast<int>(i) + 1, item, item.getWidth(), item.getHeight(), true, nullptr,
                      juce::String::fromUTF8(item.GetCurveName().c_str()));
    }
    AddSaveAs();
}

} // namespace Corvane::JuceCorvaneLib
