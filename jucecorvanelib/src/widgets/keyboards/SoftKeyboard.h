#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class IButton;

/** The on-screen keyboard ("soft-keyboard") whose keys copy two template
    buttons of the GUI file ("<name> White Key Template", "<name> Black Key
    Template"). Key j plays note first + offset + j and writes velocity ÷ 127
    to the parameter at list index offset + j while pressed, 0 once
    released; dragging plays a glissando. Parameter changes from elsewhere
    light the keys. GUI thread only. */
class SoftKeyboard : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public IKeyboard
{
public:
    SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, int keyCount);
    ~SoftKeyboard() override;

    /** The "soft-keyboard" element's keyboard, the image form when the node
        has "white-pressed". Throws CException. */
    static std::unique_ptr<SoftKeyboard> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    /** Builds the keys from the templates; throws CException when one is
        missing or not a button. */
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    bool TryRegisterSlot(const std::string& name) override;

    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;

    void UpdateViewFromModel(int paramId) override;
    int ComputeVelocity(bool blackKey, bool plain, int y, int height) const override;

    /** Moves the key-to-parameter mapping; the layout stays. */
    void SetStartNoteOffset(int offset);

    int GetKeyCount() const { return mKeyCount; }
    int GetStartNoteOffset() const { return mStartNoteOffset; }
    /** Key j, or null before the keys exist. */
    IButton* GetKey(int index) const;
    SmartComponent* GetKeysContainer() const { return mContainer.get(); }

    /** Copies "alpha-hit-test" and its threshold. */
    static void CopyHitSettings(SmartComponent& to, const SmartComponent& from);

protected:
    int mFirstNote = 0;

private:
    void BuildKeys(IButton& whiteTemplate, IButton& blackTemplate);
    int KeyUnder(juce::Point<int> point) const;
    /** Writes the velocity (1 … 127, 0 = release) to key index's parameter. */
    void WriteKey(int index, int velocity);
    void RefreshKey(int index);

    std::unique_ptr<SmartComponent> mContainer;
    std::vector<IButton*> mKeys;
    std::map<const SmartComponent*, int> mKeyIndexes;
    std::map<int, int> mSounding;
    int mStartNoteOffset = 0;
    int mKeyCount;
    bool mStretch = true;
};

} // namespace Corvane::JuceCorvaneLib
