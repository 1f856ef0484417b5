#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One preset of a local preset menu: its name, and for a user preset a
    delete glyph at its right end. A press on the glyph (the right 15 %)
    marks the menu's choice as a delete request; the menu then chooses the
    item as for any press. GUI thread only. */
class LocalPresetPopupItem : public DeclarativeUI::SmartComponent
{
public:
    /** What the items of one menu share; the menu's callback reads it. */
    struct MenuRecord
    {
        bool deleteRequested = false;
    };
    /** The look the browser gives every item of its menu. */
    struct Look
    {
        juce::Font font;
        juce::Font iconFont;
        juce::Colour textColour;
        juce::Colour highlightTextColour;
        juce::Colour hoverBackground;
        int itemHeight = 0;
    };

    static constexpr juce::juce_wchar kDeleteGlyph = 0xE905;

    LocalPresetPopupItem(const std::string& text, bool deletable, bool current, const Look& look,
                         std::shared_ptr<MenuRecord> menu);

    void Draw(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    /** ceil(text width) + 50 × scale. */
    int GetIdealWidth() const;
    bool IsDeletable() const { return mDeletable; }
    bool IsCurrent() const { return mCurrent; }
    const std::string& GetPresetText() const { return mText; }
    /** The background a current item takes: the hover colour lightened. */
    static juce::Colour CurrentBackground(juce::Colour hover);

    /** The menu's custom item that owns one item and lays it over itself;
        the menu triggers its id on a click. */
    class Holder : public juce::PopupMenu::CustomComponent
    {
    public:
        explicit Holder(std::unique_ptr<LocalPresetPopupItem> item);
        void getIdealSize(int& idealWidth, int& idealHeight) override;
        void resized() override;
        LocalPresetPopupItem& GetItem() { return *mItem; }

    private:
        std::unique_ptr<LocalPresetPopupItem> mItem;
        int mWidth;
        int mHeight;
    };

private:
    /** Whether the menu highlights this item now. */
    bool IsHighlightedByMenu() const;

    std::string mText;
    juce::Font mFont;
    juce::Font mIconFont;
    juce::Colour mTextColour;
    juce::Colour mHighlightTextColour;
    juce::Colour mHoverBackground;
    bool mDeletable;
    bool mCurrent;
    std::shared_ptr<MenuRecord> mMenu;
};

} // namespace Corvane::JuceCorvaneLib
