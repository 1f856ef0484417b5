/*
 * Shows the playlist controller's songs as a stack of buttons and keeps the preset column, the
 * signals and the scroll positions in step with it. Refresh is the centre: it rebuilds the buttons
 * from the controller's lists, fills the column with the song at mCurrentSong and ends by marking
 * the current entry. The shown song and the controller's current entry are separate states and may
 * differ, in which case no preset is marked. Clicks, keys and slots ask the controller to load,
 * and its view callbacks bring the result back. Nothing is built until InitAfterAllGUILoaded has
 * joined the controller.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistLivePanel.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

PlaylistLivePanel::PlaylistLivePanel(const std::string& name, IPresetManager* presetManager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(presetManager)
{
    auto* browser = presetManager == nullptr
                        ? nullptr
                        : dynamic_cast<PresetBrowserController*>(presetManager->FindPresetBrowserController());
    // A null manager and a controller of another type both end up here as null. The throw comes
    // before any signal or slot is registered.
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // This may stay null without an error. The panel then exists but shows no songs, which is why
    // the methods below test mController before using it.
    mController = dynamic_cast<IPlaylistController*>(browser->GetPlaylistController());
    RegisterSignal("song-name-changed", &mSongNameChanged);
    RegisterSignal("preset-name-changed", &mPresetNameChanged);
    RegisterSignal("preset-comments-changed", &mPresetCommentsChanged);
    RegisterSignal("song-preset-name-changed", &mSongPresetNameChanged);
    RegisterSlot<void()>("next-song", [this] {
        // The next index must exist: with three songs and song 2 shown, 3 < 3 fails and the panel
        // stays where it is.
        if (mController != nullptr && mCurrentSong + 1 < static_cast<int>(mController->songs.size()))
            SelectSong(mCurrentSong + 1, true);
    });
    RegisterSlot<void()>("previous-song", [this] {
        if (mCurrentSong > 0)
            SelectSong(mCurrentSong - 1, true);
    });
    RegisterSlot<void()>("next-preset", [this] {
        if (mController != nullptr)
            mController->LoadNextPreset();
    });
    RegisterSlot<void()>("previous-preset", [this] { PreviousPreset(); });
    // Without keyboard focus JUCE would not deliver the arrow keys to keyPressed.
    setWantsKeyboardFocus(true);
}

PlaylistLivePanel::~PlaylistLivePanel()
{
    // The panel registered itself by raw pointer with the controller, the buttons, the column and
    // the menu button, so it withdraws from them while its members still exist. Pointers to
    // components that died earlier were already set to null by onSmartComponentDeleted.
    if (mController != nullptr)
        mController->RemoveView(this);
    StopListeningToButtons();
    if (mLiveComponent != nullptr)
        mLiveComponent->RemoveListener(this);
    if (mMenuButton != nullptr)
        mMenuButton->RemoveListener(this);
    for (auto* signal : {&mSongNameChanged, &mPresetNameChanged, &mPresetCommentsChanged, &mSongPresetNameChanged})
        signal->disconnect_all_slots();
}

std::unique_ptr<PlaylistLivePanel> PlaylistLivePanel::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    auto panel = std::make_unique<PlaylistLivePanel>(name, builder.GetPresetManager());
    panel->Read(builder, node);
    // The builder is only parked here. The components it has to look up may not exist yet, so
    // InitAfterAllGUILoaded uses it later.
    panel->mBuilder = &builder;
    return panel;
}

void PlaylistLivePanel::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    setVisible(true);
    // Taking the builder out makes the set-up below run once. A second call finds null and
    // returns, so the listeners and the view are not added again.
    DeclarativeUI::UIBuilder* builder = std::exchange(mBuilder, nullptr);
    if (builder == nullptr)
        return;
    const DeclarativeUI::SShared& context = builder->GetContext();
    mViewport = context.GetRequiredComponentAs<ZoomableComponent>(kViewportName, "liveplaylistpanel", "");
    mLiveComponent = context.GetRequiredComponentAs<PlaylistLiveComponent>(kLiveComponentName, "liveplaylistpanel", "");
    mLiveComponent->AddListener(this);
    mMenuButton = context.GetRequiredComponent(kMenuButtonName, "liveplaylistpanel", "");
    mMenuButton->AddListener(this);
    if (mController == nullptr)
        return;
    mController->AddView(this);
    // Opens the gate in Refresh, so it has to be set before the call below. Layout passes that
    // came earlier returned there without building buttons.
    mJoined = true;
    Refresh();
}

void PlaylistLivePanel::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Refresh resizes the panel; that resize does not lay it out again.
    if (!mRefreshing)
        Refresh();
}

PlaylistLiveItem* PlaylistLivePanel::GetSongButton(int index) const
{
    return index >= 0 && index < GetSongButtonCount() ? mSongButtons[static_cast<std::size_t>(index)].get() : nullptr;
}

// Must run while the buttons are still alive, so Refresh calls it before it clears its own buttons
// and before SetSong refills the column.
void PlaylistLivePanel::StopListeningToButtons()
{
    for (const auto& button : mSongButtons)
        button->RemoveListener(this);
    if (mLiveComponent != nullptr)
        for (int i = 0; i < mLiveComponent->GetButtonCount(); ++i)
            mLiveComponent->GetButton(i)->RemoveListener(this);
}

std::string PlaylistLivePanel::SongName(int song) const
{
    if (mController == nullptr || song < 0 || song >= static_cast<int>(mController->songs.size()))
        return {};
    return mController->songs[static_cast<std::size_t>(song)].name;
}

void PlaylistLivePanel::Refresh()
{
    // Nothing is shown before the whole GUI is there.
    if (mRefreshing || !mJoined || mController == nullptr)
        return;
    // Blocks re-entry through UpdateChildrenBounds when setSize below changes the panel, and
    // resets itself on every way out, exceptions included.
    const juce::ScopedValueSetter<bool> refreshing(mRefreshing, true);
    StopListeningToButtons();
    removeAllChildren();
    mSongButtons.clear();
    // The height is cut to whole pixels once and shared by the rows. Each row starts at the bottom
    // of the one before, so rounding leaves no gaps: at scale 1.5 rows of 90 start at 0, 90 and
    // 180.
    const int h = static_cast<int>(GetScale() * static_cast<float>(itemHeight));
    int y = 0;
    for (std::size_t i = 0; i < mController->songs.size(); ++i)
    {
        const PlaylistSongInfo& song = mController->songs[i];
        auto button = std::make_unique<PlaylistLiveItem>(song.name);
        button->SetScaleSource(FindScaleSource());
        // The button's toggle sets its own hover colour: the state goes first.
        button->SetToggleState(static_cast<int>(i) == mCurrentSong);
        PlaylistLiveComponent::SetUpButton(*button, *this, *this, y, h);
        button->SetText(song.name);
        button->repaint();
        button->AddListener(this);
        addAndMakeVisible(*button);
        y = button->getBottom();
        mSongButtons.push_back(std::move(button));
    }
    if (mLiveComponent != nullptr)
    {
        // mCurrentSong is not adjusted when the list shrinks. If song 4 was shown and the new
        // playlist has three songs, no song button is on and the column is emptied under an empty
        // name.
        if (mCurrentSong < 0 || mCurrentSong >= static_cast<int>(mController->songs.size()))
        {
            mLiveComponent->SetSong("", -1, {});
            mSongNameChanged("");
        }
        else
        {
            const PlaylistSongInfo& song = mController->songs[static_cast<std::size_t>(mCurrentSong)];
            mLiveComponent->SetSong(song.name, mCurrentSong, song.presets);
            mSongNameChanged(song.name);
            // HighlightEntry could not mark an entry whose song was not shown. The column now
            // holds the new song's buttons, so the mark can be laid on.
            if (mPendingHighlight)
            {
                HighlightEntry(mController->highlightIndex);
                mPendingHighlight = false;
            }
        }
        // Listening starts after SetSong because the column's set of buttons is settled only then.
        for (int i = 0; i < mLiveComponent->GetButtonCount(); ++i)
            mLiveComponent->GetButton(i)->AddListener(this);
    }
    // New buttons know nothing of the current entry, so the on state and the name and comment
    // signals are brought up to date last.
    OnCurrentIndexChanged(mController->currentIndex);
    if (!mSongButtons.empty())
    {
        setSize(getWidth(), y);
        setVisible(true);
    }
    else
    {
        setSize(getWidth(), 1);
        setVisible(false);
    }
    repaint();
}

std::pair<int, int> PlaylistLivePanel::GetEntryPosition(int entry) const
{
    // Callers test the result for -1 instead of checking the index themselves; a song row gives
    // the same answer as an index out of range.
    if (mController == nullptr || entry <= 0 || entry >= static_cast<int>(mController->entries.size()))
        return {-1, -1};
    const PlaylistEntry& row = mController->entries[static_cast<std::size_t>(entry)];
    if (row.isSong)
        return {-1, -1};
    return {row.preset.songIdx, row.preset.idx};
}

// The argument is ignored and the controller's own index is read, so callbacks and Refresh work
// from the same value. The shown song is never switched here.
void PlaylistLivePanel::OnCurrentIndexChanged(int)
{
    if (mController == nullptr)
        return;
    const int current = mController->currentIndex;
    const auto count = static_cast<int>(mController->entries.size());
    int song = -1;
    int preset = -1;
    std::string presetName;
    if (current >= 0 && current < count)
    {
        const PlaylistEntry& row = mController->entries[static_cast<std::size_t>(current)];
        song = row.isSong ? row.song.idx : row.preset.songIdx;
        preset = row.isSong ? -1 : row.preset.idx;
        presetName = row.isSong ? std::string() : row.preset.presetName;
    }
    // Buttons are switched off first, so at most the current preset's button is on afterwards.
    if (mLiveComponent != nullptr)
        for (int i = 0; i < mLiveComponent->GetButtonCount(); ++i)
            if (mLiveComponent->GetButton(i)->GetToggleState())
                mLiveComponent->GetButton(i)->SetToggleState(false);
    // Holds for a song row, for no current entry and for a preset of another song. If song 1 is
    // shown while a preset of song 2 is current, the name and comment go out empty and no button
    // is switched on.
    if (song != mCurrentSong || preset == -1)
    {
        mPresetCommentsChanged("");
        presetName.clear();
    }
    else
    {
        if (mLiveComponent != nullptr)
            if (PresetLiveComponent* button = mLiveComponent->GetButtonOf(preset))
                button->SetToggleState(true);
        mPresetCommentsChanged(mPresetManager != nullptr ? mPresetManager->GetCurrentPresetId().comment
                                                         : std::string());
    }
    mPresetNameChanged(presetName);
    mSongPresetNameChanged(SongName(mCurrentSong) + " : " + presetName);
}

void PlaylistLivePanel::HighlightEntry(int entry)
{
    const auto [song, preset] = GetEntryPosition(entry);
    if (mLiveComponent == nullptr)
        return;
    // Clears the previous mark first, also when the new entry turns out to have no preset to mark.
    mLiveComponent->RestoreItemColours();
    if (song == -1 || preset == -1)
        return;
    // The column has no buttons for another song, so the mark waits for Refresh, which reads
    // highlightIndex again rather than keeping this entry.
    if (song != mCurrentSong)
    {
        mPendingHighlight = true;
        return;
    }
    if (PresetLiveComponent* button = mLiveComponent->GetButtonOf(preset))
    {
        // A button that is on takes its highlight colour, so the mark still differs from the plain
        // on background; one that is off borrows the hover colour.
        const juce::Colour colour = button->GetToggleState() ? button->highlightColour
                                    : button->hoverColour.getARGB() != kNoHover ? button->hoverColour
                                                                               : juce::Colour(kNoHover);
        button->GetBackground().SetColour(colour);
        button->repaint();
    }
}

void PlaylistLivePanel::ScrollToEntry(int entry)
{
    const auto [song, preset] = GetEntryPosition(entry);
    if (song < 0 || song >= GetSongButtonCount())
        return;
    juce::Component::SafePointer<PlaylistLivePanel> self(this);
    // The scroll runs from the message queue, so the panel may be gone by then and the safe
    // pointer is tested. The bindings are copied by name because a C++17 lambda cannot capture
    // them directly.
    juce::MessageManager::callAsync([self, song = song, preset = preset] {
        if (self != nullptr)
            self->ScrollToItems(song, preset);
    });
}

void PlaylistLivePanel::ScrollInto(ZoomableComponent* viewport, juce::Component& button)
{
    if (viewport == nullptr)
        return;
    CorvaneViewport& view = viewport->GetViewport();
    const juce::Rectangle<int> area = view.getViewArea();
    juce::Component* content = view.getViewedComponent();
    // The button may sit several parents below the scrolled content, so its area is converted to
    // the content's coordinates before it is compared with the visible area.
    const juce::Rectangle<int> bounds =
        content != nullptr ? content->getLocalArea(&button, button.getLocalBounds()) : button.getBounds();
    if (bounds.getY() >= area.getY() && bounds.getBottom() <= area.getBottom())
        return;
    // Centres the button: one from 600 to 660 in a viewport 400 high gives 630 - 200 = 430. JUCE
    // limits positions beyond the ends of the content.
    view.setViewPosition(0, bounds.getCentreY() - viewport->getHeight() / 2);
}

void PlaylistLivePanel::ScrollToItems(int song, int preset)
{
    if (song != mCurrentSong)
    {
        // Switches the shown song without loading a preset. The index is set before Refresh, which
        // reads it, and the buttons are looked up afterwards because Refresh replaces them.
        mCurrentSong = song;
        Refresh();
    }
    if (PlaylistLiveItem* button = GetSongButton(song))
        ScrollInto(mViewport, *button);
    if (preset >= 1 && mLiveComponent != nullptr)
        if (PresetLiveComponent* button = mLiveComponent->GetButtonOf(preset))
            ScrollInto(mLiveComponent->GetViewport(), *button);
}

void PlaylistLivePanel::SelectSong(int song, bool load)
{
    if (mController == nullptr)
        return;
    if (load)
    {
        const int current = mController->currentIndex;
        // Choosing the song that already holds the current entry loads nothing, so a player on its
        // third preset is not thrown back to the first. The range is tested before GetSongOfEntry
        // gets the index.
        const bool holds = current >= 0 && current < static_cast<int>(mController->entries.size()) &&
                           mController->GetSongOfEntry(current).idx == song;
        if (!holds)
            mController->LoadPresetOfSong(song, 0, false);
    }
    if (song != mCurrentSong)
    {
        mCurrentSong = song;
        Refresh();
    }
}

void PlaylistLivePanel::PreviousPreset()
{
    if (mController == nullptr)
        return;
    const int current = mController->currentIndex;
    if (current <= 0)
        return;
    // Take rows song, preset, preset, song, preset. From row 2 the row above is a preset and is
    // loaded directly. From row 4 it is a song header, so the index first moves to row 3 and
    // LoadPreviousPreset steps on from there.
    if (mController->entries[static_cast<std::size_t>(current - 1)].isSong)
    {
        mController->currentIndex = current - 1;
        mController->LoadPreviousPreset();
    }
    else
        mController->LoadEntry(current - 1, false);
}

bool PlaylistLivePanel::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    // Returning false lets JUCE offer the key to other components, so combinations with a modifier
    // stay free for them.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mController == nullptr)
        return false;
    if (key.getKeyCode() == juce::KeyPress::upKey)
    {
        PreviousPreset();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::downKey)
    {
        mController->LoadNextPreset();
        return true;
    }
    return false;
}

void PlaylistLivePanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (mController == nullptr || component == nullptr)
        return;
    if (component == mMenuButton)
    {
        juce::PopupMenu menu;
        for (std::size_t i = 0; i < mController->playlists.size(); ++i)
        {
            const std::string& name = mController->playlists[i].name;
            // Ids are the index plus one because JUCE reports 0 for a dismissed menu. Picking the
            // third playlist returns 3, which becomes index 2 again below.
            menu.addItem(static_cast<int>(i) + 1, name, true, name == mController->currentPlaylist);
        }
        // An empty menu would open as nothing at all.
        if (mController->playlists.empty())
            menu.addItem(kNoPlaylistItem, kNoPlaylistText, false, false);
        juce::Component::SafePointer<PlaylistLivePanel> self(this);
        MenuRunner::Show(menu, *mMenuButton, [self](int result) {
            if (self == nullptr || result <= 0 || self->mController == nullptr)
                return;
            IPlaylistController& controller = *self->mController;
            const auto index = static_cast<std::size_t>(result - 1);
            // The list is checked again because it may have changed while the menu was open.
            if (index >= controller.playlists.size())
                return;
            // A copy, not a reference, so the name outlives a change to the playlists list during
            // SetCurrentPlaylist.
            const std::string name = controller.playlists[index].name;
            if (name == controller.currentPlaylist)
                return;
            controller.SetCurrentPlaylist(name);
            controller.LoadNextPreset();
        });
        return;
    }
    if (auto* preset = dynamic_cast<PresetLiveComponent*>(component))
    {
        mController->LoadPresetOfSong(preset->GetSongIndex(), preset->GetPresetIndex(), false);
        return;
    }
    for (int i = 0; i < GetSongButtonCount(); ++i)
        if (mSongButtons[static_cast<std::size_t>(i)].get() == component)
        {
            // SelectSong can reach Refresh, which destroys the song buttons, the clicked one among
            // them. Deferring it lets the click finish first, and the lambda carries the index
            // instead of a button pointer.
            juce::Component::SafePointer<PlaylistLivePanel> self(this);
            juce::MessageManager::callAsync([self, i] {
                if (self != nullptr)
                    self->SelectSong(i, true);
            });
            return;
        }
}

void PlaylistLivePanel::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The null pointers set here are what the destructor and the other methods test before
    // touching the column or the menu button.
    if (component == mLiveComponent && mLiveComponent != nullptr)
    {
        for (int i = 0; i < mLiveComponent->GetButtonCount(); ++i)
            mLiveComponent->GetButton(i)->RemoveListener(this);
        mLiveComponent = nullptr;
    }
    if (component == mMenuButton)
        mMenuButton = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
