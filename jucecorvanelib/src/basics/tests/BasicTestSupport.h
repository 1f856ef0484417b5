#pragma once

// The developer tools' way of binding widgets to the basic controllers, and a
// widget binding that records its refreshes.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/basics/BasicParameterController.h"
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class BasicGenerator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, DeclarativeUI::SmartComponent*,
                                                                    DeclarativeUI::IViewControlled* view) override
    {
        return std::make_unique<BasicParameterController>(paramId, view);
    }
    void ChangeControllerParamId(IParameterController& controller, int paramId,
                                 DeclarativeUI::IViewControlled* view) override
    {
        if (auto* basic = dynamic_cast<BasicParameterController*>(&controller))
            basic->Rebind(paramId, view);
    }
    IPresetManager* GetPresetManager() override { return nullptr; }
};

/** A binding without a component, as actions use; records UpdateViewFromModel. */
class RecordingClient : public DeclarativeUI::IViewControlled
{
public:
    RecordingClient(DeclarativeUI::IParameterControllerGenerator& generator, const std::vector<int>& ids)
        : IViewControlled(&generator, ids, nullptr)
    {
    }
    void UpdateViewFromModel(int paramId) override { updates.push_back(paramId); }

    std::vector<int> updates;
};

/** A fresh, empty descriptor table for every test. */
class BasicTableTest : public ::testing::Test
{
protected:
    void TearDown() override { CSingleton<BasicParametersDescriptors>::DestroyInstance(); }

    static BasicParametersDescriptors& Table() { return BasicParametersDescriptors::GetInstance(); }
    static void Add(std::uint32_t id, BasicParameterDescriptor descriptor)
    {
        Table().AddForTest(id, std::move(descriptor));
    }

    BasicGenerator generator;
};

} // namespace Corvane::JuceCorvaneLib::Test
