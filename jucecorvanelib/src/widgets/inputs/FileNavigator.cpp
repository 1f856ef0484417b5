/*
 * Opens a file, multi-file or folder dialog without blocking and announces what was chosen. A
 * click on the selector component or one of the named slots leads to Open, which builds a request
 * and passes it to ShowChooser; the answer comes back later through ApplyChoice. That method
 * stores the parent folder in the data parameter, if there is one, and emits the signal for the
 * mode. UpdateViewFromModel reads the stored folder back as the start location of the next dialog.
 * Create must have set the context before UpdateAfterChildrenLoading can find the selector by
 * name.
 */
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace NavigatorNames = WidgetNames::FileNavigator;

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. All navigators share it.
FileNavigator::Chooser& ChooserSlot()
{
    static FileNavigator::Chooser chooser;
    return chooser;
}

juce::File HomeFolder()
{
    const std::string home = GetHomeFolder();
    return home.empty() ? juce::File() : juce::File(juce::String::fromUTF8(home.c_str()));
}

// Gives paths one separator: "C:\Sounds\kick.wav" becomes "C:/Sounds/kick.wav".
std::string Utf8Path(const juce::File& file)
{
    return file.getFullPathName().replaceCharacter('\\', '/').toStdString();
}
} // namespace

// Replaces the dialog for all navigators at once; an empty function brings back the JUCE dialog.
void FileNavigator::SetChooser(Chooser chooser)
{
    ChooserSlot() = std::move(chooser);
}

FileNavigator::FileNavigator(const std::string& name, const std::string& wildcard,
                             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), ISmartComponentListener(name + "_Listener"),
      mDefaultPath(HomeFolder()), mLastPath(HomeFolder()), mWildcard(wildcard)
{
    RegisterSignal(NavigatorNames::kFileChanged, &mFileChanged);
    RegisterSignal(NavigatorNames::kMultiFileChanged, &mMultiFileChanged);
    RegisterSignal(NavigatorNames::kFolderChanged, &mFolderChanged);
    RegisterSignal(NavigatorNames::kFileChangedVoid, &mFileChangedVoid);
}

// The selector can outlive the navigator and would otherwise keep a listener that no longer
// exists.
FileNavigator::~FileNavigator()
{
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
}

std::unique_ptr<FileNavigator> FileNavigator::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // An id of -1 is passed on when the node has no "param" attribute.
    std::vector<int> ids{-1};
    std::optional<DeclarativeUI::ParametersAttributes> params;
    if (XMLUtils::FindAttribute("param", &node, nullptr) != nullptr)
    {
        params.emplace(node, name, context, "param");
        ids = {params->paramIndex};
    }
    const XmlNode* style = context.GetStyledNode(&node);
    const XmlAttribute* wildcard = XMLUtils::FindAttribute(NavigatorNames::kWildcard, &node, style);
    auto navigator = std::make_unique<FileNavigator>(
        name, wildcard != nullptr ? std::string(XMLUtils::ValueOf(*wildcard)) : std::string("*"), &builder, ids);
    navigator->mContext = &context;
    if (params)
        DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, *params, *navigator, false);
    // Defined before the default paths are expanded, so that they can use this constant.
    if (const std::string root = Resources::GetInstance().GetSharedDataRoot(); !root.empty())
        context.AddStringConstant("__PROGRAM_DATA__", root, true);
    // The attribute may occur several times. The first path that exists wins; if none does, the
    // home folder from the constructor stays.
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(node, NavigatorNames::kDefaultPath))
    {
        const juce::File path(juce::String::fromUTF8(context.ExpandConstants(XMLUtils::ValueOf(*attribute)).c_str()));
        if (path.exists())
        {
            navigator->mDefaultPath = path;
            break;
        }
    }
    // Writes only when the node or its style has the attribute, so the member's initial value
    // remains otherwise.
    const auto text = [&](std::string_view attribute, std::string& target) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            target = context.ExpandConstants(XMLUtils::ValueOf(*found));
    };
    text(NavigatorNames::kFileNavigatorTitle, navigator->mFileTitle);
    text(NavigatorNames::kMultifileNavigatorTitle, navigator->mMultiFileTitle);
    text(NavigatorNames::kFolderNavigatorTitle, navigator->mFolderTitle);
    text(NavigatorNames::kSelectorName, navigator->mSelectorName);
    // Picks up a folder already held by the parameter, which therefore has to be attached by this
    // point.
    navigator->UpdateViewFromModel(-1);
    return navigator;
}

// A blank wildcard, such as one made of spaces, counts as "*".
std::string FileNavigator::Patterns() const
{
    return juce::String(mWildcard).trim().isEmpty() ? std::string("*") : mWildcard;
}

bool FileNavigator::OpenFileBrowser(bool notify)
{
    return Open(Mode::kFile, notify);
}

bool FileNavigator::OpenMultiFileBrowser(bool notify)
{
    return Open(Mode::kMultipleFiles, notify);
}

bool FileNavigator::OpenFolderBrowser(bool notify)
{
    return Open(Mode::kFolder, notify);
}

// Returns true when a dialog was requested, not when something was chosen; the choice arrives
// later through the answer. False means that a dialog of this navigator is still open.
bool FileNavigator::Open(Mode mode, bool notify)
{
    if (mDialogOpen)
        return false;
    Request request;
    request.mode = mode;
    request.title = mode == Mode::kFile ? mFileTitle : (mode == Mode::kFolder ? mFolderTitle : mMultiFileTitle);
    request.initialLocation = mUseDefaultPath ? mDefaultPath : mLastPath;
    request.patterns = Patterns();
    // The answer may come after the navigator is gone, so it holds a weak pointer instead of
    // relying on this.
    juce::Component::SafePointer<FileNavigator> self(this);
    Answer answer = [self, mode, notify](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        // Cleared before the choice is applied, so that a listener can open the next dialog from
        // within its signal.
        self->mDialogOpen = false;
        self->ApplyChoice(mode, notify, chosen);
    };
    // Set before the call, because an installed chooser may answer at once. Set afterwards, the
    // flag would stay true and block every later dialog.
    mDialogOpen = true;
    ShowChooser(request, std::move(answer), mDialog);
    return true;
}

void FileNavigator::ShowChooser(const Request& request, Answer answer, std::unique_ptr<juce::FileChooser>& dialog)
{
    // An installed chooser takes over completely; the dialog pointer is then left as it was.
    if (ChooserSlot())
    {
        ChooserSlot()(request, std::move(answer));
        return;
    }
    int flags = request.mode == Mode::kSave ? juce::FileBrowserComponent::saveMode |
                                                  juce::FileBrowserComponent::warnAboutOverwriting
                                            : juce::FileBrowserComponent::openMode;
    if (request.mode == Mode::kFolder)
        flags |= juce::FileBrowserComponent::canSelectDirectories;
    else
        flags |= juce::FileBrowserComponent::canSelectFiles;
    if (request.mode == Mode::kMultipleFiles)
        flags |= juce::FileBrowserComponent::canSelectMultipleItems;
    // The caller's pointer owns the dialog, which has to stay alive until its asynchronous
    // callback has run.
    dialog = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(request.title.c_str()),
                                                 request.initialLocation,
                                                 juce::String::fromUTF8(request.patterns.c_str()));
    // A cancelled dialog gives an empty result, which still reaches the answer and so clears the
    // open flag.
    dialog->launchAsync(flags, [answer](const juce::FileChooser& chooser) { answer(chooser.getResults()); });
}

// Keeps the parent of the chosen item. For "/a/b/x.wav" that is "/a/b"; for a chosen folder "/a/b"
// it is "/a".
void FileNavigator::StoreFolder(const juce::File& item)
{
    if (!HasController() || !GetParameterController(-1).IsData())
        return;
    const std::string folder = Utf8Path(item.getParentDirectory());
    // A cut path would name another, missing folder.
    if (folder.size() > kPathBytes)
    {
        CLOG("gui", CLog::kWarning, "FileNavigator " + getName().toStdString() +
                                        ": folder path longer than 256 bytes not stored: " + folder);
        return;
    }
    // The block has a fixed size filled up with zeros, so no rest of a longer earlier path remains
    // behind a shorter one.
    std::vector<std::uint8_t> bytes(kPathBytes, 0);
    std::copy(folder.begin(), folder.end(), bytes.begin());
    GetParameterController(-1).SetData(bytes.data(), bytes.size(), true);
}

// Stores the folder first, then checks the choice against the mode, and only then updates the
// selection and signals. The folder is therefore remembered even if the choice is rejected below.
void FileNavigator::ApplyChoice(Mode mode, bool notify, const juce::Array<juce::File>& chosen)
{
    if (chosen.isEmpty())
        return;
    juce::Component::SafePointer<FileNavigator> self(this);
    StoreFolder(chosen.getFirst());
    // Setting the parameter can run code outside this class that may delete the navigator.
    if (self == nullptr)
        return;
    std::string text;
    boost::signals2::signal<void(const std::string&)>* signal = &mFileChanged;
    if (mode == Mode::kMultipleFiles)
    {
        for (const juce::File& file : chosen)
        {
            // One folder among the files drops the whole selection without a signal.
            if (file.isDirectory())
                return;
            // Each path is followed by a semicolon, the last one too: "/a/x.wav;/a/y.wav;".
            text += Utf8Path(file) + ";";
        }
        signal = &mMultiFileChanged;
    }
    else
    {
        const juce::File& item = chosen.getFirst();
        if (mode == Mode::kFile && item.getFullPathName().isEmpty())
            mSelectedPath.clear();
        // The item must exist with the kind the mode asks for; a name typed for a missing file
        // ends here.
        if (mode == Mode::kFolder ? !item.isDirectory() : !item.existsAsFile())
            return;
        // Updated even when notify is false, which suppresses only the signals.
        mSelectedPath = text = Utf8Path(item);
        if (mode == Mode::kFolder)
            signal = &mFolderChanged;
    }
    if (!notify)
        return;
    (*signal)(text);
    if (self != nullptr)
        mFileChangedVoid();
}

// Does nothing without a data parameter, and an empty stored text keeps the previous location.
void FileNavigator::UpdateViewFromModel(int)
{
    if (!HasController())
        return;
    const IParameterController& controller = GetParameterController(-1);
    if (!controller.IsData())
        return;
    // Building the string from c_str() ends it at the first zero byte, which drops the padding
    // written by StoreFolder.
    const std::string text(controller.GetDataText().c_str());
    if (!text.empty())
        mLastPath = juce::File(juce::String::fromUTF8(text.c_str()));
}

// The selector is looked up only now because it is another component that must already be
// registered under its name. Without a match the navigator still works through its slots.
void FileNavigator::UpdateAfterChildrenLoading()
{
    if (mContext == nullptr || mSelectorName.empty())
        return;
    const auto found = mContext->components.find(mSelectorName);
    if (found == mContext->components.end() || found->second == nullptr)
        return;
    mSelector = found->second;
    mSelector->AddListener(this);
}

void FileNavigator::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Clicks from other components are ignored; the selector opens the single-file dialog only.
    if (component != nullptr && component == mSelector.getComponent())
        OpenFileBrowser(true);
}

// Registers a slot when its name is first asked for. Names not handled here go to the base class.
bool FileNavigator::TryRegisterSlot(const std::string& name)
{
    if (name == NavigatorNames::kOpenFileBrowser || name == NavigatorNames::kOpenMultiFileBrowser || name == NavigatorNames::kOpenFolderBrowser)
    {
        const Mode mode = name == NavigatorNames::kOpenFileBrowser
                              ? Mode::kFile
                              : (name == NavigatorNames::kOpenFolderBrowser ? Mode::kFolder : Mode::kMultipleFiles);
        // The mode is captured by value, because the lambda runs long after this call has
        // returned.
        RegisterSlot<void()>(name, [this, mode]() {
            if (mode == Mode::kFile)
                OpenFileBrowser(true);
            else if (mode == Mode::kFolder)
                OpenFolderBrowser(true);
            else
                OpenMultiFileBrowser(true);
        });
        return true;
    }
    if (name == NavigatorNames::kUseDefaultPath)
    {
        // Values above zero start dialogs at the default path; zero and negative values start them
        // at the last one.
        RegisterSlot<void(int)>(name, [this](int v) { mUseDefaultPath = v > 0; });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib
