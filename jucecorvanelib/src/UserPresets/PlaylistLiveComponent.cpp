/*
 * Shows the presets of one song as a column of buttons and adapts its own height to them. Create
 * reads the view from XML and keeps the builder until InitAfterAllGUILoaded has looked up the
 * enclosing viewport. SetSong then replaces all buttons, which the view owns, and
 * RestoreItemColours brings their backgrounds in line with their toggle states.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistLiveComponent.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr float kFontFactor = 0.44f;
} // namespace

PlaylistLiveComponent::PlaylistLiveComponent(const std::string& name) : SmartComponent(name) {}

PlaylistLiveComponent::~PlaylistLiveComponent() = default;

std::unique_ptr<PlaylistLiveComponent> PlaylistLiveComponent::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    auto view = std::make_unique<PlaylistLiveComponent>(name);
    view->Read(builder, node);
    view->mBuilder = &builder;
    return view;
}

void PlaylistLiveComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // The builder is needed for this one lookup and is forgotten at once; a second call would find
    // null and throw.
    DeclarativeUI::UIBuilder* builder = std::exchange(mBuilder, nullptr);
    mViewport = builder == nullptr ? nullptr : dynamic_cast<ZoomableComponent*>(builder->FindComponent(kViewportName));
    if (mViewport == nullptr)
        CORVANE_THROW("Cannot find zoomable parent of PlaylistLiveComponent(" + getName().toStdString() + ") named " +
                      kViewportName);
}

// Takes geometry, font and colour from the view. The text size follows the row height: a height of
// 50 gives 50 * 0.44 = 22. The attributes are applied last, on top of these defaults.
void PlaylistLiveComponent::SetUpButton(Button& button, DeclarativeUI::SmartComponent& view,
                                        const PlaylistLiveItemAttributes& attributes, int y, int h)
{
    const float scale = view.GetScale();
    button.setVisible(true);
    button.setBounds(0, y, view.getWidth(), h);
    button.SetNormalColour(view.GetBackground().GetInheritedColour());
    TextDrawable& text = button.GetTextDrawable();
    text.SetBounds(text.GetDrawingBounds().withHeight(static_cast<float>(h)));
    text.SetFont(view.GetTextDrawable().GetInheritedFont());
    text.SetFontSize(static_cast<float>(h) * kFontFactor);
    attributes.ApplyTo(button, scale);
}

void PlaylistLiveComponent::SetSong(const std::string& songName, int songIndex,
                                    const std::vector<PlaylistPresetInfo>& entries)
{
    mSongName = songName;
    mEntries = entries;
    // Detaches the old buttons before the next line destroys them; JUCE does not delete children
    // here.
    removeAllChildren();
    mButtons.clear();
    const int h = static_cast<int>(GetScale() * static_cast<float>(itemHeight));
    int y = 0;
    for (const PlaylistPresetInfo& entry : mEntries)
    {
        // Such entries get no button, so a button's position can differ from its preset's idx.
        if (entry.presetName.empty() || entry.filePath.empty())
            continue;
        auto button = std::make_unique<PresetLiveComponent>(entry.presetName, songIndex, entry.idx);
        button->SetScaleSource(FindScaleSource());
        button->SetToggleState(false);
        SetUpButton(*button, *this, *this, y, h);
        button->offBackground = GetBackground().GetInheritedColour();
        button->highlightColour = backgroundColourActive;
        button->hoverColour = hoverColour;
        button->SetText(entry.presetName);
        button->repaint();
        addAndMakeVisible(*button);
        // The next row starts where this one ends, so skipped entries leave no gap.
        y = button->getBottom();
        mButtons.push_back(std::move(button));
    }
    ApplySize();
}

void PlaylistLiveComponent::ApplySize()
{
    if (mButtons.empty())
    {
        // Without buttons the view keeps its width but shrinks to one pixel and hides.
        setSize(getWidth(), 1);
        setVisible(false);
    }
    else
    {
        setSize(getWidth(), mButtons.back()->getBottom());
        setVisible(true);
    }
    repaint();
}

void PlaylistLiveComponent::UpdateChildrenBounds()
{
    for (const auto& button : mButtons)
        button->UpdateChildrenBounds();
    SmartComponent::UpdateChildrenBounds();
    // Comes last, since the height is read from the last button's updated bounds.
    ApplySize();
}

// Takes the position in the column, not the preset's idx; out of range gives null.
PresetLiveComponent* PlaylistLiveComponent::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? mButtons[static_cast<std::size_t>(index)].get() : nullptr;
}

// Searches by the entry's idx, which stays right when entries were skipped; null if that preset
// has no button.
PresetLiveComponent* PlaylistLiveComponent::GetButtonOf(int presetIndex) const
{
    for (const auto& button : mButtons)
        if (button->GetPresetIndex() == presetIndex)
            return button.get();
    return nullptr;
}

void PlaylistLiveComponent::RestoreItemColours()
{
    for (const auto& button : mButtons)
    {
        const juce::Colour base = button->GetToggleState() ? backgroundColourActive
                                                          : button->offBackground;
        // Sets the colour only on a change. The flag forces the first assignment, even if the
        // inherited colour already matches.
        if (!button->backgroundApplied || button->GetBackground().GetInheritedColour() != base)
        {
            button->GetBackground().SetColour(base);
            button->backgroundApplied = true;
        }
        button->repaint();
    }
}

} // namespace Corvane::JuceCorvaneLib
