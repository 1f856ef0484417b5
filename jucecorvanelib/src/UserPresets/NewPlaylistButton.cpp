/*
 * The button opens a text-input popup and creates a playlist from what is entered there. Three
 * paths lead to CreateNewPlaylist: a click passes no presets, the toolbar slot passes the
 * browser's presets, and a drop passes the dragged ones. The popup's confirm handler does the work
 * later through the playlist controller, so nothing is created until a name is confirmed. Drag
 * callbacks keep a hover flag that itemDropped needs set before it accepts a drop. Popups are
 * initialised in InitAfterAllGUILoaded from the builder that Create stored.
 */
#include "jucecorvanelib/src/UserPresets/NewPlaylistButton.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr std::size_t kMaxNameLength = 32;
constexpr const char* kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// U+EB2B of the icon font: the plus.
constexpr const char* kNewGlyph = "\xEE\xAC\xAB";
constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";
constexpr int kReadFlags = PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates;

// Gives null both for a missing manager and for a controller of another type, so callers test only
// the result.
PresetBrowserController* BrowserOf(IPresetManager* manager)
{
    return manager == nullptr ? nullptr
                              : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
}

} // namespace

// The button listens to itself: its own clicks come back through onSmartComponentClicked, which is
// why that method compares the component with this.
NewPlaylistButton::NewPlaylistButton(const std::string& name, IPresetManager* presetManager,
                                     IPlaylistController* controller)
    : Button(name, false),
      ISmartComponentListener(name + "_Listener"),
      mPresetManager(presetManager),
      mController(controller)
{
    AddListener(this);
    RegisterSlot<void()>("NewPlaylistFromToolbar", [this] { CreateNewPlaylist(ToolbarPresets()); });
    RegisterSlot<void()>("DragEnded", [this] { SetDragHover(false); });
}

NewPlaylistButton::~NewPlaylistButton()
{
    RemoveListener(this);
}

// The playlist controller comes from a dynamic_cast and may be null; the button is still built
// then, and CreateNewPlaylist returns without opening the popup. Only a missing browser throws.
std::unique_ptr<NewPlaylistButton> NewPlaylistButton::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    IPresetManager* manager = builder.GetPresetManager();
    PresetBrowserController* browser = BrowserOf(manager);
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    auto button = std::make_unique<NewPlaylistButton>(
        name, manager, dynamic_cast<IPlaylistController*>(browser->GetPlaylistController()));
    button->SetToggleAttributes(Button::GetToggleAttribute(node, builder));
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    if (XMLUtils::GetAttribute<int>("is-icon", &node, style, 0, context.GetDoubleConstants(), INT_MAX) != 0)
        button->SetIconAttributes(Button::GetIconAttribute(node, builder));
    // Kept just until InitAfterAllGUILoaded, which takes the pointer and clears it.
    button->mBuilder = &builder;
    return button;
}

void NewPlaylistButton::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    // The exchange leaves mBuilder null, so a second call does not initialise the popups again or
    // touch a builder that may be gone.
    if (DeclarativeUI::UIBuilder* builder = std::exchange(mBuilder, nullptr))
        PopupsHelper::Init(*builder);
    setVisible(true);
}

void NewPlaylistButton::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == this)
        CreateNewPlaylist({});
}

// Counts from 1 on each call, so gaps are filled: with "Playlist 1" and "Playlist 3" taken, the
// result is "Playlist 2". It dereferences mController, so callers must have checked it, as
// CreateNewPlaylist does.
std::string NewPlaylistButton::DefaultPlaylistName() const
{
    const std::string term = mController->GetPlaylistTerm(false);
    for (int n = 1;; ++n)
    {
        const std::string name = term + " " + std::to_string(n);
        if (!mController->PlaylistExists(name))
            return name;
    }
}

// Fills in the popup and shows it; the confirm handler creates the playlist. The handler returns
// true when the dialog is done and false to keep it open for another name.
void NewPlaylistButton::CreateNewPlaylist(const IPlaylistController::BrowserPresetList& presets)
{
    TextInputPopup* popup = GetTextInputPopup();
    if (mController == nullptr || popup == nullptr)
        return;
    ITextInputPopup& dialog = *popup;
    dialog.SetTitle("New " + mController->GetPlaylistTerm(false));
    dialog.SetIconText(kNewGlyph);
    dialog.SetText(DefaultPlaylistName());
    dialog.SetInputRestrictions(kMaxNameLength, kNameCharacters);
    dialog.SetCancelHandler({});
    // The button can be deleted while the popup is open, so the handler holds a SafePointer that
    // turns null instead of a raw this. The presets are captured by value because the callers'
    // lists are locals.
    juce::Component::SafePointer<NewPlaylistButton> self(this);
    dialog.SetConfirmHandler([self, presets](const std::string& entered) {
        if (self == nullptr || self->mController == nullptr)
            return true;
        IPlaylistController& controller = *self->mController;
        std::string name = entered;
        std::string error;
        // A taken name is refused, not numbered: the dialog stays open on it.
        if (!controller.CreatePlaylist(name, error, false, presets))
        {
            self->ShowInfoPopup("Error", error);
            return false;
        }
        // AddSong runs only for a playlist created without presets. If it fails the error is shown
        // but the dialog still closes: the playlist exists by now, and confirming the same name
        // again would be refused as taken.
        if (presets.empty() && !controller.AddSong(name, controller.GetSongTerm(false) + " 1", error, false))
            self->ShowInfoPopup("Error", error);
        return true;
    });
    dialog.Show();
}

// The list can come back empty, when no selected file could be read or the browser has no preset
// manager; CreateNewPlaylist then treats it like a plain click and adds a first song.
IPlaylistController::BrowserPresetList NewPlaylistButton::ToolbarPresets() const
{
    PresetBrowserController* browser = BrowserOf(mPresetManager);
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    IPlaylistController::BrowserPresetList presets;
    const PresetBrowserModel& model = browser->Model();
    // A single selected row does not count as a selection here: zero or one row falls through to
    // the current preset. With three rows selected and one unreadable file, the result holds the
    // two that could be read.
    if (model.selectedIndexes.size() > 1)
    {
        for (const std::string& path : model.GetPresetPaths(model.selectedIndexes))
        {
            PresetData preset;
            if (PresetData::ReadPresetFile(path, preset, kReadFlags))
                presets.emplace_back(std::move(preset), path);
        }
        return presets;
    }
    if (IPresetManager* manager = browser->GetPresetManager())
        presets.emplace_back(manager->GetCurrentPreset(), manager->GetCurrentPresetPath());
    return presets;
}

bool NewPlaylistButton::isInterestedInDragSource(const SourceDetails& details)
{
    return IPresetDragSource::Of(details) != nullptr;
}

// Keeps the flag and the text colour in step; the "DragEnded" slot also calls it, so the highlight
// is removed when a drag finishes elsewhere.
void NewPlaylistButton::SetDragHover(bool hovered)
{
    mDragHover = hovered;
    GetTextDrawable().SetColour(hovered ? GetHoverTextColour() : GetOffTextColour());
    repaint();
}

void NewPlaylistButton::itemDragEnter(const SourceDetails&)
{
    SetDragHover(true);
}

void NewPlaylistButton::itemDragMove(const SourceDetails& details)
{
    SetDragHover(true);
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::CopyingCursor);
}

void NewPlaylistButton::itemDragExit(const SourceDetails& details)
{
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    mDragHover = false;
}

// Restores the cursor before anything else, so it is reset even when the drop is ignored. The
// presets are taken from the source only if the hover flag is set and the details name a preset
// source.
void NewPlaylistButton::itemDropped(const SourceDetails& details)
{
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    IPresetDragSource* source = IPresetDragSource::Of(details);
    if (mDragHover && source != nullptr)
    {
        IPlaylistController::BrowserPresetList presets;
        // The cast passes only the PresetData part of the dragged item; its path goes along as the
        // second value of the entry.
        for (IPresetDragSource::DraggedPreset& preset : source->TakeDraggedPresets())
            presets.emplace_back(static_cast<const PresetData&>(preset), preset.path);
        CreateNewPlaylist(presets);
    }
    SetDragHover(false);
}

} // namespace Corvane::JuceCorvaneLib
