#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/panels/ReferencePositionHandler.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A combo box whose values are chosen in a panel of the GUI file instead
    of a menu: a top-level panel holding one button per value ("<panel>n_Item",
    or "<panel>_<value text>"), opened against the box or a chosen container.
    A click on a value's button writes it and closes the panel. The panel is
    not owned; its deletion only clears the box's pointers. Message thread
    only. */
class ComboboxCustom : public Combobox, public DeclarativeUI::ISmartComponentListener, public ReferencePositionHandler
{
public:
    ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                   DeclarativeUI::SmartComponent* panel);
    ~ComboboxCustom() override;

    /** The "combobox-custom" row. Throws CException. */
    static std::unique_ptr<ComboboxCustom> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void RebuildItemButtons();
    void UpdateItemButtons();
    void OpenCustomComp();
    void CloseCustomComp();

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    DeclarativeUI::SmartComponent* GetCustomComponent() const { return mCustomComponent; }
    const std::vector<ButtonBase*>& GetItemButtons() const { return mItemButtons; }
    bool IsOpened() const { return mOpened; }

private:
    void InitCustomComponent();
    void ForgetButtons();
    int IndexOfButton(const DeclarativeUI::SmartComponent* component) const;
    void Close();

    DeclarativeUI::SmartComponent* mCustomComponent = nullptr;
    ReferencePositionHandler* mCustomHandler = nullptr;
    std::string mCustomCompText;
    bool mOpened = false;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    bool mItemUseTextArray = false;
    std::vector<ButtonBase*> mItemButtons;
    ButtonBase* mCloseButton = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
