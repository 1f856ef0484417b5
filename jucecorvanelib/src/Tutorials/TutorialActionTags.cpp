// The tutorial action's row of the UI builder's action factory.
#include "jucecorvanelib/src/Tutorials/TutorialActionTags.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include <memory>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void RegisterTutorialActionTags(TagRegistry<ActionCreator>& registry)
{
    registry.Register("tuto_action", [](XmlNode& element, const std::string& name, UIBuilder& builder) {
        std::unique_ptr<TutorialAction> action =
            TutorialAction::Create(element, name, builder.GetPresetManager(), builder.GetContext());
        if (action != nullptr)
            action->SetBuilder(&builder);
        return std::unique_ptr<ISmartComponentListener>(std::move(action));
    });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
