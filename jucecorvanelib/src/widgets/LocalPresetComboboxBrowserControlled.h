#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"

namespace Corvane::JuceCorvaneLib
{

/** The local preset drop-down whose target follows a discrete parameter
    ("localpresetcombobrowser_controlled"): target = max(index − offset, 0).
    GUI thread only. */
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled
{
public:
    /** Throws CException when the parameter is not discrete. */
    LocalPresetComboboxBrowserControlled(const std::string& name, DeclarativeUI::SShared& shared,
                                         DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** The creator of "localpresetcombobrowser_controlled". Throws CException. */
    static std::unique_ptr<LocalPresetComboboxBrowserControlled> Create(XmlNode& node, const std::string& name,
                                                                        DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;

    int GetTargetIdOffset() const { return mTargetIdOffset; }

private:
    int mTargetIdOffset = 0;
};

} // namespace Corvane::JuceCorvaneLib
