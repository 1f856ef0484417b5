#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/debug/ComponentAttributeEditor.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class Button;

namespace Debug
{

/** Developer panel that sets one logging category's level for the running
    process. Nothing is written to the configuration file. */
class LogLevelEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    explicit LogLevelEditor(const std::string& name);
    ~LogLevelEditor() override;

    void UpdateChildrenBounds() override;
    /** Applies on press, so a release outside the button still counts. */
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    /** The typed category and level go to the logger; an empty text does nothing. */
    void ApplyLevel();

    DeclarativeUI::SmartComponent& GetTitle() { return *mTitle; }
    ComponentAttributeEditor& GetCategoryRow() { return *mCategory; }
    ComponentAttributeEditor& GetLevelRow() { return *mLevel; }
    Button& GetUpdateButton() { return *mUpdate; }

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<ComponentAttributeEditor> mCategory;
    std::unique_ptr<ComponentAttributeEditor> mLevel;
    std::unique_ptr<Button> mUpdate;
};

} // namespace Debug
} // namespace Corvane::JuceCorvaneLib
