#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** A bound filter list of tiles: every item carries a square image above
    its text, the image its controller names for the item. The image is a
    child of the view (named "<view> image <item>") that lets clicks through
    to its item. GUI thread only. */
class SmartFilledWithImage : public SmartFilledComponent
{
public:
    SmartFilledWithImage(const std::string& name, const SmartFilledAttributes& attributes);

    /** The creator behind "smartfilledwithimage". Throws CException. */
    static std::unique_ptr<SmartFilledWithImage> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);
    /** Reads the image paddings and corner of the element or its style. */
    void GetImageAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    /** The settings of a tile view: Tab between items, results focused after a click. */
    void ApplyTileSettings();

    void PlaceItemExtras(std::size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;

    std::string ImageChildName(const std::string& itemName) const;
    int GetImageHorizontalPadding() const { return mImageHorizontalPadding; }
    int GetImageTopPadding() const { return mImageTopPadding; }
    int GetImageCorner() const { return mImageCorner; }

protected:
    juce::Rectangle<int> ImageBounds(const EditableButton& item) const;

private:
    int mImageHorizontalPadding = 15;
    int mImageTopPadding = 15;
    int mImageCorner = 0;
};

} // namespace Corvane::JuceCorvaneLib
