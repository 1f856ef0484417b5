#pragma once

#include "jucecorvanelib/src/Tutorials/Tutorial.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The tutorial list's file helpers: finding the files, titling and
    grouping the tutorials, resolving a step's preset. */

/** (name, full path) of a tutorial file. */
using TutorialFile = std::pair<std::string, std::string>;

/** Appends every ".xml" file below the folder, at any depth, skipping paths
    already listed. A missing or unreadable folder adds nothing. */
void CollectTutorialFiles(const std::string& folder, std::vector<TutorialFile>& files);

/** The shown title: the second "_" part when the first reads as an integer
    ("03_Filters" is "Filters"), else the first ("My_Sound" is "My"); a name
    with a single numeric part stays as it is. */
std::string GetTutoDisplayTitle(const std::string& name);

/** The tutorials grouped by exact category name, groups in the order of
    their first tutorial. */
std::vector<TutoCategory> GroupTutorialsByCategory(const std::vector<Tutorial>& tutorials);

/** The existing file or folder a step's preset value names: below the
    presets root ("\" read as "/"), else the value as a path by itself; ""
    when neither exists. */
std::string ResolveTutorialPreset(const std::string& presetsRoot, const std::string& value);

} // namespace Corvane::JuceCorvaneLib
