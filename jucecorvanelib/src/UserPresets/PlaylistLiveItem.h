#pragma once

#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A song button of the live playlist panel. Message thread. */
class PlaylistLiveItem : public Button
{
public:
    explicit PlaylistLiveItem(const std::string& name) : Button(name, true) {}
};

} // namespace Corvane::JuceCorvaneLib
