// The preset manager as the widget editor's preview source: fresh editor
// builders of the plug-in's own class, and the open editor's constants.

#include "wrapperlib/src/VST3/PresetManager.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<JuceCorvaneLib::DeclarativeUI::UIBuilder>
PresetManager::CreateUIBuilder(std::int32_t slot, JuceCorvaneLib::DeclarativeUI::SmartComponent* root)
{
    auto* controller = dynamic_cast<BaseController*>(mController);
    if (controller == nullptr || root == nullptr)
        return nullptr;
    return std::make_unique<JucedUIBuilder>(*controller, root, static_cast<int>(slot));
}

const JuceCorvaneLib::BasicShared* PresetManager::GetUIBuilderData() const
{
    if (mController == nullptr)
        return nullptr;
    const JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = mController->GetUIBuilder();
    return builder != nullptr ? &builder->GetContext() : nullptr;
}

} // namespace Corvane::WrapperLib
