#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

/** The button that creates a playlist ("newplaylistbutton"): empty (with a
    first song), from the browser's selected presets, or from presets
    dropped on it; the name is asked in the GUI's text-input popup, which
    stays open while the name is taken. Message thread. */
class NewPlaylistButton : public Button,
                          public DeclarativeUI::ISmartComponentListener,
                          public PopupsHelper,
                          public juce::DragAndDropTarget
{
public:
    NewPlaylistButton(const std::string& name, IPresetManager* presetManager, IPlaylistController* controller);
    ~NewPlaylistButton() override;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without a browser controller. */
    static std::unique_ptr<NewPlaylistButton> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    virtual void CreateNewPlaylist(const IPlaylistController::BrowserPresetList& presets);
    /** The first "Playlist <n>" no playlist has. */
    std::string DefaultPlaylistName() const;

    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    bool IsDragHovered() const { return mDragHover; }

private:
    void SetDragHover(bool hovered);
    /** The selected result rows' presets, or the current preset. */
    IPlaylistController::BrowserPresetList ToolbarPresets() const;

    IPresetManager* mPresetManager;
    IPlaylistController* mController;
    bool mDragHover = false;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
