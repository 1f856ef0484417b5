#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ParamControlScreen.h"

namespace Corvane::WrapperLib
{

/** The key range, transposition and octave of the keyboard's two parts. */
class TS3KeyboardSettingsScreen : public TS3ParamControlScreen
{
public:
    TS3KeyboardSettingsScreen(std::string title, IOutputHWManager* hardwareManager);

    std::size_t GetControlCount() const override { return 2; }
    std::string GetControlParamName(std::size_t control, std::size_t param) const override;
    void UpdateScreenContent(bool display) override;
};

} // namespace Corvane::WrapperLib
