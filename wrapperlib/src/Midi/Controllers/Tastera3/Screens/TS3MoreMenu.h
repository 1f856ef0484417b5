#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ListView.h"

#include <functional>

namespace Corvane::WrapperLib
{

/** The edit menu of the current preset: edit it, add, replace or remove its
    second part, or open the keyboard settings. */
class TS3MoreMenu : public TS3ListView<std::function<bool()>>
{
public:
    TS3MoreMenu(std::string title, IOutputHWManager* hardwareManager);

    void UpdateScreenContent(bool display) override;
    bool SelectElement(std::size_t index) override;

    bool IsMulti() const { return mMulti; }

private:
    void RefreshTitle();
    bool IsLoadedPresetTwoPart() const;

    bool mMulti = false;
};

} // namespace Corvane::WrapperLib
