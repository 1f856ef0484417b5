#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** A bound filter list whose trailing " + " item is edited in place: while
    it is toggled on the user types a name, which joins the list, selected,
    when the edit ends. GUI thread only. */
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    EditableSmartFilledComponent(const std::string& name, const SmartFilledAttributes& attributes);

    /** The creator behind "editablesmartfilledcomponent". Throws CException. */
    static std::unique_ptr<EditableSmartFilledComponent> Create(XmlNode& node, const std::string& name,
                                                                DeclarativeUI::UIBuilder& builder);

    using SmartFilledComponent::UpdateItem;
    void UpdateItem(std::size_t index) override;
    void onSmartComponentToggled(SmartComponent* component, bool on) override;

    int GetEditWidth() const { return mEditWidth; }
    juce::Colour GetEditTextColour() const { return mEditTextColour; }

private:
    bool mUpdatingItem = false;
};

} // namespace Corvane::JuceCorvaneLib
