#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The presets root: the user data folder followed by "preset/", holding
    the preset database "db.db3" and one folder per instrument product
    ("Trellion 3/Factory|User/<bank>/<name>", plus "FactoryEdit"). Created
    when missing, then filled once from the product's shipped "preset"
    folder when the resource search finds one; the copy is made beside the
    root and renamed into place, so a half-copied root never appears. ""
    when there is no user data folder or it cannot be created: the plug-in
    then runs on its built-in settings, and a warning says so once per
    folder. */
std::string GetPresetsFolder();

/** Why GetPresetsFolder() gives "", as the user is told it: the folder that
    could not be made and the system's reason ("The presets folder
    /home/u/.local/share/Corvane/<module>/preset could not be made: Not a
    directory"); "" while there is a presets root. */
std::string DescribeMissingPresetsFolder();

/** The product folder's list of featured presets; its first item is the
    default preset. */
inline constexpr const char* kFeaturedPresetsFile = "presets.featured.xml";

/** Completes a presets root made before the shipped content existed: when
    "<root>/<product>/presets.featured.xml" is missing, every file of the
    shipped "preset" folder that the root lacks is copied beside its place
    and linked into it, the featured file last, so an interrupted install is
    finished by the next one. Files already in the root (the user's own and
    the user's edits of factory presets) are never replaced. True when the
    featured file is in place afterwards; false, with a warning once per
    root, when the root cannot take the files, or quietly when nothing is
    shipped. */
bool InstallFactoryContent(const std::string& presetsRoot, const std::string& product);

/** The default (opening) preset: user data folder + "tmp/defaultpreset" +
    name + ".pref"; this instrument passes "". A name holding "/", "\" or
    NUL gives "" and an error line. */
std::string GetDefaultPresetPath(const std::string& name);

} // namespace Corvane::JuceCorvaneLib
