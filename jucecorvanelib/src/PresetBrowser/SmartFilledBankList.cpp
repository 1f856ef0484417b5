/*
 * Builds the bank list from its element and refreshes the controller's views when a bank image
 * changes.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankList.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<SmartFilledBankList> SmartFilledBankList::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    auto view = std::make_unique<SmartFilledBankList>(name, ReadSmartFilledAttributes(node, builder));
    view->SetPopupsBuilder(&builder);
    return view;
}

// The path is ignored and nothing is preloaded; without a controller the call does nothing.
void SmartFilledBankList::OnBankImageChanged(const std::string&)
{
    if (mController != nullptr)
        mController->RefreshViews();
}

} // namespace Corvane::JuceCorvaneLib
