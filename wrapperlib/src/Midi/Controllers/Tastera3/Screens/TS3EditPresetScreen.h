/*
 * Declares a three-control parameter screen that supplies only names and content, leaving state
 * and events to its base.
 */
#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ParamControlScreen.h"

namespace Corvane::WrapperLib
{

/** The preset's part 1, part 2 and master controls. */
class TS3EditPresetScreen : public TS3ParamControlScreen
{
public:
    using TS3ParamControlScreen::TS3ParamControlScreen;

    // The base class keeps its per-control state in arrays of three, so a higher count needs
    // larger arrays there.
    std::size_t GetControlCount() const override { return 3; }
    std::string GetControlParamName(std::size_t control, std::size_t param) const override;
    void UpdateScreenContent(bool display) override;
};

} // namespace Corvane::WrapperLib
