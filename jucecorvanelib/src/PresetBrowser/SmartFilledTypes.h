#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** The type filter drawn as a column of type items, each with a scrollable
    list of its sub-types below it (made on first use, bound to the
    browser's sub-types controller). Tab moves between types, the arrow
    keys into the current type's sub-types. GUI thread only. */
class SmartFilledTypes : public SmartFilledComponent
{
public:
    SmartFilledTypes(const std::string& name, const SmartFilledAttributes& attributes);

    /** The creator behind "smartfilledtypes". Throws CException. */
    static std::unique_ptr<SmartFilledTypes> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    bool keyPressed(const juce::KeyPress& key) override;
    void HighlightItem(int index) override;
    void PlaceItemExtras(std::size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void onSmartComponentFocusGained(SmartComponent* component) override;

    /** The sub-type list below a type item; null when it has none. */
    SmartFilledComponent* GetSubtypesList(EditableButton& item);
    /** Its scrolling container; null when it has none. */
    ZoomableComponent* GetSubtypesContainer(EditableButton& item);

    const SmartFilledAttributes& GetSubtypesAttributes() const { return mSubtypesAttributes; }
    int GetCurrentType() const { return mCurrentType; }

private:
    std::string TitleOf(const std::string& type) const { return TitleName(type); }
    std::string ListName(const std::string& type) const;
    std::string ContainerName(const std::string& type) const;
    SmartComponent* Title(EditableButton& item) const;
    std::unique_ptr<SmartFilledComponent> MakeList(EditableButton& item, const std::string& type);
    void SetTitleHover(std::size_t index, bool on);

    int mSubtypesWidth = 750;
    SmartFilledAttributes mSubtypesAttributes;
    int mCurrentType = 0;
};

} // namespace Corvane::JuceCorvaneLib
