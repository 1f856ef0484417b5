#pragma once

// The filter screens' tests: GUI files built by the real UI builder over
// recording parameter controllers with chosen mappings, mouse events made
// in the test, a pointer that records instead of moving, and responses
// read on grids the test chooses.

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

inline WrapperLib::ParamValueMapping LinearMapping(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), min, max);
}

/** "<multiple_params title=... param=.../>" for each title, ids from 1. */
inline std::string Params(const std::vector<std::string>& titles)
{
    std::string text;
    for (std::size_t i = 0; i < titles.size(); ++i)
        text += "<multiple_params title=\"" + titles[i] + "\" param=\"" + std::to_string(i + 1) + "\"/>";
    return text;
}

/** Calls the screen's slot taking one text. */
inline void CallSlot(SmartComponent& component, const std::string& name, const std::string& text)
{
    DeclarativeUI::Test::SlotFunctionCall<void(const std::string&)>(component, name, text);
}

inline void CallSlot(SmartComponent& component, const std::string& name, int value)
{
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(component, name, value);
}

/** The gestures among the recorded edits. */
inline std::vector<std::string> Gestures(const std::vector<std::string>& edits)
{
    std::vector<std::string> gestures;
    for (const std::string& edit : edits)
        if (edit.rfind("begin ", 0) == 0 || edit.rfind("end ", 0) == 0)
            gestures.push_back(edit);
    return gestures;
}

class FilterScreenTest : public ParamEditorTest
{
protected:
    /** A 400 × 200 screen "F" of the tag with the titles bound to ids 1.. */
    template <typename W>
    W* Screen(const std::string& tag, const std::vector<std::string>& titles, const std::string& attributes = {},
              int w = 400, int h = 200)
    {
        return BuildNamed<W>("<" + tag + " title=\"F\" x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
                                 std::to_string(h) + "\" " + attributes + ">" + Params(titles) + "</" + tag + ">",
                             "F");
    }
    /** Sets the parameter's value and tells the screen. */
    void Set(IFilterScreen& screen, int id, float value)
    {
        generator.params[id].value = value;
        screen.UpdateViewFromModel(id);
    }
    /** The response at the single frequency. */
    static float ResponseAt(IFilterScreen& screen, float frequency)
    {
        std::vector<float> values(1, 0.0f);
        screen.ComputeResponse({frequency}, values);
        return values[0];
    }

    RecordingPointer pointer;
};

} // namespace Corvane::JuceCorvaneLib::Test
