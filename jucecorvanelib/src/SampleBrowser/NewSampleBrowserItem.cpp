/*
 * Builds, styles and lays out one list row with its label, its icons and a remove button that
 * appears on hover. The constructor decides which children exist, and the other methods treat a
 * null child pointer as a part this row does not have. UpdateChildrenBounds sizes the children
 * from the row height, and ApplyStyle then fits the label into the space they leave, so the layout
 * has to come before the styling. A click on the remove button is passed to the container, which
 * does the actual removal.
 */
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserItem.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/path/PathTools.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Rows are named by full path but show the last part: "/x/Kick.wav" reads "Kick.wav", or "Kick"
// when extensions are hidden.
std::string LabelOf(const std::string& name, bool showExtension)
{
    const std::string file = GetFileNameOfPath(name);
    return showExtension ? file : RemoveExtension(file);
}

void UseIconFont(DeclarativeUI::SmartComponent& component, const ListItemStyle& style)
{
    // Without an icon font in the style the component keeps the font it already has.
    if (style.iconFont.has_value())
        component.GetTextDrawable().SetFont(*style.iconFont);
}

} // namespace

NewSampleBrowserItem::NewSampleBrowserItem(const std::string& name, bool readOnly, bool bankLogo,
                                           const ListItemStyle& style, bool emptyEntry, bool folder,
                                           bool explorerStyle)
    : SmartComponent(name), MouseEnterGroup(static_cast<SmartComponent&>(*this)), mReadOnly(readOnly),
      mEmptyEntry(emptyEntry), mFolder(folder), mExplorerStyle(explorerStyle)
{
    GetTextDrawable().SetEllipsize(true);
    SetText(LabelOf(name, style.showExtension));

    // Read-only rows offer removal only to sound designers editing the factory content.
    if ((!readOnly || IPresetManager::ReadSoundDesignModeFlags().modeOn) && !explorerStyle)
    {
        auto button = std::make_unique<Button>(name + "_Remove", false);
        button->SetText(kRemoveGlyph);
        UseIconFont(*button, style);
        button->AddListener(this);
        button->setVisible(false);
        mRemoveButton = button.get();
        // release() gives up ownership here; the row keeps a plain pointer that it never deletes
        // itself.
        AddNamedChild(button.release());
        // addChildComponent, unlike addAndMakeVisible, leaves the button hidden until the mouse
        // enters the row.
        addChildComponent(mRemoveButton);
    }
    // With icons off all three icon pointers stay null, so IconWidth gives 0 and the label starts
    // at the style's text offset.
    if (!style.displayIcon)
        return;
    if (explorerStyle)
    {
        mExplorerIcon = AddIcon("_ExplorerIcon", folder ? style.folderIcon : style.sampleIcon, style);
        // A sample row still gets this child, with an empty glyph, so explorer rows share one
        // structure.
        mFolderIcon = AddIcon("_FolderIcon", folder ? kClosedFolderGlyph : "", style);
    }
    else
    {
        // The first match wins: a sample row takes the sample icon whatever the other flags say,
        // and the read-only state matters only for a folder row with a bank logo.
        const std::string glyph = !folder     ? style.sampleIcon
                                  : !bankLogo ? style.folderIcon
                                  : readOnly  ? std::string(kReadOnlyBankGlyph)
                                              : std::string(kUserBankGlyph);
        mLogo = AddIcon("_Logo", glyph, style);
    }
}

NewSampleBrowserItem::~NewSampleBrowserItem()
{
    // If the button was deleted earlier, onSmartComponentDeleted has already cleared the pointer
    // and this is skipped.
    if (mRemoveButton != nullptr)
        mRemoveButton->RemoveListener(this);
}

DeclarativeUI::SmartComponent* NewSampleBrowserItem::AddIcon(const std::string& suffix, const std::string& glyph,
                                                             const ListItemStyle& style)
{
    auto icon = std::make_unique<SmartComponent>(getName().toStdString() + suffix);
    icon->SetText(glyph);
    UseIconFont(*icon, style);
    // The icon and its children let clicks through, so a click on it reaches the row beneath.
    icon->setInterceptsMouseClicks(false, false);
    icon->setVisible(true);
    SmartComponent* raw = icon.get();
    AddNamedChild(icon.release());
    addAndMakeVisible(raw);
    return raw;
}

void NewSampleBrowserItem::SetFolderMarker(bool open)
{
    // The state is recorded even when the row has no marker icon to change.
    expanded = open;
    if (mFolderIcon != nullptr)
        mFolderIcon->SetText(open ? kOpenFolderGlyph : kClosedFolderGlyph);
    Repaint();
}

// Gives the width the label must leave free on the left, as a share of the row height cut to whole
// pixels. A row 24 high reserves 21 for a bank logo (21.6) and 9 for a sample icon (9.6).
int NewSampleBrowserItem::IconWidth() const
{
    const float h = static_cast<float>(getHeight());
    if (mExplorerIcon != nullptr)
        return static_cast<int>(h * (mFolder ? 0.8f : 0.4f));
    if (mLogo != nullptr)
        return static_cast<int>(h * (mFolder ? 0.9f : 0.4f));
    return 0;
}

void NewSampleBrowserItem::ApplyStyle(const ListItemStyle& style)
{
    SetBackgroundColour(style.backgroundColour);
    GetTextDrawable().SetColour(style.textColour);
    GetTextDrawable().SetFont(style.font);
    GetTextDrawable().SetFontSize(style.fontSize * style.scale);
    GetTextDrawable().SetJustification(style.justification);
    SetHoverColour(style.hoverColour);
    // Only a positive inset touches the border; zero leaves an earlier border in place.
    if (style.borderInset > 0.0f)
    {
        GetBorder().SetThickness(style.borderInset);
        SetBorderEnabled(true);
    }
    if (style.cornerSize > 0.0f)
    {
        SetRoundedCorners(15);
        // Dividing by the view scale offsets it: a corner size of 6 at scale 2 is set as 3. The
        // lower bound prevents a division by zero.
        SetRoundedCornersSize(style.cornerSize / std::max(0.001f, GetViewScale()));
    }
    if (mRemoveButton != nullptr)
        mRemoveButton->SetStateTextColours(style.textColour.withAlpha(0.1f), style.textColour, style.textColour,
                                           style.textColour);
    for (SmartComponent* icon : {mLogo, mExplorerIcon, mFolderIcon})
        if (icon != nullptr)
            icon->GetTextDrawable().SetColour(style.textColour);
    mTextX = static_cast<float>(style.textX);
    const int iconWidth = IconWidth();
    const int removeWidth = mRemoveButton != nullptr ? mRemoveButton->getWidth() : 0;
    // In a row 300 wide and 24 high with a logo, a remove button and a text offset of 4, the label
    // gets 300 - 21 - 24 - 4 = 251 and starts at x = 25. A row too narrow for its parts gets width
    // 0, not a negative one. The button's width is 0 until it has been laid out.
    const float width = std::max(0.0f, static_cast<float>(getWidth() - iconWidth - removeWidth) - mTextX);
    mLabelArea = {mTextX + static_cast<float>(iconWidth), 0.0f, width, static_cast<float>(getHeight())};
    GetTextDrawable().SetBounds(mLabelArea);
    Repaint();
}

// Recolours a row between two ApplyStyle calls; the next ApplyStyle sets the style's colours
// again.
void NewSampleBrowserItem::SetTextColour(juce::Colour colour)
{
    GetTextDrawable().SetColour(colour);
    for (SmartComponent* icon : {mLogo, mExplorerIcon})
        if (icon != nullptr)
            icon->GetTextDrawable().SetColour(colour);
    if (mRemoveButton != nullptr)
        mRemoveButton->SetStateTextColours(colour.withAlpha(0.7f), colour, colour, colour);
}

void NewSampleBrowserItem::SetColours(juce::Colour text, juce::Colour border, juce::Colour background,
                                      juce::Colour hover)
{
    SetTextColour(text);
    SetBorderColour(border);
    SetBackgroundColour(background);
    SetHoverColour(hover);
}

void NewSampleBrowserItem::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int h = getHeight();
    const int w = getWidth();
    // Children are squares at the top edge, so only x, the size and the glyph size differ, and
    // missing ones are skipped.
    const auto place = [](SmartComponent* child, int x, int size, float glyph) {
        if (child == nullptr)
            return;
        child->setBounds(x, 0, size, size);
        child->GetTextDrawable().SetFontSize(glyph);
    };
    place(mRemoveButton, w - h, h, 0.6f * static_cast<float>(h));
    place(mLogo, 0, h, 0.6f * static_cast<float>(h));
    // An explorer folder shifts its icon by half a row height to make room for the open/closed
    // marker at x = 0; at height 24 it sits at x = 12.
    place(mExplorerIcon, mFolder ? h / 2 : 0, h, 0.6f * static_cast<float>(h));
    place(mFolderIcon, 0, h, 0.4f * static_cast<float>(h));
}

void NewSampleBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A row without a container ignores the click.
    if (component == mRemoveButton && mContainer != nullptr)
        mContainer->RequestRemove(this);
}

void NewSampleBrowserItem::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Any other component, or a second notice after the pointer was cleared, is ignored.
    if (component != mRemoveButton || mRemoveButton == nullptr)
        return;
    mRemoveButton->RemoveListener(this);
    removeChildComponent(mRemoveButton);
    DetachNamedChild(mRemoveButton);
    // Clearing the pointer last lets the null checks in styling, layout, hover and the destructor
    // skip the button from now on.
    mRemoveButton = nullptr;
}

// Pairs with OnMouseExitGroup, which undoes both the button's visibility and the simulated hover.
void NewSampleBrowserItem::OnMouseEnterGroup(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(true);
    SetSimulatedHover(true);
    Repaint();
}

void NewSampleBrowserItem::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->setVisible(false);
    SetSimulatedHover(false);
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
