/*
 * Lets code that asks for parameter controllers run in a test with no real parameters behind it. A
 * test fills the generator's table first, because a controller copies its item list when it is
 * made and does not see later changes to the table. The generator then puts the id and the view on
 * the new controller and hands over its ownership. Edit calls report success but store nothing, so
 * a value written here cannot be read back.
 */
#pragma once

// A parameter controller generator for tests: each controller answers its
// parameter's items from a table; every other operation answers a neutral value.

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class FakeController : public IParameterController
{
public:
    explicit FakeController(std::vector<std::string> items) : mItems(std::move(items)) {}

    float GetValue() const override { return 0.0f; }
    DataBytes GetDataValue() const override { return {}; }
    std::string GetDataText() const override { return {}; }
    bool IsDefined() const override { return true; }
    // The item list alone decides this: with no items the parameter is continuous and GetNbItems
    // answers 0, with {"a", "b"} it is discrete with 2.
    bool IsDiscrete() const override { return !mItems.empty(); }
    int GetNbItems() const override { return static_cast<int>(mItems.size()); }
    int GetDiscreteIndex() const override { return 0; }
    float GetPlainValue() const override { return 0.0f; }
    bool IsResetable() const override { return false; }
    float GetAuxiliaryValue() const override { return 0.0f; }
    int GetEngineBinding() const override { return -1; }
    const std::string& GetName() const override { return mText; }
    std::string GetTitle() const override { return {}; }
    std::string GetPrefixName() const override { return {}; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetInfoText() const override { return mText; }
    const std::string& GetUnit() const override { return mText; }
    const std::vector<std::string>& GetItems() const override { return mItems; }
    // The result is a reference, so there is no neutral value to answer; a test that gets as far
    // as asking for the mapping stops with this exception.
    const WrapperLib::ParamValueMapping& GetMapping() const override
    {
        throw std::logic_error("no mapping in the fake controller");
    }
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool IsAutomatableSingleMapping() const override { return false; }
    bool IsTransferTarget() const override { return false; }
    bool TestSaveFlags() const override { return true; }
    bool IsBypass() const override { return false; }
    bool IsData() const override { return false; }
    int GetDataSize() const override { return 0; }
    bool GetFlagBit7() const override { return false; }
    bool GetFlagBit6() const override { return false; }
    float GetDefaultValue() const override { return 0.0f; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForMidiAssignment(bool, bool) override { return false; }
    bool OnGuiValueChanged(float, bool) override { return true; }
    bool SetData(const std::uint8_t*, std::size_t, bool) override { return true; }
    bool IsMidiLearnTarget() const override { return false; }
    bool ClearMidiLearnSelection() override { return false; }
    bool ForwardShellQuery1() override { return false; }
    bool ForwardShellQuery2() override { return false; }
    bool IsControllerBusy() const override { return false; }
    bool IsSavedInPreset() const override { return true; }
    bool IsFilePathData() const override { return false; }
    bool IsExcludedFromAB() const override { return false; }
    bool IsPresetLoading() const override { return false; }

    bool IsValid() const override { return valid; }
    bool IsPressExclusive() const override { return pressExclusive; }

    // Public so that a test can change what IsValid and IsPressExclusive answer after the
    // generator has made the controller with these defaults.
    bool valid = true;
    bool pressExclusive = false;

private:
    std::vector<std::string> mItems;
    // Stays empty; GetName, GetInfoText and GetUnit return references and need a string that lives
    // as long as the controller.
    std::string mText;
};

/** Makes FakeControllers whose items come from itemsByParam; counts them. */
class FakeGenerator : public IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        ++created;
        // An id missing from the table gets an empty list inserted by operator[], so it yields a
        // continuous parameter instead of an error.
        auto controller = std::make_unique<FakeController>(itemsByParam[paramId]);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
    // Changes the id only: the controller keeps the items of the id it was made for and its
    // earlier view, and created does not count the change.
    void ChangeControllerParamId(IParameterController& controller, int paramId, IViewControlled*) override
    {
        controller.mParamId = paramId;
    }
    IPresetManager* GetPresetManager() override { return nullptr; }

    std::map<int, std::vector<std::string>> itemsByParam;
    int created = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
