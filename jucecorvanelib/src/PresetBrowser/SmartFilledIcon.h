#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** A bound filter list whose items show the image file their name gives,
    as wide as the image's aspect ratio makes them. Only files below the
    product's shared folder are opened: the names come from the preset
    database. GUI thread only. */
class SmartFilledIcon : public SmartFilledComponent
{
public:
    using SmartFilledComponent::SmartFilledComponent;

    /** The creator behind "smartfilledicon". Throws CException. */
    static std::unique_ptr<SmartFilledIcon> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void PlaceItemExtras(std::size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;

    /** Whether the name is a regular file below the shared folder. */
    static bool IsIconFile(const std::string& name);

private:
    static void FitWidthToImage(EditableButton& item);
};

} // namespace Corvane::JuceCorvaneLib
