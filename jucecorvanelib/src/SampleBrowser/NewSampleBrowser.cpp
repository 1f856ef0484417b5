// The sample browser's creation, its children, the view of its parameters,
// the list refreshes, choices, stepping and keys. Imports and removals are
// in NewSampleBrowserImports.cpp.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{

constexpr std::size_t kMaxSamplePathBytes = ISamplesManager::AudioSample::kPathBytes;

// Parameter data may carry zero bytes after the path. Cutting at the first one lets
// UpdateViewFromModel recognise an unset path with a plain empty() test; text without a zero comes
// back whole.
std::string TextUpToZero(std::string text)
{
    const auto zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

} // namespace

//--- Creation ----------------------------------------------------------------------

NewSampleBrowser::NewSampleBrowser(const std::string& name, DeclarativeUI::UIBuilder& builder, Params params,
                                   Config config)
    : SmartComponent(name), IViewControlled(&builder, params.bound, this), mParams(std::move(params)),
      mConfig(std::move(config)), mBuilder(builder)
{
    // The discrete value of the current-sample parameter is used as an index into samplePaths, so
    // it must offer exactly one value per path. The value -1 means that no such parameter is
    // bound, and the check is skipped.
    if (mParams.currentSample != -1 &&
        GetParameterController(mParams.currentSample).GetNbItems() != static_cast<int>(mParams.samplePaths.size()))
        CORVANE_THROW("SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.");
    for (int id : mParams.samplePaths)
        if (!GetParameterController(id).IsData())
            CORVANE_THROW("SampleBrowser : Sample path param must be a data.");
    if (mConfig.factoryRoot.empty())
        CORVANE_THROW("SampleBrowser : sample root folder not defined.");
    // Without a sample-path parameter there is nothing to choose for.
    if (mParams.samplePaths.empty())
        CORVANE_THROW("SampleBrowser : at least one sample-path parameter is needed.");
    // Runs after the factory root has been checked, so the user root is never left empty either.
    // With one root, Factory and User are simply two folders side by side below it.
    if (mConfig.userRoot.empty())
        mConfig.userRoot = mConfig.factoryRoot;
    // The suffix has to be ready before Category is called on the next line, which appends it. A
    // subfolder Kits gives the suffix /Kits and the category Factory/Kits; without a subfolder the
    // category is plain Factory.
    mBankSuffix = mConfig.bankSubfolder.empty() ? std::string() : "/" + mConfig.bankSubfolder;
    mCurrentCategory = Category(true);
    mShownCategory = mCurrentCategory;
    RegisterSignalsAndSlots();
}

NewSampleBrowser::~NewSampleBrowser()
{
    // A button that was deleted before the browser has been set to null by
    // onSmartComponentDeleted, so the loop does not touch a dead component.
    for (SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<NewSampleBrowser> NewSampleBrowser::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    Params params;
    if (!attributes.paramIndices.empty())
    {
        params.bound = attributes.paramIndices;
        // Ids and entry names are paired by position, and the loop stops at the end of the shorter
        // list. Entries with other names stay in params.bound but get no role here.
        for (std::size_t i = 0; i < attributes.paramIndices.size() && i < attributes.entries.size(); ++i)
        {
            const std::string& entry = attributes.entries[i];
            const int id = attributes.paramIndices[i];
            // A prefix match, so sample-path1 and sample-path2 both count as slots. The entry
            // cue-sample-path does not begin with the prefix and reaches the next branch.
            if (entry.rfind("sample-path", 0) == 0)
                params.samplePaths.push_back(id);
            else if (entry == "cue-sample-path")
                params.cueSamplePath = id;
            else if (entry == "current-sample")
                params.currentSample = id;
        }
        // Slots are ordered by parameter id and not by their order in the node. Ids 12, 10 and 11
        // become 10, 11 and 12, so a current-sample index of 1 means parameter 11.
        std::sort(params.samplePaths.begin(), params.samplePaths.end());
    }
    else if (attributes.paramIndex != -1)
        params.bound.push_back(attributes.paramIndex);

    Config config;
    // Without a samples manager both roots stay empty, and the constructor then throws because it
    // has no factory root.
    if (context.samplesManager != nullptr)
    {
        config.factoryRoot = context.samplesManager->GetSamplesFolder();
        config.userRoot = context.samplesManager->GetUserSamplesFolder();
    }
    const XmlNode* styleNode = context.GetStyledNode(&node);
    const auto required = [&](const char* attribute) {
        return context.ExpandConstants(XMLUtils::GetRequiredAttribute(attribute, &node, styleNode, ""));
    };
    config.defaultBank = required("default-bank");
    config.defaultSample = required("default-sample");
    config.defaultUserBank = required("default-user-bank");
    config.bankSubfolder = context.ExpandConstants(XMLUtils::GetAttributeOr("bank-subfolder", &node, styleNode, ""));
    return std::make_unique<NewSampleBrowser>(name, builder, std::move(params), std::move(config));
}

void NewSampleBrowser::RegisterSignalsAndSlots()
{
    RegisterSignal("FileNameChanged", &mFileNameChanged);
    RegisterSignal("SamplePathChanged", &mSamplePathChanged);
    RegisterSignal("OpenFolderNavigator", &mOpenFolderNavigator);
    RegisterSignal("OpenFileNavigator", &mOpenFileNavigator);
    RegisterSignal("RemovedSample", &mRemovedSample);
    RegisterSignal("RemovedFolder", &mRemovedFolder);
    RegisterSignal("SwitchedToFactoryBankList", &mSwitchedToFactoryBankList);
    RegisterSignal("SampleDoubleClicked", &mSampleDoubleClicked);

    using Text = std::function<void(const std::string&)>;
    using None = std::function<void()>;
    RegisterSlot<void(const std::string&)>("AddFolder", Text([this](const std::string& path) { ImportFolder(path, true); }));
    RegisterSlot<void(const std::string&)>("AddSample",
                                           Text([this](const std::string& path) { ImportSample(path, true, true); }));
    RegisterSlot<void(const std::string&)>("AddSamples", Text([this](const std::string& text) {
                                               const std::vector<std::string> parts = stlutils::Split(text, ";");
                                               for (const std::string& part : parts)
                                                   ImportSample(part, false, parts.size() == 1);
                                               // One refresh serves all the parts, which is why
                                               // each import above passes false where AddSample
                                               // passes true. The sample list is forced to reload,
                                               // the bank list is not.
                                               RefreshLists(false, true, true, false);
                                           }));
    RegisterSlot<void(const std::string&)>("AddMultipleSamples",
                                           Text([this](const std::string& text) { ImportList(text); }));
    RegisterSlot<void()>("LoadPrevious", None([this] { MoveSelection(-1, true); }));
    RegisterSlot<void()>("LoadNext", None([this] { MoveSelection(1, true); }));
    RegisterSlot<void()>("LoadingFailed", None([this] { ShowLoadingFailed({}); }));
    RegisterSlot<void(const std::string&)>("LoadInSampleRoot",
                                           Text([this](const std::string& text) { LoadInSampleRoot(text); }));
    RegisterSlot<void(int)>("ViewFactoryBankList", std::function<void(int)>([this](int view) { ShowBankList(view); }));
    RegisterSlot<void()>("CloseBrowser", None([this] { Hide(); }));
    RegisterSlot<void()>("ClearSelection", None([this] {
                             // This clears the view's copy and writes no parameter. The next
                             // UpdateViewFromModel for the active slot reads the path back from
                             // the parameter.
                             mCurrentSample.clear();
                             RefreshLists(true, true, true, false);
                         }));
}

void NewSampleBrowser::UpdateAfterChildrenLoading()
{
    // Children are found by the browser's own name plus a fixed suffix: a browser named samples
    // needs samples_FactoryBankList, samples_Close and so on. A missing one throws, so the code
    // after this step can count on having all six.
    const std::string name = getName().toStdString();
    // A zoomable parent holds its content outside its named children: the
    // builder's registry finds it there.
    const auto lookUp = [&](const std::string& childName) {
        SmartComponent* child = FindChildRecursive(childName, true);
        return child != nullptr ? child : mBuilder.FindComponent(childName);
    };
    const auto find = [&](const char* suffix, const char* what) {
        SmartComponent* child = lookUp(name + suffix);
        if (child == nullptr)
            CORVANE_THROW(std::string("SampleBrowser : couldn't find ") + what);
        return child;
    };
    // The null pointer passed as kind is never read; it only carries the type to cast to. A child
    // that exists with another type fails the cast and is reported just like a missing one.
    const auto findAs = [&](auto* kind, const char* suffix, const char* what) {
        using T = std::remove_pointer_t<decltype(kind)>;
        T* child = dynamic_cast<T*>(lookUp(name + suffix));
        if (child == nullptr)
            CORVANE_THROW(std::string("SampleBrowser : couldn't find ") + what);
        return child;
    };
    mFactoryBankList = findAs(static_cast<NewSampleBankList*>(nullptr), "_FactoryBankList",
                              "sample factory bank list component.");
    mUserBankList = findAs(static_cast<NewSampleBankList*>(nullptr), "_UserBankList",
                           "sample user bank list component.");
    mSampleList = findAs(static_cast<NewSampleList*>(nullptr), "_SampleList", "sample list component.");
    mCloseButton = find("_Close", "close button.");
    mImportFolderButton = find("_ImportFolder", "import folder button.");
    mImportSampleButton = find("_ImportSample", "import sample button.");
    for (NewSampleBankList* list : {mFactoryBankList, mUserBankList})
    {
        // Both lists get the same owner and roots before any refresh, since their fills read these
        // values. They differ in the mode set below: one lists banks, the other user folders.
        list->SetOwner(this);
        list->SetDefaultUserBank(mConfig.defaultUserBank);
        list->SetBankSubfolder(mConfig.bankSubfolder);
        list->SetUserRoot(mConfig.userRoot);
    }
    mFactoryBankList->SetBankMode(true);
    mUserBankList->SetBankMode(false);
    mSampleList->SetOwner(this);
    mSampleList->SetDefaultEntryName(mConfig.defaultSample);
    for (SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        button->AddListener(this);
    mCurrentBankList = mFactoryBankList;
}

void NewSampleBrowser::InitAfterAllGUILoaded()
{
    UpdateViewFromModel(GetActiveSamplePathId());
    mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder.FindComponent("MessagePopup"));
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

//--- The parameters ----------------------------------------------------------------

int NewSampleBrowser::GetActiveSamplePathId() const
{
    // Without a current-sample parameter the first slot, the one with the lowest id, is the active
    // one. The constructor refuses an empty samplePaths, so front() has an element to return.
    if (mParams.currentSample == -1)
        return mParams.samplePaths.front();
    const int index = GetParameterController(mParams.currentSample).GetDiscreteIndex();
    const int last = static_cast<int>(mParams.samplePaths.size()) - 1;
    // Clamping keeps a value outside the slots usable: with 3 paths, index 5 selects the last slot
    // and -1 the first.
    return mParams.samplePaths[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

std::string NewSampleBrowser::Category(bool factory) const
{
    return (factory ? "Factory" : "User") + mBankSuffix;
}

std::string NewSampleBrowser::CategoryFolder(const std::string& category) const
{
    // Tested as a prefix because the category may carry the bank suffix: User/Kits belongs to the
    // user root just as User does, and everything else goes to the factory root.
    const bool user = category.rfind("User", 0) == 0;
    return (user ? mConfig.userRoot : mConfig.factoryRoot) + "/" + category;
}

std::string NewSampleBrowser::ReadParamText(int paramId) const
{
    return TextUpToZero(GetParameterController(paramId).GetDataText());
}

void NewSampleBrowser::UpdateViewFromModel(int paramId)
{
    // A slot change is handled as a change of the path in the newly active slot. The second test
    // matters because -1 also marks an unbound parameter and must not match here.
    if (paramId == mParams.currentSample && paramId != -1)
    {
        UpdateViewFromModel(GetActiveSamplePathId());
        return;
    }
    const int active = GetActiveSamplePathId();
    const bool cue = paramId == mParams.cueSamplePath && paramId != -1;
    // Paths of inactive slots are ignored; they are read when their slot becomes active.
    if (paramId != active && !cue)
        return;
    const std::string value = ReadParamText(paramId);
    if (value.empty())
    {
        // An empty path stands for the default sample, so the view points at the default factory
        // bank. If no default sample is configured, category and bank keep their last values.
        if (!mConfig.defaultSample.empty())
        {
            mCurrentCategory = Category(true);
            mCurrentBank = mConfig.defaultBank;
        }
        if (paramId == active)
            mCurrentSample = mConfig.defaultSample;
    }
    else
    {
        const bool insideRoot = IsInsideRoot(value, mConfig.factoryRoot) || IsInsideRoot(value, mConfig.userRoot);
        const std::string path = ToForwardSlashes(value);
        (paramId == active ? mCurrentSample : mCueSample) = path;
        std::string folder = GetDirectoryOfPath(path);
        if (mUserFolderView)
        {
            // A user folder may hold its samples in deeper folders, so the bank is found by
            // climbing mDepth levels. For /s/A/B/x.wav and depth 1 the folder /s/A/B becomes /s/A.
            // In this view the bank is a full path and not a bare name.
            for (std::int64_t i = 0; i < mDepth; ++i)
                folder = GetDirectoryOfPath(folder);
            mCurrentBank = folder;
        }
        else
            mCurrentBank = GetFileNameOfPath(folder);
        // Example with the suffix /Kits: /r/Factory/Kits/Bank1/x.wav gives bank Bank1 and category
        // folder /r/Factory/Kits, whose parent is named Factory, so the category becomes
        // Factory/Kits. Without a suffix, /r/User/Bank1/x.wav gives the category User directly
        // from the folder's name.
        const std::string categoryFolder = GetDirectoryOfPath(folder);
        if (mBankSuffix.empty())
        {
            if (mParams.cueSamplePath == -1)
                mCurrentCategory = GetFileNameOfPath(categoryFolder);
        }
        else if (!mUserFolderView)
            mCurrentCategory = GetFileNameOfPath(GetDirectoryOfPath(categoryFolder)) + mBankSuffix;
        else
            mCurrentCategory = categoryFolder;
        // A path below a root can still lie too deep to name a known category. Without a suffix,
        // /r/Factory/Bank1/Sub/x.wav yields the category Bank1, so the view falls back to the
        // default factory bank. Paths outside the roots keep what was derived.
        if (insideRoot && mCurrentCategory != Category(true) && mCurrentCategory != Category(false))
        {
            mCurrentBank = mConfig.defaultBank;
            mCurrentCategory = Category(true);
        }
    }
    // A cue moves the selection at most. It returns before the signals below, which announce the
    // active sample.
    if (cue)
    {
        RefreshLists(false, false, false, true);
        return;
    }
    RefreshLists(false, false, false, false);
    mFileNameChanged(mCurrentSample.empty() ? std::string("Empty") : RemoveExtension(GetFileNameOfPath(mCurrentSample)));
    if (!mCurrentSample.empty())
        mSamplePathChanged(mCurrentSample);
}

bool NewSampleBrowser::WriteSamplePath(int paramId, const std::string& text)
{
    // The length is counted in bytes, not letters. A refused path leaves the parameter unchanged,
    // and the false result lets SampleCued skip taking the focus.
    if (text.size() > kMaxSamplePathBytes)
    {
        CLOG("sample", CLog::kError, "The selected sample path is too long to be loaded. (", text, ").");
        ShowLoadingFailed("Sample path is too long.");
        return false;
    }
    SetParamData(paramId, std::vector<std::uint8_t>(text.begin(), text.end()), true);
    return true;
}

//--- Lists ---------------------------------------------------------------------------

void NewSampleBrowser::RefreshLists(bool forceBanks, bool forceSamples, bool setFolder, bool cueMode)
{
    // The shown bank and category are what the lists display; the current ones are where the
    // active sample lies. They part ways while the user browses, and a sample is marked only when
    // they agree. An empty shown bank falls back to the default bank.
    const std::string bank = mShownBank.empty() ? mConfig.defaultBank : mShownBank;
    if (mCurrentBankList != nullptr)
    {
        // The bank list comes first because selecting its row decides mShownBankIsFactory, which
        // the sample list's folder call below depends on. Without a selected row the former value
        // stays.
        mCurrentBankList->SetFolder(mConfig.factoryRoot, forceBanks, true, false);
        mCurrentBankList->SelectItemByPath(bank);
        if (const NewSampleBrowserItem* selected = mCurrentBankList->GetSelectedItem())
            mShownBankIsFactory = mCurrentBankList->IsFactoryItem(*selected);
    }
    if (mSampleList == nullptr)
        return;
    // The folder is either the bank itself, when user folders are shown and its name is a full
    // path, or root, category and bank joined. The last argument is true just for the default
    // factory bank, and only if a default sample is configured.
    if (setFolder)
    {
        if (mUserFolderView)
            mSampleList->SetFolder(bank, forceSamples, false, false);
        else
            mSampleList->SetFolder(CategoryFolder(mShownCategory) + "/" + bank, forceSamples, mShownBankIsFactory,
                                   mShownBankIsFactory && bank == mConfig.defaultBank &&
                                       !mConfig.defaultSample.empty());
    }
    // In the user folder view the bank is a full path, which identifies the place by itself, so
    // the category is not compared.
    const bool sameCategory = mUserFolderView || mCurrentCategory == mShownCategory;
    if (cueMode)
    {
        if (sameCategory && mCurrentBank == bank)
            mSampleList->SelectItemByPath(mCueSample, true);
    }
    else if (sameCategory && mCurrentBank == bank)
        mSampleList->SelectItemByPath(mCurrentSample, false);
    else
        mSampleList->DeselectItem();
}

void NewSampleBrowser::Show()
{
    // Opening returns to the bank of the active sample, whatever was browsed before. The copies
    // must precede the refresh, which reads the shown values.
    mShownCategory = mCurrentCategory;
    mShownBank = mCurrentBank;
    RefreshLists(true, true, true, false);
    GoToBankList();
    setVisible(true);
    TakeFocus();
}

void NewSampleBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    setVisible(false);
}

void NewSampleBrowser::TakeFocus()
{
    // A list of the browser holding the keys keeps them: its arrows are its own.
    if (hasKeyboardFocus(true))
        return;
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void NewSampleBrowser::ShowBankList(int view)
{
    // View 0 shows the user folders, a positive view the factory banks and a negative one the user
    // banks. The mode is stored even when the function returns early below.
    mUserFolderView = view == 0;
    if (mSampleList != nullptr)
        mSampleList->SetUserFolderView(mUserFolderView);
    // During SwitchToCategory the signal may lead back here. That function has already set list,
    // category and bank, so they must not be worked out again.
    if (mSwitching || mFactoryBankList == nullptr)
        return;
    const std::string category = view > 0 ? Category(true) : Category(false);
    NewSampleBankList* list = mUserFolderView ? mUserBankList : mFactoryBankList;
    // The selected name is taken from the list shown so far, before mCurrentBankList changes, so a
    // bank of the same name stays chosen in the new view.
    std::string bank = mCurrentBankList != nullptr ? mCurrentBankList->GetSelectedBankName() : std::string();
    if (bank.empty())
        bank = view > 0 ? mConfig.defaultBank : mConfig.defaultUserBank;
    if (category == mShownCategory && list == mCurrentBankList && bank == mShownBank)
        return;
    mShownCategory = category;
    mCurrentBankList = list;
    mShownBank = bank;
    RefreshLists(true, true, true, false);
}

void NewSampleBrowser::SwitchToCategory(bool factory, const std::string& bank)
{
    mShownCategory = Category(factory);
    mCurrentBankList = mUserFolderView ? mUserBankList : mFactoryBankList;
    mShownBank = bank;
    // The flag spans just the signal. Nothing is refreshed here, so a caller has to call
    // RefreshLists to see the new category.
    mSwitching = true;
    mSwitchedToFactoryBankList(factory ? 1 : 0);
    mSwitching = false;
}

//--- Owner operations ------------------------------------------------------------------

void NewSampleBrowser::BankSelected(const std::string& name, bool isFactory)
{
    // Choosing a bank changes what is shown and writes no parameter. Both values are set before
    // the refresh, which builds the sample folder from them.
    mShownBank = name;
    mShownCategory = Category(isFactory);
    RefreshLists(false, false, true, false);
}

void NewSampleBrowser::GoToSampleList()
{
    if (mSampleList == nullptr)
        return;
    // With no selected row the first one is taken. In an empty list GetItem finds nothing and no
    // sample is chosen.
    std::int64_t index = mSampleList->GetSelectedIndex(true);
    if (index == -1)
    {
        index = 0;
        mSampleList->SetSelectedIndex(0, true);
    }
    if (NewSampleBrowserItem* item = mSampleList->GetItem(index))
        mSampleList->ChooseItem(item, true);
}

void NewSampleBrowser::GoToBankList()
{
    if (mCurrentBankList == nullptr || mCurrentBankList->hasKeyboardFocus(false))
        return;
    mCurrentBankList->setWantsKeyboardFocus(true);
    mCurrentBankList->grabKeyboardFocus();
}

void NewSampleBrowser::SampleSelected(const std::string& path, bool emptyEntry, std::int64_t depth)
{
    // The depth must be stored before the path is written: UpdateViewFromModel uses it to climb
    // from the sample's folder to its bank. The empty entry is written as empty text, which that
    // method reads as the default sample.
    mDepth = depth;
    WriteSamplePath(GetActiveSamplePathId(), emptyEntry ? std::string() : path);
}

void NewSampleBrowser::SampleCued(const std::string& path, std::int64_t depth)
{
    mDepth = depth;
    if (mParams.cueSamplePath == -1)
    {
        // Without a cue parameter a cue would land on another bound parameter.
        if (!mCueWithoutParamLogged)
            CLOG("sample", CLog::kError, "SampleBrowser ", getName().toStdString(),
                 ": a sample was cued but no cue-sample-path parameter is bound");
        mCueWithoutParamLogged = true;
        return;
    }
    if (WriteSamplePath(mParams.cueSamplePath, path))
        TakeFocus();
}

void NewSampleBrowser::CloseRequested(const std::string&)
{
    Hide();
    mSampleDoubleClicked();
}

void NewSampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mCloseButton)
        Hide();
    else if (component == mImportFolderButton)
        mOpenFolderNavigator();
    else if (component == mImportSampleButton)
        mOpenFileNavigator();
}

void NewSampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (SmartComponent** button : {&mCloseButton, &mImportFolderButton, &mImportSampleButton})
        if (*button == component)
            *button = nullptr;
}

void NewSampleBrowser::LoadInSampleRoot(const std::string& text)
{
    // Expects one bank and one sample, as in Bank1/kick.wav; text with any other number of parts
    // is ignored.
    const std::vector<std::string> parts = stlutils::Split(text, "/", true);
    if (parts.size() != 2)
        return;
    BankSelected(parts[0], true);
    SampleSelected(parts[1], parts[1] == mConfig.defaultSample, 0);
}

void NewSampleBrowser::ShowLoadingFailed(const std::string& reason)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->ShowError("Loading failed",
                             "Failed to load sample" + (reason.empty() ? std::string(".") : ": " + reason));
}

void NewSampleBrowser::ShowImportFailed(const std::string& message)
{
    if (mMessagePopup != nullptr && !message.empty())
        mMessagePopup->ShowError("Import failed", message);
}

//--- Stepping and keys ------------------------------------------------------------------

void NewSampleBrowser::StepBank(int direction)
{
    const auto banks = static_cast<std::int64_t>(mCurrentBankList->GetItemCount());
    if (banks == 0)
        return;
    // Skips banks without samples. The limit of one try per bank ends the loop when all of them
    // are empty. The list pointers are not checked here; MoveSelection does so before calling.
    for (std::int64_t tries = 0; tries < banks; ++tries)
    {
        const std::int64_t k = mCurrentBankList->GetSelectedIndex(true);
        // Steps wrap at both ends. With 3 banks, back from 0 or from no selection goes to 2, and
        // forward from 2 or from no selection goes to 0.
        std::int64_t next = 0;
        if (direction < 0)
            next = k <= 0 ? banks - 1 : k - 1;
        else
            next = k < 0 || k + 1 >= banks ? 0 : k + 1;
        // Choosing the row reaches BankSelected, which gives the sample list its new folder; the
        // item count tested below is that of the new bank.
        mCurrentBankList->ChooseItem(mCurrentBankList->GetItem(next), false);
        mCurrentBankList->SetSelectedIndex(next, true);
        if (mSampleList->GetItemCount() != 0)
            return;
    }
}

void NewSampleBrowser::MoveSelection(int step, bool commit)
{
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    std::int64_t index = mSampleList->GetSelectedIndex(commit);
    // Nothing is selected when the lists show another bank than the active sample's. Stepping then
    // starts from the active sample, so the lists are first taken back to its bank. The index may
    // still be -1 afterwards.
    if (index == -1)
    {
        mShownCategory = mCurrentCategory;
        mShownBank = mCurrentBank;
        RefreshLists(true, true, true, false);
        index = mSampleList->GetSelectedIndex(commit);
    }
    const auto count = static_cast<std::int64_t>(mSampleList->GetItemCount());
    if (index + step < 0)
    {
        StepBank(-1);
        // The count is read again because StepBank has put another bank's samples into the list.
        mSampleList->SelectRelative(static_cast<std::int32_t>(mSampleList->GetItemCount()), commit, false);
    }
    else if (index + step >= count)
    {
        StepBank(1);
        const std::int64_t kept = mSampleList->GetSelectedIndex(commit);
        // The new list may already have a selection, and the step goes on from it: row 2 of 5
        // leads to row 3. No selection gives row 0, and so does a selection on the last row.
        const std::int64_t target =
            kept + 1 >= 0 && kept + 1 < static_cast<std::int64_t>(mSampleList->GetItemCount()) ? kept + 1 : 0;
        if (NewSampleBrowserItem* item = mSampleList->GetItem(target))
        {
            mSampleList->ChooseItem(item, commit);
            mSampleList->SetSelectedIndex(target, commit);
        }
    }
    else
        mSampleList->SelectRelative(step, commit, commit);
}

bool NewSampleBrowser::keyPressed(const juce::KeyPress& key)
{
    // Escape hides the browser and is then passed on: to the sample list in the user folder view,
    // otherwise to the false result at the end.
    if (key == juce::KeyPress::escapeKey)
        Hide();
    if (mUserFolderView)
        return mSampleList != nullptr && mSampleList->keyPressed(key);
    if (key == juce::KeyPress::returnKey)
    {
        if (mSampleList != nullptr && mCurrentBankList != nullptr)
        {
            // Without a selection the index is -1, which is raised to 0 so that Return takes the
            // first sample. The key counts as handled even if the list is empty.
            const std::int64_t index = std::max<std::int64_t>(0, mSampleList->GetSelectedIndex(false));
            if (NewSampleBrowserItem* item = mSampleList->GetItem(index))
            {
                mSampleList->ChooseItem(item, true);
                mSampleList->SetSelectedIndex(index, true);
            }
        }
        return true;
    }
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::rightKey || key == juce::KeyPress::downKey)
    {
        // Right passes a step of 0, so it acts on the selected row instead of moving, unless no
        // row is selected. Unlike the LoadPrevious and LoadNext slots, the keys step without
        // commit.
        MoveSelection(key == juce::KeyPress::upKey ? -1 : key == juce::KeyPress::downKey ? 1 : 0, false);
        return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
