// The bank sample browser: creation and modes, its children, the view of
// its parameters, refreshes, choices, imports, removals and stepping.

#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserMessage.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Counted in bytes of the stored string. SampleSelected accepts exactly 256 and refuses 257.
constexpr std::size_t kMaxSamplePathLength = 256;

// Data parameters can carry zero bytes after the text. Everything from the first zero is dropped,
// so "a.wav\0\0" gives "a.wav", and a value starting with zero gives an empty text, which ShowPath
// treats as the default sample.
std::string TextUpToZero(std::string text)
{
    const auto zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

std::string StemOf(const std::string& path)
{
    return RemoveExtension(GetFileNameOfPath(ToForwardSlashes(path)));
}

} // namespace

//--- Creation ----------------------------------------------------------------------

SampleBrowser::Params SampleBrowser::ReadParams(const std::vector<int>& list, bool additional)
{
    // Three list shapes are understood: a lone path, a path with its additional parameter, or a
    // selector followed by one path per slot and, when enabled, one additional per slot in the
    // same slot order.
    Params params;
    params.bound = list;
    const std::size_t n = list.size();
    if (n == 0)
        CORVANE_THROW("SampleBrowser : Sample path param must be a data.");
    // With additionals, five entries give 5 / 2 = 2 slots: selector, two paths, two additionals.
    // Without them, three entries give 3 - 1 = 2 slots: selector and two paths.
    const std::size_t count = n == 1 ? 1 : additional ? n / 2 : n - 1;
    // A single slot needs no selector, so the list starts directly with the path and the selector
    // is left unset.
    if (count == 1)
    {
        params.paths.push_back(list[0]);
        if (additional && n > 1)
            params.additionals.push_back(list[1]);
        return params;
    }
    // A slot without its additional parameter would read another slot's.
    if (additional && n != 2 * count + 1)
        CORVANE_THROW("SampleBrowser : every slot needs its additional parameter.");
    params.selector = list[0];
    for (std::size_t k = 0; k < count; ++k)
        params.paths.push_back(list[k + 1]);
    // The additionals start after the selector and all paths. With two slots they are entries 3
    // and 4.
    if (additional)
        for (std::size_t k = 0; k < count; ++k)
            params.additionals.push_back(list[count + 1 + k]);
    return params;
}

// The base classes are built before the members, so params.bound is read before params is moved
// into mParams. The checks in the body then guarantee what the other methods index without
// testing.
SampleBrowser::SampleBrowser(const std::string& name, DeclarativeUI::UIBuilder& builder, Params params,
                             Config config)
    : SmartComponent(name), IViewControlled(&builder, params.bound, this), mParams(std::move(params)),
      mConfig(std::move(config)), mBuilder(builder)
{
    // The selector's discrete index is used as an index into the paths, so the two counts must
    // agree.
    if (mParams.selector != -1 &&
        GetParameterController(mParams.selector).GetNbItems() != static_cast<int>(mParams.paths.size()))
        CORVANE_THROW("SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.");
    for (int id : mParams.paths)
        if (!GetParameterController(id).IsData())
            CORVANE_THROW("SampleBrowser : Sample path param must be a data.");
    if (mConfig.factoryRoot.empty())
        CORVANE_THROW("SampleBrowser : sample root folder not defined.");
    // Without a separate user root both categories live below one folder and are told apart by
    // their "Factory" or "User" level alone.
    if (mConfig.userRoot.empty())
        mConfig.userRoot = mConfig.factoryRoot;
    // Must be set before Root() is first called just below. A subfolder "Kits" makes the roots
    // "Factory/Kits" and "User/Kits".
    mSuffix = mConfig.bankSubfolder.empty() ? std::string() : "/" + mConfig.bankSubfolder;
    mLoadedRoot = Root(true);
    mLoadedBank = mConfig.defaultBank;
    RegisterSignalsAndSlots();
}

// Detaches from the buttons that still exist. onSmartComponentDeleted clears the pointer of a
// button that went first, so no dead button is touched here.
SampleBrowser::~SampleBrowser()
{
    for (SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<SampleBrowser> SampleBrowser::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    std::vector<int> list = attributes.paramIndices;
    // A node bound to one parameter gives only paramIndex, which becomes a list of one.
    if (list.empty() && attributes.paramIndex != -1)
        list.push_back(attributes.paramIndex);

    const XmlNode* styleNode = context.GetStyledNode(&node);
    Config config;
    // Without a samples manager the roots are not filled in, and the constructor throws if the
    // factory root is empty.
    if (context.samplesManager != nullptr)
    {
        config.factoryRoot = context.samplesManager->GetSamplesFolder();
        config.userRoot = context.samplesManager->GetUserSamplesFolder();
    }
    const auto required = [&](const char* attribute) {
        return context.ExpandConstants(XMLUtils::GetRequiredAttribute(attribute, &node, styleNode, ""));
    };
    config.defaultBank = required("default-bank");
    config.defaultSample = required("default-sample");
    config.defaultUserBank = required("default-user-bank");
    config.bankSubfolder = context.ExpandConstants(XMLUtils::GetAttributeOr("bank-subfolder", &node, styleNode, ""));
    config.additional =
        XMLUtils::GetBoolAttributeOr("additional-parameters", &node, styleNode, false, context.GetDoubleConstants());
    // std::move is only a cast here and make_unique forwards by reference, so config.additional is
    // still readable whichever argument is evaluated first.
    return std::make_unique<SampleBrowser>(name, builder, ReadParams(list, config.additional), std::move(config));
}

void SampleBrowser::RegisterSignalsAndSlots()
{
    RegisterSignal("FileNameChanged", &mFileNameChanged);
    RegisterSignal("FileNameChangedOnIdx", &mFileNameChangedOnIdx);
    RegisterSignal("OpenFolderNavigator", &mOpenFolderNavigator);
    RegisterSignal("OpenFileNavigator", &mOpenFileNavigator);
    RegisterSignal("RemovedSample", &mRemovedSample);
    RegisterSignal("RemovedFolder", &mRemovedFolder);
    RegisterSignal("SwitchedToFactoryBankList", &mSwitchedToFactoryBankList);
    RegisterSignal("AdditionalDisplaySelected", &mAdditionalDisplaySelected);

    using Text = std::function<void(const std::string&)>;
    using None = std::function<void()>;
    using Int = std::function<void(int)>;
    RegisterSlot<void(const std::string&)>("AddFolder", Text([this](const std::string& p) { ImportFolder(p, true); }));
    RegisterSlot<void(const std::string&)>("AddSample",
                                           Text([this](const std::string& p) { ImportSample(p, true, true); }));
    RegisterSlot<void(const std::string&)>("AddSamples", Text([this](const std::string& text) {
                                               const std::vector<std::string> parts = stlutils::Split(text, ";");
                                               // A sample is loaded only when it is the sole one in
                                               // the text. Refreshing is held back until the loop
                                               // ends, so the lists are rebuilt once rather than
                                               // per file.
                                               for (const std::string& part : parts)
                                                   ImportSample(part, false, parts.size() == 1);
                                               Refresh(false, true);
                                           }));
    RegisterSlot<void(const std::string&)>("AddMultipleSamples", Text([this](const std::string& t) { ImportList(t); }));
    RegisterSlot<void()>("LoadPrevious", None([this] { Step(-1); }));
    RegisterSlot<void()>("LoadNext", None([this] { Step(1); }));
    RegisterSlot<void()>("LoadingFailed", None([this] { ShowLoadingFailed({}); }));
    RegisterSlot<void(const std::string&)>("LoadInSampleRoot",
                                           Text([this](const std::string& t) { LoadInSampleRoot(t); }));
    RegisterSlot<void(int)>("ViewFactoryBankList", Int([this](int value) { ViewBankList(value > 0); }));
    RegisterSlot<void(int)>("AdditionalParamTrigger", Int([this](int value) {
                                if (mParams.additionals.empty())
                                    return;
                                // The additional parameter goes to 0 only for a non-zero value
                                // while the factory list is shown. Value 1 over the user list, or
                                // value 0 over either list, writes 1.
                                const bool off = value != 0 && mShownIsFactory;
                                SetParamNormValue(mParams.additionals[static_cast<std::size_t>(GetCurrentSlot())],
                                                  off ? 0.0 : 1.0, true);
                            }));
    RegisterSlot<void()>("FactoryButtonClicked", None([this] {
                             if (mParams.additionals.empty() || mFactoryBankList == nullptr)
                                 return;
                             // The choice is read from the factory list even if the user list is
                             // the one on show. The default bank switches the additional parameter
                             // off, another bank switches it on.
                             const std::string& selected = mFactoryBankList->GetSelectedPath();
                             SetParamNormValue(mParams.additionals[static_cast<std::size_t>(GetCurrentSlot())],
                                               selected != mConfig.defaultBank ? 1.0 : 0.0, true);
                         }));
}

// Finds the children by this component's name plus a suffix and wires them up. The factory list,
// the sample list and the close button are mandatory, and the methods that dereference the lists
// directly rely on this having run.
void SampleBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // A zoomable parent holds its content outside its named children: the
    // builder's registry finds it there.
    const auto lookUp = [&](const std::string& suffix) {
        SmartComponent* child = FindChildRecursive(name + suffix, true);
        return child != nullptr ? child : mBuilder.FindComponent(name + suffix);
    };
    mFactoryBankList = dynamic_cast<SampleBankList*>(lookUp("_FactoryBankList"));
    if (mFactoryBankList == nullptr)
        CORVANE_THROW("SampleBrowser : couldn't find sample factory bank list component.");
    mUserBankList = dynamic_cast<SampleBankList*>(lookUp("_UserBankList"));
    mSampleList = dynamic_cast<SampleList*>(lookUp("_SampleList"));
    if (mSampleList == nullptr)
        CORVANE_THROW("SampleBrowser : couldn't find sample list component.");
    mCloseButton = lookUp("_Close");
    if (mCloseButton == nullptr)
        CORVANE_THROW("SampleBrowser : couldn't find close button.");
    mImportFolderButton = lookUp("_ImportFolder");
    mImportSampleButton = lookUp("_ImportSample");
    // The user list and the two import buttons come as a set. The sum is 0 for a factory-only
    // browser and 3 for full support; 1 or 2 means an incomplete layout and throws.
    const int present = (mUserBankList != nullptr) + (mImportFolderButton != nullptr) + (mImportSampleButton != nullptr);
    if (present != 0 && present != 3)
        CORVANE_THROW("SampleBrowser : To support user sample, define all children " + name + "_UserBankList, " +
                      name + "_ImportFolder, " + name +
                      "_ImportSample. Define none of them to support only Factory samples");
    for (SampleBankList* list : {mFactoryBankList, mUserBankList})
        if (list != nullptr)
        {
            list->SetOwner(this);
            list->SetDefaultUserBank(mConfig.defaultUserBank);
            list->SetBankSubfolder(mConfig.bankSubfolder);
            list->SetUserRoot(mConfig.userRoot);
        }
    // Each list is narrowed to its own category. When there is no user list, the factory list
    // stands in for both, still showing factory banks only.
    mFactoryBankList->SetListedRoots(true, false);
    if (mUserBankList != nullptr)
        mUserBankList->SetListedRoots(false, true);
    mSampleList->SetOwner(this);
    mSampleList->SetDefaultSampleName(mConfig.defaultSample);
    for (SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->AddListener(this);
    // Set directly rather than through SwitchBankList, so no signal is sent while children are
    // still being wired.
    mCurrentBankList = mFactoryBankList;
}

// Shows the current slot's value once the whole interface exists. The popup is fetched last, so a
// failure message raised before then is dropped by the null tests in the Show...Failed methods.
void SampleBrowser::InitAfterAllGUILoaded()
{
    UpdateViewFromModel(mParams.paths[static_cast<std::size_t>(GetCurrentSlot())]);
    mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder.FindComponent("MessagePopup"));
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

//--- The parameters ----------------------------------------------------------------

int SampleBrowser::GetCurrentSlot() const
{
    // The result can index paths and additionals without a further test: ReadParams stores at
    // least one path, and the clamp keeps the selector's value within range.
    if (mParams.selector == -1)
        return 0;
    const int last = static_cast<int>(mParams.paths.size()) - 1;
    return std::clamp(GetParameterController(mParams.selector).GetDiscreteIndex(), 0, last);
}

std::string SampleBrowser::Root(bool factory) const
{
    return (factory ? "Factory" : "User") + mSuffix;
}

// A root other than the user one, an empty one included, resolves below the factory root. With
// user root "/u", root "User/Kits" and bank "A" the result is "/u/User/Kits/A".
std::string SampleBrowser::BankFolder(const std::string& root, const std::string& bank) const
{
    const bool user = root == Root(false);
    return (user ? mConfig.userRoot : mConfig.factoryRoot) + "/" + root + "/" + bank;
}

bool SampleBrowser::AdditionalOn() const
{
    if (mParams.additionals.empty())
        return false;
    return GetParameterController(mParams.additionals[static_cast<std::size_t>(GetCurrentSlot())]).GetValue() >= 0.5f;
}

// Handles three cases: the selector changed, the current slot's path changed, or another slot's
// path changed. Only the first two touch the lists.
void SampleBrowser::UpdateViewFromModel(int paramId)
{
    // -1 is also the selector's value when there is none, so without this test it would pass for a
    // selector change.
    if (paramId == -1)
        return;
    const int current = mParams.paths[static_cast<std::size_t>(GetCurrentSlot())];
    if (paramId == mParams.selector)
    {
        // While this is set, ShowPath does not move the lists to the loaded bank. Both ways out of
        // this branch have to clear it, or later path changes would stop switching banks.
        mUpdatingFromSelector = true;
        if (mConfig.additional && !mParams.additionals.empty())
        {
            // With the additional parameter off, the slot is shown on the default factory bank and
            // its path is not read at all.
            if (!AdditionalOn())
            {
                mLoadedRoot = Root(true);
                mLoadedBank = mConfig.defaultBank;
                SwitchBankList(true, mConfig.defaultBank);
                Refresh(true, true);
                mUpdatingFromSelector = false;
                return;
            }
            // With the additional parameter on, the default bank is not kept on show. The switch
            // sets the shown bank to "Factory", and ShowPath leaves that in place because the flag
            // is set.
            if (mLoadedBank == mConfig.defaultBank && mLoadedRoot == Root(true))
            {
                mLoadedBank = "Factory";
                SwitchBankList(true, "Factory");
            }
        }
        ShowPath(current);
        mUpdatingFromSelector = false;
        return;
    }
    if (paramId == current)
    {
        ShowPath(current);
        return;
    }
    // A slot that is not current only has its name announced, with its index. A change to the
    // third path sends the stem and 2; an empty value sends "Empty".
    for (std::size_t k = 0; mParams.selector != -1 && k < mParams.paths.size(); ++k)
        if (mParams.paths[k] == paramId)
        {
            const std::string value = TextUpToZero(GetParameterController(paramId).GetDataText());
            mFileNameChangedOnIdx(value.empty() ? std::string("Empty") : StemOf(value), static_cast<int>(k));
        }
}

// Splits the stored path into loaded root, bank and name, then brings the lists and the name
// signals in line. The loaded fields describe the parameter, while the shown fields describe what
// the lists display, and the two may differ.
void SampleBrowser::ShowPath(int paramId)
{
    const std::string value = TextUpToZero(GetParameterController(paramId).GetDataText());
    if (value.empty())
    {
        // An empty value stands for the default sample, as SampleSelected writes it. If no default
        // sample is named, root and bank keep their last values and the name becomes "Empty" for
        // the listeners.
        if (!mConfig.defaultSample.empty())
        {
            mLoadedRoot = Root(true);
            mLoadedBank = mConfig.defaultBank;
        }
        mLoadedName = mConfig.defaultSample;
    }
    else
    {
        bool accepted = false;
        const std::string path = ToForwardSlashes(value);
        // "<root>/<Factory|User>[/<subfolder>]/<bank>/<file>", each category
        // below its own root.
        for (const bool factory : {true, false})
        {
            const std::string root = ToForwardSlashes(factory ? mConfig.factoryRoot : mConfig.userRoot);
            // The length test demands at least one character after the root and its slash, which
            // keeps the substr below within range.
            if (accepted || !IsInsideRoot(path, root) || path.size() <= root.size() + 1)
                continue;
            // With root "/s", the path "/s/Factory/Drums/Kick.wav" gives Factory, Drums and
            // Kick.wav: three levels, bank at index 1. With a subfolder there are four levels and
            // the bank is at index 2. Files lying deeper or higher are not accepted.
            const std::vector<std::string> parts = stlutils::Split(path.substr(root.size() + 1), "/", true);
            const std::size_t levels = mConfig.bankSubfolder.empty() ? 3 : 4;
            if (parts.size() != levels || parts[0] != (factory ? "Factory" : "User") ||
                (levels == 4 && parts[1] != mConfig.bankSubfolder))
                continue;
            mLoadedRoot = Root(factory);
            mLoadedBank = parts[levels - 2];
            accepted = true;
        }
        // The name is kept even for a path outside the expected layout, so the display still names
        // the file while the loaded bank falls back to the default factory bank.
        mLoadedName = StemOf(path);
        if (!accepted)
        {
            mLoadedBank = mConfig.defaultBank;
            mLoadedRoot = Root(true);
        }
    }
    // On a selector change the shown bank stays where it is, and Refresh then highlights the
    // sample only if it belongs to that bank.
    if (!(mUpdatingFromSelector && mParams.selector != -1))
        ShowBank(mLoadedRoot, mLoadedBank);
    Refresh(false, false);
    const std::string shown = mLoadedName.empty() ? std::string("Empty") : mLoadedName;
    mFileNameChanged(shown);
    mFileNameChangedOnIdx(shown, GetCurrentSlot());
}

//--- Lists ---------------------------------------------------------------------------

void SampleBrowser::ShowBank(const std::string& root, const std::string& bank)
{
    // With additional parameters enabled, an empty root together with an empty bank means nothing
    // is known yet, and the default factory bank is shown. Otherwise a root that is not the
    // factory one counts as user.
    if (!mConfig.additional || !root.empty() || !bank.empty())
        SwitchBankList(root == Root(true), bank);
    else
        SwitchBankList(true, mConfig.defaultBank);
}

// Changes the shown state and tells the listeners, but does not refill the lists; that takes a
// later Refresh.
void SampleBrowser::SwitchBankList(bool factory, const std::string& bank)
{
    mShownRoot = Root(factory);
    mCurrentBankList = !factory && mUserBankList != nullptr ? mUserBankList : mFactoryBankList;
    mShownBank = bank;
    // A listener may answer the signal by calling the ViewFactoryBankList slot. ViewBankList
    // returns at once while this is set; otherwise it would replace the bank just chosen with the
    // list's old selection.
    mSwitching = true;
    mSwitchedToFactoryBankList(factory ? 1 : 0);
    mSwitching = false;
}

// Turns to one category at the user's request. Unlike SwitchBankList it takes the bank from the
// list's own selection, so each list comes back to the row it was left on, or to its default bank
// if nothing is selected.
void SampleBrowser::ViewBankList(bool factory)
{
    if (mSwitching)
        return;
    mShownRoot = Root(factory);
    mCurrentBankList = !factory && mUserBankList != nullptr ? mUserBankList : mFactoryBankList;
    mShownBank = mCurrentBankList->GetSelectedPath();
    if (mShownBank.empty())
        mShownBank = factory ? mConfig.defaultBank : mConfig.defaultUserBank;
    Refresh(true, true);
}

// Brings both lists in line with the shown root and bank, then marks the loaded sample. The flags
// force a reload of the banks and of the samples separately.
void SampleBrowser::Refresh(bool forceBanks, bool forceSamples)
{
    if (mConfig.additional && !mParams.additionals.empty())
        mAdditionalDisplaySelected(AdditionalOn() ? 1 : 0);
    if (mCurrentBankList == nullptr || mSampleList == nullptr)
        return;
    // Both lists receive the factory root; the user list has its own root from SetUserRoot.
    mCurrentBankList->SetFolder(mConfig.factoryRoot, forceBanks, false, false);
    mCurrentBankList->SelectByName(mShownBank);
    // Set before the sample list is filled, since its arguments depend on it. BankRemoved and the
    // AdditionalParamTrigger slot read it later.
    mShownIsFactory = mCurrentBankList == mFactoryBankList;
    // The last argument is true only in the default factory bank, and only if a default sample is
    // named.
    mSampleList->SetFolder(BankFolder(mShownRoot, mShownBank), forceSamples, mShownIsFactory,
                           mShownIsFactory && mShownBank == mConfig.defaultBank && !mConfig.defaultSample.empty());
    // The same file name can occur in several banks, so the row is marked only when both root and
    // bank match the loaded ones.
    if (mLoadedRoot == mShownRoot && mLoadedBank == mShownBank)
        mSampleList->SelectByName(mLoadedName);
    else
        mSampleList->ClearSelection();
}

void SampleBrowser::Show()
{
    // The shown state is empty until a first bank was switched to, so it starts from the loaded
    // one.
    if (mShownRoot.empty() || mShownBank.empty())
        ShowBank(mLoadedRoot, mLoadedBank);
    Refresh(true, true);
    setVisible(true);
    // Comes after setVisible because TakeFocus grabs the focus only for a component that is
    // showing.
    if (mCurrentBankList != nullptr)
        TakeFocus(*mCurrentBankList);
}

void SampleBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    setVisible(false);
}

// The focus wish is recorded first, as JUCE ignores a grab by a component that does not want
// focus, and JUCE expects the component to be on screen when it grabs.
void SampleBrowser::TakeFocus(juce::Component& component)
{
    component.setWantsKeyboardFocus(true);
    if (component.isShowing())
        component.grabKeyboardFocus();
}

//--- Owner operations ------------------------------------------------------------------

void SampleBrowser::BankSelected(const std::string& name)
{
    // Browsing moves only the shown bank. The loaded bank and the parameter stay as they are until
    // a sample is chosen.
    mShownBank = name;
    Refresh(false, false);
}

// Lands on the selected sample, or on the first row if none is selected. An empty list is left
// alone.
void SampleBrowser::GoToSampleList()
{
    if (mSampleList == nullptr)
        return;
    NewSampleBrowserItem* item = mSampleList->GetSelectedItem();
    if (item == nullptr)
        item = mSampleList->GetItem(0);
    if (item != nullptr)
        mSampleList->SelectItem(item);
}

void SampleBrowser::GoToBankList()
{
    if (mCurrentBankList != nullptr)
        TakeFocus(*mCurrentBankList);
}

// Writes the choice into the current slot's path parameter. The default sample is written as an
// empty value, which ShowPath turns back into the default name.
void SampleBrowser::SampleSelected(const std::string& path, bool isDefault)
{
    const std::string value = isDefault ? std::string() : path;
    // A path that is too long leaves the parameter untouched and is reported both in the log and
    // in the popup.
    if (value.size() > kMaxSamplePathLength)
    {
        CLOG("sample", CLog::kError, "The selected sample path is too long to be loaded. (", value, ").");
        ShowLoadingFailed("Sample path is too long.");
        return;
    }
    SetParamData(mParams.paths[static_cast<std::size_t>(GetCurrentSlot())],
                 std::vector<std::uint8_t>(value.begin(), value.end()), true);
    // With the focus on the browser itself, the up and down keys reach its keyPressed and step
    // through the samples.
    TakeFocus(*this);
}

void SampleBrowser::CloseRequested()
{
    Hide();
}

// With the detail "Sample path is too long." the text reads "Failed to load sample: Sample path is
// too long."; without one it ends at "sample.".
void SampleBrowser::ShowLoadingFailed(const std::string& detail)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->ShowError("Loading failed",
                             "Failed to load sample" + (detail.empty() ? std::string(".") : ": " + detail));
}

void SampleBrowser::ShowImportFailed(const std::string& message)
{
    if (mMessagePopup != nullptr && !message.empty())
        mMessagePopup->ShowError("Import failed", message);
}

void SampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The import buttons may be null in a factory-only browser, so a null component would
    // otherwise match one of them and open a navigator.
    if (component == nullptr)
        return;
    if (component == mCloseButton)
        Hide();
    else if (component == mImportFolderButton)
        mOpenFolderNavigator();
    else if (component == mImportSampleButton)
        mOpenFileNavigator();
}

// Forgets a button that is being destroyed, so that neither a click comparison nor the destructor
// uses its address again.
void SampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (SmartComponent** button : {&mCloseButton, &mImportFolderButton, &mImportSampleButton})
        if (*button == component)
            *button = nullptr;
}

void SampleBrowser::LoadInSampleRoot(const std::string& text)
{
    const std::vector<std::string> parts = stlutils::Split(text, "/", true);
    // Text that does not split into exactly two parts is ignored without a message.
    if (parts.size() != 2)
        return;
    BankSelected(parts[0]);
    SampleSelected(parts[1], parts[1] == mConfig.defaultSample);
}

//--- Imports and removals ---------------------------------------------------------------

void SampleBrowser::ImportSample(const std::string& file, bool refresh, bool load)
{
    // Outside sound design mode an import never goes into a factory bank: the browser first turns
    // to the default user bank. In that mode the factory bank on show stays the target.
    if (!IPresetManager::ReadSoundDesignModeFlags().modeOn && mShownRoot == Root(true))
        SwitchBankList(false, mConfig.defaultUserBank);
    const std::string bank = mShownBank.empty() ? mConfig.defaultUserBank : mShownBank;
    ImportFailure failure;
    const std::string target =
        ImportSampleFile(file, BankFolder(mShownRoot.empty() ? Root(false) : mShownRoot, bank), &failure);
    ShowImportFailed(ImportFailureMessage(file, failure));
    // An empty target means the import failed. Loading goes through SampleSelected, so the path
    // length limit applies to imported files too.
    if (!target.empty() && load)
        SampleSelected(ToForwardSlashes(target), false);
    if (refresh)
        Refresh(false, true);
}

// Turns a whole folder into a bank below the user root, whichever list is on show, and makes it
// the shown bank. After a failure the shown bank does not change.
void SampleBrowser::ImportFolder(const std::string& folder, bool refresh)
{
    ImportFailure failure;
    const std::string bank = ImportFolderAsBank(folder, mConfig.userRoot + "/" + Root(false),
                                                mSampleList->GetAcceptedExtensions(), &failure);
    ShowImportFailed(ImportFailureMessage(folder, failure));
    if (bank.empty())
        return;
    SwitchBankList(false, bank);
    if (refresh)
        Refresh(true, true);
}

// Parts are handled in order and the order matters: a folder becomes the shown bank, so files
// listed after it are copied into that bank.
void SampleBrowser::ImportList(const std::string& text)
{
    const std::vector<std::string> parts = stlutils::Split(text, ";");
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const PathStatus status = GetPathStatus(parts[i]);
        // Files with other extensions, and paths that are neither file nor folder, are skipped
        // silently. Only the last part can be loaded: "a.wav;b.wav" imports both and loads b.wav.
        if (status == PathStatus::kFolder)
            ImportFolder(parts[i], false);
        else if (status == PathStatus::kFile &&
                 HasAcceptedExtension(GetFileNameOfPath(parts[i]), mSampleList->GetAcceptedExtensions()))
            ImportSample(parts[i], false, i + 1 == parts.size());
    }
    Refresh(true, true);
}

void SampleBrowser::SampleRemoved(const std::string& path)
{
    // The tests run left to right and the deletion is the last of them, so nothing is deleted
    // unless the path passed as a deletable user sample.
    if (path.empty() || !IsDeletableUserSample(path, mConfig.userRoot) || !DeleteCheckedPath(path))
        return;
    // The message is handled after this call has returned, so the rows are not rebuilt in the
    // middle of the removal. JUCE takes ownership of the posted object.
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kSampleRemoved));
    mRemovedSample(path);
}

// Deletes a user bank folder and moves the view off it. Factory banks are refused, as is a browser
// without a user list.
void SampleBrowser::BankRemoved(const std::string& name)
{
    if (mShownIsFactory || mUserBankList == nullptr)
        return;
    const std::string folder = DeletableUserBankFolder(mConfig.userRoot, mSuffix, name);
    if (folder.empty() || !DeleteCheckedPath(folder))
        return;
    if (name == mShownBank)
    {
        SwitchBankList(false, mConfig.defaultUserBank);
        // The posted message ends in ViewBankList, which takes the bank from the list's selection,
        // so the default user bank has to be selected here as well.
        mCurrentBankList->SelectByName(mConfig.defaultUserBank);
    }
    if (name == mLoadedBank)
    {
        mLoadedRoot = Root(true);
        mLoadedBank = mConfig.defaultBank;
        mLoadedName.clear();
    }
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kBankRemoved));
    mRemovedFolder(folder);
}

void SampleBrowser::handleMessage(const juce::Message& message)
{
    const auto* browserMessage = dynamic_cast<const NewSampleBrowserMessage*>(&message);
    if (browserMessage == nullptr)
        return;
    // A removed bank reloads both lists through ViewBankList; a removed sample forces only the
    // sample list.
    if (browserMessage->code == NewSampleBrowserMessage::kBankRemoved)
        ViewBankList(false);
    else if (browserMessage->code == NewSampleBrowserMessage::kSampleRemoved)
        Refresh(false, true);
}

//--- Stepping and keys ------------------------------------------------------------------

void SampleBrowser::StepBank(int direction)
{
    // Moves to the nearest bank in the given direction that has samples, passing over empty ones.
    // The tries are capped at the number of banks, so the loop ends even if all are empty. Both
    // lists must exist, which Step checks beforehand.
    const auto banks = static_cast<std::int64_t>(mCurrentBankList->GetItemCount());
    for (std::int64_t tries = 0; tries < banks; ++tries)
    {
        const std::int64_t k = mCurrentBankList->GetSelectedIndex(true);
        // Wraps at both ends. With five banks, stepping back from 0 gives 4 and stepping on from 4
        // gives 0; with nothing selected, back starts at 4 and forward at 0.
        std::int64_t next = 0;
        if (direction < 0)
            next = k <= 0 ? banks - 1 : k - 1;
        else
            next = k < 0 || k + 1 >= banks ? 0 : k + 1;
        mCurrentBankList->SelectItem(mCurrentBankList->GetItem(next));
        mCurrentBankList->SetSelectedIndex(next, true);
        // Relies on the choice above having refilled the sample list already, so the count is that
        // of the new bank.
        if (mSampleList->GetItemCount() != 0)
            return;
    }
}

// Moves to the neighbouring sample and crosses into the next or previous bank at the ends of the
// list.
void SampleBrowser::Step(int step)
{
    // Steps count from the loaded sample, so if the user has browsed elsewhere the lists first
    // return to its bank.
    if (mShownRoot != mLoadedRoot || mShownBank != mLoadedBank)
    {
        ShowBank(mLoadedRoot, mLoadedBank);
        Refresh(false, false);
    }
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    // In a bank of ten, a step of 1 from row 9 gives 10, which is past the end, and a step of -1
    // from row 0 gives -1; both lead to another bank.
    const std::int64_t target = mSampleList->GetSelectedIndex(true) + step;
    const auto count = static_cast<std::int64_t>(mSampleList->GetItemCount());
    std::int64_t row = target;
    if (target < 0)
    {
        StepBank(-1);
        // Going backwards enters the bank at its end: eight samples give row 7.
        row = static_cast<std::int64_t>(mSampleList->GetItemCount()) - 1;
    }
    else if (target >= count)
    {
        StepBank(1);
        // A negative index, meaning no selected row, leads to row 0. A selection still on the last
        // row also wraps to row 0, so a single bank is walked in a circle.
        const std::int64_t kept = mSampleList->GetSelectedIndex(true);
        row = kept + 1 < static_cast<std::int64_t>(mSampleList->GetItemCount()) ? kept + 1 : 0;
    }
    if (NewSampleBrowserItem* item = mSampleList->GetItem(row))
    {
        mSampleList->SelectItem(item);
        mSampleList->SetSelectedIndex(row, true);
    }
}

// Returning true marks the key as used; other keys return false and JUCE offers them to the parent
// component.
bool SampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        Step(key == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
