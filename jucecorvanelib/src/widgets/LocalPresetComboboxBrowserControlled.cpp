/*
 * Ties a preset drop-down to one discrete parameter, so that moving the parameter switches the
 * target whose presets are offered. Create resolves the parameter, builds the browser, and reads
 * the general combobox attributes, the browser's own and the offset before the parameter
 * attributes are applied. Later updates work out the target from the controller's index and
 * refresh the base browser.
 */
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowserControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& name, DeclarativeUI::SShared& shared, DeclarativeUI::IParameterControllerGenerator* generator,
    int paramId)
    : LocalPresetComboboxBrowser(name, shared), IViewControlled(generator, paramId, this)
{
    // HasController is tested first, so a missing controller also throws here instead of being
    // asked whether it is discrete.
    if (!HasController() || !GetParameterControllerAt(0).IsDiscrete())
        CORVANE_THROW("Local Preset Combo Browser Controlled: parameter must be discrete.");
}

std::unique_ptr<LocalPresetComboboxBrowserControlled>
LocalPresetComboboxBrowserControlled::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(name, context, &builder, params.paramIndex);
    browser->SetComboboxViewAttributes(node, context);
    browser->ReadAttributes(node, context);
    if (const XmlAttribute* offset = XMLUtils::FindAttribute("target-id-offset", &node, context.GetStyledNode(&node)))
        browser->mTargetIdOffset =
            XMLUtils::ReadAttributeInRange<int>(*offset, context.GetDoubleConstants(), INT_MIN, INT_MAX);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *browser, false);
    return browser;
}

void LocalPresetComboboxBrowserControlled::UpdateViewFromModel(int)
{
    if (!HasController())
        return;
    // With offset 2, index 5 gives target 3, while index 1 gives −1, which the clamp turns into 0.
    const int target = std::max(GetParameterControllerAt(0).GetDiscreteIndex() - mTargetIdOffset, 0);
    // Compared before SetTargetId overwrites the old target; Refresh receives true when the target
    // moved.
    const bool changed = target != GetTargetId();
    SetTargetId(target);
    Refresh(changed);
}

} // namespace Corvane::JuceCorvaneLib
