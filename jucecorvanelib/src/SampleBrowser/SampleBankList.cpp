#include "jucecorvanelib/src/SampleBrowser/SampleBankList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

SampleBankList::SampleBankList(const std::string& name, DeclarativeUI::UIBuilder& builder)
    : NewSampleBrowserList(name, builder)
{
    RegisterSignal("IsAdditionalElementClick", &mIsAdditionalElementClick);
}

std::unique_ptr<SampleBankList> SampleBankList::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    auto list = std::make_unique<SampleBankList>(name, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* styleNode = context.GetStyledNode(&node);
    list->ReadCommonAttributes(node, styleNode);
    list->mIgnoredBanks =
        stlutils::Split(context.ExpandConstants(XMLUtils::GetAttributeOr("ignore-banks", &node, styleNode, "")), ",");
    list->SetSampleType(context.ExpandConstants(XMLUtils::GetAttributeOr("sample-type", &node, styleNode, "sample")));
    list->mAdditionalElementName =
        context.ExpandConstants(XMLUtils::GetAttributeOr("additional-element-name", &node, styleNode, ""));
    return list;
}

std::string SampleBankList::WithSubfolder(const std::string& root, const std::string& category) const
{
    std::string folder = root + "/" + category;
    if (!mBankSubfolder.empty())
        folder += "/" + mBankSubfolder;
    return folder;
}

void SampleBankList::SetFolder(const std::string& folder, bool force, bool notRemovable, bool defaultRow)
{
    if (!IsExistingFolder(folder))
        return;
    NewSampleBrowserList::SetFolder(folder, force, notRemovable, defaultRow);
}

void SampleBankList::FillItems(bool, bool)
{
    const auto add = [this](const std::string& name, bool removable, bool logo, bool withContainer) {
        NewSampleBrowserItem* item = InsertItem(
            std::make_unique<NewSampleBrowserItem>(name, !removable, logo, mStyle, false, true, false), mItems.size(),
            false);
        if (withContainer)
            item->SetContainer(this);
        return item;
    };
    std::error_code error;
    if (mListFactory)
    {
        if (!mAdditionalElementName.empty())
            add(mAdditionalElementName, false, true, false);
        const std::string factory = WithSubfolder(GetFolder(), "Factory");
        if (fs::is_directory(fs::u8path(factory), error))
            for (const std::string& name : ListBankNames(factory, mIgnoredBanks))
                add(name, false, true, false);
    }
    if (!mListUser)
        return;
    const std::string user = WithSubfolder(mUserRoot.empty() ? GetFolder() : mUserRoot, "User");
    fs::create_directories(fs::u8path(user), error);
    if (!error && !mDefaultUserBank.empty())
        fs::create_directories(fs::u8path(user + "/" + mDefaultUserBank), error);
    if (error)
    {
        CLOG("sample", CLog::kError, "Failed to create sample default user bank directory: ", error.message());
        return;
    }
    std::vector<std::string> names = ListBankNames(user, mIgnoredBanks);
    if (!mDefaultUserBank.empty())
        for (const std::string& name : names)
            if (name == mDefaultUserBank)
                add(name, false, false, true);
    for (const std::string& name : names)
        if (name != mDefaultUserBank || mDefaultUserBank.empty())
            add(name, true, false, true);
}

std::uint32_t SampleBankList::LayoutItems()
{
    const float w = static_cast<float>(getWidth());
    const int h = static_cast<int>(w * 0.17f);
    const int gap = -static_cast<int>(static_cast<float>(h) * -0.2f);
    return PlaceItems(h, getWidth() - static_cast<int>(w * 0.916f), gap, 0.0f);
}

void SampleBankList::ChooseItem(NewSampleBrowserItem* item, bool)
{
    if (item == nullptr)
        return;
    const std::string name = item->GetItemName();
    if (mOwner != nullptr)
        mOwner->BankSelected(name);
    SelectByName(name);
    // The owner may have refilled the list: reveal the row only while it lives.
    for (const auto& row : mItems)
        if (row.get() == item)
        {
            RevealAndFocus(*item);
            break;
        }
}

void SampleBankList::RemoveConfirmed(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->BankRemoved(name);
}

std::string SampleBankList::GetRemoveQuestion(const std::string& name) const
{
    const std::string& t = mSampleType;
    return "Are you sure you want to delete bank " + name + " ? All presets using " + t +
           "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

bool SampleBankList::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::rightKey)
    {
        if (mOwner != nullptr)
            mOwner->GoToSampleList();
        return true;
    }
    if (key != juce::KeyPress::upKey && key != juce::KeyPress::downKey)
        return false;
    const std::int64_t next = StepListIndex(mSelectedIndex, static_cast<std::int64_t>(mItems.size()),
                                            key == juce::KeyPress::downKey);
    if (NewSampleBrowserItem* item = GetItem(next))
    {
        ChooseItem(item, false);
        mSelectedIndex = next;
    }
    return true;
}

void SampleBankList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    if (item == nullptr || item->GetItemName() == mSelectedPath)
        return;
    if (!item->GetItemName().empty())
        mIsAdditionalElementClick(item->GetItemName() == mAdditionalElementName ? 1 : 0);
    ChooseItem(item, false);
}

} // namespace Corvane::JuceCorvaneLib
