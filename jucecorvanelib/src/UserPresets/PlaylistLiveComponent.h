#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Json/PlaylistRecords.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveItemAttributes.h"
#include "jucecorvanelib/src/UserPresets/PresetLiveComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;

/** The column of preset buttons of one song on the stage page
    ("liveplaylistcomponent"); the live playlist panel fills it. Message
    thread. */
class PlaylistLiveComponent : public DeclarativeUI::SmartComponent, public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kViewportName = "Playlist Content Viewport";

    explicit PlaylistLiveComponent(const std::string& name);
    ~PlaylistLiveComponent() override;

    static std::unique_ptr<PlaylistLiveComponent> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;

    /** Buttons for the entries with a name and a file. */
    void SetSong(const std::string& songName, int songIndex, const std::vector<PlaylistPresetInfo>& entries);
    /** Every button back to its on or off background. */
    void RestoreItemColours();

    const std::string& GetSongName() const { return mSongName; }
    const std::vector<PlaylistPresetInfo>& GetEntries() const { return mEntries; }
    int GetButtonCount() const { return static_cast<int>(mButtons.size()); }
    /** The button of that position in the song; null when none. */
    PresetLiveComponent* GetButtonOf(int presetIndex) const;
    PresetLiveComponent* GetButton(int index) const;
    ZoomableComponent* GetViewport() const { return mViewport; }

    /** Sets a live button up as the views do: position, colours, font and
        the item attributes. */
    static void SetUpButton(Button& button, DeclarativeUI::SmartComponent& view,
                            const PlaylistLiveItemAttributes& attributes, int y, int h);

private:
    void ApplySize();

    std::string mSongName;
    std::vector<PlaylistPresetInfo> mEntries;
    std::vector<std::unique_ptr<PresetLiveComponent>> mButtons;
    ZoomableComponent* mViewport = nullptr;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
