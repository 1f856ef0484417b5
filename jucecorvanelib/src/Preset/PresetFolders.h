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
    (and an error line) when there is no user data folder or it cannot be
    created. */
std::string GetPresetsFolder();

/** The default (opening) preset: user data folder + "tmp/defaultpreset" +
    name + ".pref"; this instrument passes "". A name holding "/", "\" or
    NUL gives "" and an error line. */
std::string GetDefaultPresetPath(const std::string& name);

} // namespace Corvane::JuceCorvaneLib
