#pragma once

// The product's content with a second instrument beside it, for the tests
// whose presets put that instrument into the parts: the product's content
// description (the second instrument's engine one more processor of it),
// actions file, id table, mapping configuration, parameter includes and
// trellionEngine, and the second instrument's parameter file, actions file
// and engine of its own. Needs TRELLION_RESOURCES_DIR and TRELLION_ENGINE_PATH.

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Corvane::WrapperLib::Test
{

constexpr std::int32_t kPartInstrument = 5;
constexpr const char* kPartName = "Instrument 5";

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/** Writes the files under the folder's product folder, which it returns
    ("Corvane/<module base name>/"); `internal` goes at the end of the
    product's internal section. */
inline std::string WritePartInstrumentContent(const Corvane::Test::TempFolder& folder, const std::string& internal)
{
    namespace fs = std::filesystem;
    const std::string resources = TRELLION_RESOURCES_DIR;
    const std::string base = Resources::GetInstance().GetModuleBaseName();
    const std::string product = "Corvane/" + base + "/";
    // The second instrument's engine is a processor of the content too.
    std::string content = ReadTextFile(resources + "/trellion_plugin.xml");
    const std::string processor =
        R"(<processor instance="Trellion" libname="libtrellionEngine" libpath="." libpath64="."/>)";
    const auto at = content.find(processor);
    EXPECT_NE(at, std::string::npos);
    content.replace(at, processor.size(),
                    R"(<processor instance="Trellion" libname="libtrellionEngine" libpath="." libpath64="." is_main="1"/>
  <processor instance="Second" libname="libtrellionEngine" libpath="." libpath64="Instrument 5" is_main="0"/>)");
    const auto internalEnd = content.rfind("</internal>");
    EXPECT_NE(internalEnd, std::string::npos);
    content.insert(internalEnd, internal);
    folder.WriteFile(product + base + ".xml", content);
    // The master tune goes back to its default whenever a preset loads.
    std::string actions = ReadTextFile(resources + "/trellion_plugin_actions.xml");
    actions.insert(actions.rfind("</rootnode>"), R"(<param_reseter_onload param="Global_MasterTune"/>
)");
    folder.WriteFile(product + base + "_actions.xml", actions);
    folder.WriteFile(product + "parameter-ids.txt", ReadTextFile(resources + "/parameter-ids.txt"));
    // The macros take their families from the product's mapping configuration.
    folder.WriteFile(product + "mapping.pref.xml", ReadTextFile(resources + "/mapping.pref.xml"));
    for (const auto& include : fs::directory_iterator(resources + "/parameters"))
        folder.WriteFile(product + "parameters/" + include.path().filename().string(), ReadTextFile(include.path().string()));
    fs::copy_file(TRELLION_ENGINE_PATH, folder / (product + "libtrellionEngine.so"));
    fs::create_directories(folder / (product + kPartName));
    fs::copy_file(TRELLION_ENGINE_PATH, folder / (product + kPartName + "/libtrellionEngine.so"));

    folder.WriteFile(product + kPartName + ".xml", R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode version="1.0.0">
  <vst>
    <param name="Part_Cutoff" processor_instance="Second" processor_paramname="FREQ_FILTRE1" defaultvalnorm="1"/>
    <param name="Part_MasterTune" processor_instance="Second" processor_paramname="MASTER_TUNE" defaultvalnorm="0.5"/>
    <param name="__Macro1" mappable="1" mapping_param="Macro1_Mapped1" nb_mapping="8" transmittedtoprocessor="0" defaultvalnorm="0"/>
    <param name="__Macro2" mappable="1" mapping_param="Macro2_Mapped1" nb_mapping="8" transmittedtoprocessor="0" defaultvalnorm="0"/>
    <param name="__Macro3" mappable="1" mapping_param="Macro3_Mapped1" nb_mapping="8" transmittedtoprocessor="0" defaultvalnorm="0"/>
    <param name="__Macro4" mappable="1" mapping_param="Macro4_Mapped1" nb_mapping="8" transmittedtoprocessor="0" defaultvalnorm="0"/>
  </vst>
  <internal>
    <param name="Part_Hold" transmittedtoprocessor="0" defaultvalnorm="0"/>
    <xmlfile_parameters filename="parameters/macros.xml"/>
  </internal>
</rootnode>
)");
    folder.WriteFile(product + kPartName + "_actions.xml", R"(<?xml version="1.0"?>
<rootnode syntax_version="2">
  <param_forcer val="1"><multiple_params param="Part_Hold"/></param_forcer>
</rootnode>
)");
    return product;
}

} // namespace Corvane::WrapperLib::Test
