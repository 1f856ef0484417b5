#pragma once

#include "jucecorvanelib/src/PresetBrowser/ISmartFilledBank.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** The banks as a plain list, with the bank menu. */
class SmartFilledBankList : public ISmartFilledBank<SmartFilledComponent>
{
public:
    using ISmartFilledBank::ISmartFilledBank;

    /** The creator behind "smartfilledbanklist". Throws CException. */
    static std::unique_ptr<SmartFilledBankList> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    void OnBankImageChanged(const std::string& path) override;
};

} // namespace Corvane::JuceCorvaneLib
