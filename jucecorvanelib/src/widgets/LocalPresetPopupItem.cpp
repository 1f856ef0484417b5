/*
 * Sizes and paints one row of a preset menu and notes presses on its delete area. The constructor
 * fixes the row's size, Holder copies it to answer the menu's size query, and later stretches the
 * row over whatever bounds the menu assigns. Highlighting flows the other way: the row asks its
 * parent Holder on each Draw. The delete request leaves through the MenuRecord that the row shares
 * by pointer.
 */
#include "jucecorvanelib/src/widgets/LocalPresetPopupItem.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

LocalPresetPopupItem::LocalPresetPopupItem(const std::string& text, bool deletable, bool current, const Look& look,
                                           std::shared_ptr<MenuRecord> menu)
    : SmartComponent(text),
      mText(text),
      mFont(look.font),
      mIconFont(look.iconFont),
      mTextColour(look.textColour),
      mHighlightTextColour(look.highlightTextColour),
      mHoverBackground(look.hoverBackground),
      mDeletable(deletable),
      mCurrent(current),
      mMenu(std::move(menu))
{
    // Set once here; Draw therefore skips the hover fill for a current item.
    if (mCurrent)
        SetBackgroundColour(CurrentBackground(mHoverBackground));
    setSize(GetIdealWidth(), look.itemHeight);
}

// Moves each channel a sixth of the way to white and truncates: 60 becomes 92, while 255 stays.
// Alpha is kept.
juce::Colour LocalPresetPopupItem::CurrentBackground(juce::Colour hover)
{
    const auto lighten = [](juce::uint8 c) {
        return static_cast<juce::uint8>(std::trunc(255.0 - (255.0 - c) * 0.8333333));
    };
    return juce::Colour(lighten(hover.getRed()), lighten(hover.getGreen()), lighten(hover.getBlue()),
                        hover.getAlpha());
}

int LocalPresetPopupItem::GetIdealWidth() const
{
    const float width = mFont.getStringWidthFloat(juce::String::fromUTF8(mText.c_str()));
    // The sum is truncated: a text width of 80.2 at scale 1.25 gives 81 + 62.5, so 143.
    return static_cast<int>(std::ceil(width) + 50.0f * GetScale());
}

bool LocalPresetPopupItem::IsHighlightedByMenu() const
{
    // The cast also gives null when there is no parent, so an item outside a menu is simply not
    // highlighted.
    const auto* holder = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return holder != nullptr && holder->isItemHighlighted();
}

void LocalPresetPopupItem::Draw(juce::Graphics& g)
{
    const bool highlighted = IsHighlightedByMenu();
    if (highlighted && !mCurrent)
        g.fillAll(mHoverBackground);
    SmartComponent::Draw(g);

    const int width = getWidth();
    // At 210 by 24, w is 208, h 22, margin 27 and glyphWidth 25 + 3 = 28. The text then covers 28
    // to 181, where the glyph starts. The min and max calls keep the text width from going
    // negative in a very small row.
    const int w = std::max(width - 2, 0);
    const int h = std::max(getHeight() - 2, 0);
    const int margin = std::min(w, 5 * h / 4);
    int glyphWidth = mDeletable ? static_cast<int>(std::trunc(width * 0.12)) + 3 : 3;
    glyphWidth = std::min(glyphWidth, w - margin);

    g.setColour(highlighted || mCurrent ? mHighlightTextColour : mTextColour);
    g.setFont(mFont);
    g.drawText(juce::String::fromUTF8(mText.c_str()), margin + 1, 1, w - margin - glyphWidth, h,
               juce::Justification::centredLeft, true);
    if (mDeletable)
    {
        juce::Font icon = mIconFont;
        icon.setHeight(0.75f * static_cast<float>(getHeight()));
        g.setFont(icon);
        g.drawText(juce::String::charToString(kDeleteGlyph), w - glyphWidth + 1, 1, glyphWidth, h,
                   juce::Justification::centred, false);
    }
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& e)
{
    // The flag must be set before the press is passed on. At width 210 the limit is 178.5, so x =
    // 179 counts and 178 does not.
    if (mDeletable && mMenu != nullptr && std::lround(e.position.x) > 0.85 * getWidth())
        mMenu->deleteRequested = true;
    SmartComponent::mouseDown(e);
}

// The item must not be null. mItem is declared before the two sizes, so it is already set when
// they read it.
LocalPresetPopupItem::Holder::Holder(std::unique_ptr<LocalPresetPopupItem> item)
    : juce::PopupMenu::CustomComponent(true), mItem(std::move(item)), mWidth(mItem->getWidth()),
      mHeight(mItem->getHeight())
{
    addAndMakeVisible(*mItem);
}

void LocalPresetPopupItem::Holder::getIdealSize(int& idealWidth, int& idealHeight)
{
    // The stored sizes are used because resized() changes the item's own.
    idealWidth = mWidth;
    idealHeight = mHeight;
}

void LocalPresetPopupItem::Holder::resized()
{
    mItem->setBounds(getLocalBounds());
}

} // namespace Corvane::JuceCorvaneLib
