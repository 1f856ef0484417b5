/*
 * Lets a developer type a category and a level and hand both to the process-wide CLog instance.
 * The constructor creates the children and registers the panel as the button's listener;
 * UpdateChildrenBounds places them at fixed offsets. A press on the button reaches ApplyLevel,
 * which reads the two rows at that moment, so nothing is applied while the user types.
 */
#include "jucecorvanelib/src/debug/LogLevelEditor.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/debug/CreateToolButton.h"
#include "jucecorvanelib/src/debug/SetupTitle.h"
#include "jucecorvanelib/src/widgets/Button.h"

namespace Corvane::JuceCorvaneLib::Debug
{

LogLevelEditor::LogLevelEditor(const std::string& name)
    : SmartComponent(name),
      ISmartComponentListener(name),
      mTitle(std::make_unique<DeclarativeUI::SmartComponent>(name + "_inTitle")),
      mCategory(std::make_unique<ComponentAttributeEditor>("Category")),
      mLevel(std::make_unique<ComponentAttributeEditor>("Level")),
      mUpdate(CreateToolButton(*this, this, "UpdateButton", "Update log level"))
{
    addAndMakeVisible(*mLevel);
    addAndMakeVisible(*mCategory);
    SetupTitle(*mTitle, *this, "Log Level Updater");
}

LogLevelEditor::~LogLevelEditor()
{
    // The panel is the button's listener, so it unregisters while the button still exists. The
    // children then leave the component tree before their owners delete them.
    mUpdate->RemoveListener(this);
    removeAllChildren();
    mUpdate.reset();
    mLevel.reset();
    mCategory.reset();
    mTitle.reset();
}

void LogLevelEditor::UpdateChildrenBounds()
{
    const int width = getWidth();
    mTitle->setBounds(25, 0, width, 50);
    mCategory->setBounds(50, 50, width, 40);
    mLevel->setBounds(50, 90, width, 40);
    mUpdate->setBounds(150, 130, 250, 40);
}

void LogLevelEditor::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mUpdate.get())
        ApplyLevel();
}

void LogLevelEditor::ApplyLevel()
{
    const std::string category = mCategory->GetValueText();
    const std::string level = mLevel->GetValueText();
    // Both texts are needed: with the category filled in and the level blank, the logger is not
    // called.
    if (category.empty() || level.empty())
        return;
    CLog::GetInstance().SetCategoryLevel(category, CLog::ParseLevelName(level));
}

} // namespace Corvane::JuceCorvaneLib::Debug
