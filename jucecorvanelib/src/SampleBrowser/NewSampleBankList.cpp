/*
 * Fills the bank column of the sample browser from disk and passes the user's choices on to an
 * owner. A fill lists either the bank folders below the factory and user roots or the entries of
 * the user folders file, depending on the mode. A choice stores the row, tells the owner and then
 * reveals the row if it still exists, because the owner may refill the list during that call.
 * Roots, subfolder, default user bank and mode must be set before a fill, which reads them all.
 */
#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

NewSampleBankList::NewSampleBankList(const std::string& name, DeclarativeUI::UIBuilder& builder)
    : NewSampleBrowserList(name, builder)
{
}

std::unique_ptr<NewSampleBankList> NewSampleBankList::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    auto list = std::make_unique<NewSampleBankList>(name, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* styleNode = context.GetStyledNode(&node);
    list->ReadCommonAttributes(node, styleNode);
    // Constants are expanded before the split, so one constant may stand for several
    // comma-separated names. The result filters factory and user banks alike.
    list->mIgnoredBanks =
        stlutils::Split(context.ExpandConstants(XMLUtils::GetAttributeOr("ignore-banks", &node, styleNode, "")), ",");
    list->SetSampleType(context.ExpandConstants(XMLUtils::GetAttributeOr("sample-type", &node, styleNode, "sample")));
    return list;
}

std::string NewSampleBankList::WithSubfolder(const std::string& root, const std::string& category) const
{
    // Root /r, category User and subfolder Kits give /r/User/Kits; without a subfolder the result
    // is /r/User.
    std::string folder = root + "/" + category;
    if (!mBankSubfolder.empty())
        folder += "/" + mBankSubfolder;
    return folder;
}

bool NewSampleBankList::IsFactoryItem(const NewSampleBrowserItem& item) const
{
    return item.IsReadOnly() && item.GetItemName() != mDefaultUserBank;
}

std::string NewSampleBankList::GetSelectedBankName() const
{
    const NewSampleBrowserItem* item = GetSelectedItem();
    return item != nullptr ? item->GetItemName() : std::string();
}

//--- Rows ------------------------------------------------------------------------

void NewSampleBankList::FillItems(bool, bool)
{
    if (mBankMode)
        FillBanks();
    else
        FillUserFolders();
}

void NewSampleBankList::FillBanks()
{
    const std::string factory = WithSubfolder(GetFolder(), "Factory");
    std::error_code error;
    if (fs::is_directory(fs::u8path(factory), error))
        for (const std::string& name : ListBankNames(factory, mIgnoredBanks))
            InsertItem(std::make_unique<NewSampleBrowserItem>(name, true, true, mStyle, false, true, false),
                       mItems.size(), false);
    const std::size_t factoryCount = mItems.size();

    const std::string user = WithSubfolder(GetUserRoot(), "User");
    std::vector<std::string> names;
    fs::create_directories(fs::u8path(user), error);
    // Runs only if the first creation succeeded, so the single check below covers both. A folder
    // that already exists is no error. On failure the factory rows stay and no user rows are
    // added.
    if (!error && !mDefaultUserBank.empty())
        fs::create_directories(fs::u8path(user + "/" + mDefaultUserBank), error);
    if (error)
        CLOG("sample", CLog::kError, "Failed to create sample default user bank directory: ", error.message());
    else
        names = ListBankNames(user, mIgnoredBanks);
    for (const std::string& name : names)
    {
        // The default user bank goes right behind the factory rows, wherever its name falls in the
        // listing. With 4 factory banks it is inserted at index 4 and pushes down user rows
        // already there; the others are appended.
        const std::size_t at = name == mDefaultUserBank ? factoryCount : mItems.size();
        InsertItem(std::make_unique<NewSampleBrowserItem>(name, false, true, mStyle, name == mDefaultUserBank, true,
                                                          false),
                   at, true);
    }
}

void NewSampleBankList::FillUserFolders()
{
    for (const std::string& folder : ReadUserFolders(GetUserRoot()))
        InsertItem(std::make_unique<NewSampleBrowserItem>(folder, false, false, mStyle, false, true, false),
                   mItems.size(), true);
}

std::uint32_t NewSampleBankList::LayoutItems()
{
    const float w = static_cast<float>(getWidth());
    // Height 0 and negative paddings mean "derive from the size", while a padding of 0 is kept as
    // a real value. A list 300 wide without settings gets rows 51 high, with paddings of 25 across
    // and 10 down, the fractions being cut.
    const int h = mStyle.itemHeight != 0.0f ? Scaled(mStyle.itemHeight) : static_cast<int>(w * 0.17f);
    const int px = mStyle.itemPaddingX < 0.0f ? static_cast<int>(w * 0.084f) : Scaled(mStyle.itemPaddingX);
    const int py = mStyle.itemPaddingY < 0.0f ? static_cast<int>(static_cast<float>(h) * 0.2f)
                                              : Scaled(mStyle.itemPaddingY);
    return PlaceItems(h, px, py, 0.0f);
}

//--- Choices ---------------------------------------------------------------------

void NewSampleBankList::SelectItemByPath(const std::string& path)
{
    NewSampleBrowserList::SelectItemByPath(path);
    if (NewSampleBrowserItem* item = GetSelectedItem())
        mChosenItem = item;
}

void NewSampleBankList::ChooseItem(NewSampleBrowserItem* item, bool)
{
    if (item == nullptr)
        return;
    // Stored before the owner is told: a refill during BankSelected can then replace or clear the
    // pointer, whereas storing it afterwards could keep a row that is gone.
    mChosenItem = item;
    if (mOwner != nullptr)
        mOwner->BankSelected(item->GetItemName(), IsFactoryItem(*item));
    // The owner may have refilled the list: reveal the row only while it lives.
    for (const auto& row : mItems)
        if (row.get() == item)
        {
            RevealAndFocus(*item);
            break;
        }
}

void NewSampleBankList::RemoveConfirmed(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->BankRemoved(name);
}

std::string NewSampleBankList::GetRemoveQuestion(const std::string& name) const
{
    const std::string& t = mSampleType;
    return "Are you sure you want to delete bank " + name + "? All presets using " + t +
           "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

void NewSampleBankList::ItemRemoved(NewSampleBrowserItem* item)
{
    // The rows belong to mItems and this pointer does not own one, so it must be dropped together
    // with its row.
    if (item == mChosenItem)
        mChosenItem = nullptr;
}

bool NewSampleBankList::keyPressed(const juce::KeyPress& key)
{
    const auto n = static_cast<std::int64_t>(mItems.size());
    const std::int64_t k = GetSelectedIndex(true);
    // Without a selection both arrows go to row 0. Down wraps: with 3 rows it runs 0, 1, 2, 0. Up
    // does not: from row 0 it asks for row -1, and the null check below then leaves the selection
    // alone.
    std::int64_t next = -1;
    if (key == juce::KeyPress::upKey)
        next = k == -1 ? 0 : k - 1;
    else if (key == juce::KeyPress::downKey)
        next = k == -1 ? 0 : k == 0 ? (n == 1 ? 0 : 1) : (k + 1) % std::max<std::int64_t>(1, n);
    else if (key == juce::KeyPress::rightKey)
    {
        if (mOwner != nullptr)
            mOwner->GoToSampleList();
        return true;
    }
    else
        return false;
    if (NewSampleBrowserItem* item = GetItem(next))
    {
        ChooseItem(item, false);
        SetSelectedIndex(next, true);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
