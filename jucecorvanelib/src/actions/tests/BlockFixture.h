#pragma once

// Repeated units for the parameter-block actions: four oscillator blocks of
// 20 parameters from id 99 ("OSC1_Wave" 99, "OSC1_Level" 100, "OSC1_Last"
// 118, "OSC2_Wave" 119 …), four envelope blocks of 8 from id 300
// ("ENV1_Attack" … "ENV1_Release" 307) and the 6-item selector "Select"
// (id 5). In each oscillator block the third parameter holds data, the
// fourth is not resettable; defaults are 0.5.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingUndo.h"
#include "jucecorvanelib/src/actions/tests/BlockTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class BlockTest : public ActionTest
{
protected:
    static constexpr int kOsc = 99;
    static constexpr int kEnv = 300;
    static constexpr int kSelect = 5;

    static int Osc(int block, int k) { return kOsc + block * 20 + k; }
    static int Env(int block, int k) { return kEnv + block * 8 + k; }
    static float ValueOf(int id) { return static_cast<float>(id - 90) / 200.0f; }
    static std::vector<std::uint8_t> BytesOf(int id) { return {static_cast<std::uint8_t>(id), 7, 7}; }

    void SetUp() override
    {
        ActionTest::SetUp();
        MarkedGenerator() = &generator;
        ViewUpdates().clear();
        for (int b = 0; b < 4; ++b)
        {
            for (int k = 0; k < 20; ++k)
            {
                const std::string suffix =
                    k == 0 ? "Wave" : k == 1 ? "Level" : k == 19 ? "Last" : "P" + std::to_string(k);
                FakeParam& param = Add("OSC" + std::to_string(b + 1) + "_" + suffix, Osc(b, k));
                param.value = ValueOf(Osc(b, k));
                param.defaultValue = 0.5f;
                param.resetable = k != 3;
                if (k == 2)
                {
                    param.data = true;
                    param.bytes = BytesOf(Osc(b, k));
                }
            }
            for (int k = 0; k < 8; ++k)
            {
                const std::string suffix =
                    k == 0 ? "Attack" : k == 1 ? "Decay" : k == 7 ? "Release" : "E" + std::to_string(k);
                Add("ENV" + std::to_string(b + 1) + "_" + suffix, Env(b, k));
            }
        }
        FakeParam& select = Add("Select", kSelect);
        select.items = {"1", "2", "3", "4", "5", "6"};
    }

    FakeParam& Add(const std::string& name, int id)
    {
        names[name] = id;
        FakeParam& param = generator.params[id];
        param.name = name;
        return param;
    }
    static std::vector<int> Ids(const IViewControlled& view)
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < view.GetParamCount(); ++i)
            ids.push_back(view.GetParam(i).paramId);
        return ids;
    }
    /** The value writes since the last clear, as id → value. */
    std::map<int, float> Written() const
    {
        std::map<int, float> written;
        for (const ValueWrite& write : generator.values)
            written[write.paramId] = write.value;
        return written;
    }
    void ClearWrites()
    {
        generator.values.clear();
        generator.data.clear();
        generator.edits.clear();
    }

    /** The next builds reach the recording undo history. */
    void UseUndo() { presets = &undoPresets; }

    Corvane::Test::CapturingLogSink log;
    RecordingUndo undo;
    UndoPresetManager undoPresets{&undo};
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
