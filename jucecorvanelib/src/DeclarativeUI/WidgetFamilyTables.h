#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** One musical scale: bit i of the mask set when semitone i above the root
    belongs to it; one weight per semitone C .. B, the root weighing 6. */
struct ScaleRecord
{
    std::uint32_t mask = 0;
    std::array<std::uint8_t, 12> weights{};
};

/** Constant tables the widget families read: built once, never changed.
    Names compare exactly ("major" is not "Major"). */
class WidgetFamilyTables
{
public:
    static const std::unordered_map<std::string, ScaleRecord>& GetScales();
    /** The scale of that name; null when there is none. */
    static const ScaleRecord* FindScale(const std::string& name);
    /** "C" .. "B". */
    static const std::array<std::string, 12>& GetNoteNames();
    /** The roles of the function editor's parameter list. */
    static const std::vector<std::string>& GetFunctionEditorTitles();
    /** The function editor's roles followed by the data variant's own. */
    static const std::vector<std::string>& GetFunctionDataEditorTitles();
    /** Put in front of the titles a free zerod roll's element declares. */
    static const std::vector<std::string>& GetFreeZerodRollTitles();
    /** Put in front of the titles a free velocity roll's element declares. */
    static const std::vector<std::string>& GetFreeVelocityRollTitles();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
