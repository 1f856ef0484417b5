#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"

namespace Corvane::JuceCorvaneLib
{

/** The mini file browser keeping its current path ("file-path") and shown
    name ("file-name") in data parameters, so that presets and the host's
    state recall them. A bound place changes the browser only when its
    parameter comes back. GUI thread only. */
class MiniFileBrowserControlled : public MiniFileBrowser, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Place : std::size_t
    {
        kFilePath = 0,
        kFileName = 1
    };

    /** Throws CException when a bound place is not a data parameter. */
    MiniFileBrowserControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                              DeclarativeUI::ParamListInfo params, std::vector<MenuEntry> entries,
                              std::vector<std::string> extensions, DeclarativeUI::SShared& shared);
    ~MiniFileBrowserControlled() override;

    void SelectFile(const std::string& path) override;
    void DisplayFileName(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    bool IsBound(Place place) const { return ParamList::ids[place] != -1; }

protected:
    /** A file the user deleted must not come back with the next save of the
        parameters: both places are emptied. */
    void OnCurrentFileDeleted() override;

private:
    std::string TextOf(Place place) const;
};

} // namespace Corvane::JuceCorvaneLib
