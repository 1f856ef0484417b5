#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IExcludedItemFlags;
namespace DeclarativeUI
{
class SShared;
}

/** The action "exclusive_combobox": discrete parameters of one item count
    that may not share an item. An item is marked excluded in every watched
    drop-down ("combobox" children) while any of the parameters holds it,
    unless it is listed in "non-excl-values". The marks are taken from the
    parameters once the GUI is loaded and follow every change. A deleted
    drop-down is left alone from then on. Message thread only. */
class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    /** Throws CException on a bad element. */
    static std::unique_ptr<ExclusiveComboboxValue> Create(XmlNode& node, const std::string& title,
                                                          DeclarativeUI::SShared& context);

    /** Throws CException when the parameters' item counts differ. */
    ExclusiveComboboxValue(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds);

    /** Watches the drop-down and marks its items. */
    void AddCombobox(DeclarativeUI::SmartComponent& component, IExcludedItemFlags& flags);
    void AddNonExclusiveValue(int index) { mNonExclusive.insert(index); }

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

private:
    struct Watched
    {
        DeclarativeUI::SmartComponent* component;
        IExcludedItemFlags* flags;
    };

    bool IsHeld(int index) const;

    std::map<int, int> mLastIndex;
    std::vector<Watched> mComboboxes;
    std::set<int> mNonExclusive;
};

} // namespace Corvane::JuceCorvaneLib
