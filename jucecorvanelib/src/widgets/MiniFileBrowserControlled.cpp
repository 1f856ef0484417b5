/*
 * Connects a mini file browser to up to two data parameters. SelectFile and DisplayFileName write
 * a bound place to its parameter and stop there; the visible change happens in UpdateViewFromModel
 * once the parameter reports back. An unbound place goes straight to the base browser, so the same
 * calls work with none, one or both places bound.
 */
#include "jucecorvanelib/src/widgets/MiniFileBrowserControlled.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

MiniFileBrowserControlled::MiniFileBrowserControlled(const std::string& name,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     DeclarativeUI::ParamListInfo params,
                                                     std::vector<MenuEntry> entries,
                                                     std::vector<std::string> extensions,
                                                     DeclarativeUI::SShared& shared)
    : MiniFileBrowser(name, std::move(entries), std::move(extensions), shared),
      IViewControlledWithParamList(generator, this, params.AddExpectedNames({"file-path", "file-name"}))
{
    // The binding is tested first because an unbound place has the id -1 and no controller to ask.
    if (IsBound(kFilePath) && !GetParameterController(ParamList::ids[kFilePath]).IsData())
        CORVANE_THROW("MiniFileBrowser : file path param must be a data.");
    if (IsBound(kFileName) && !GetParameterController(ParamList::ids[kFileName]).IsData())
        CORVANE_THROW("MiniFileBrowser : file name param must be a data.");
}

MiniFileBrowserControlled::~MiniFileBrowserControlled() = default;

// Reads up to the first zero byte or the end of the block, whichever comes first, so the data
// needs no terminator: the bytes a, b, 0, c give "ab". The place must be bound.
std::string MiniFileBrowserControlled::TextOf(Place place) const
{
    const auto bytes = GetParameterController(ParamList::ids[place]).GetDataValue();
    std::size_t length = 0;
    while (length < bytes.size && bytes.data[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(bytes.data), length);
}

void MiniFileBrowserControlled::SelectFile(const std::string& path)
{
    if (!IsBound(kFilePath))
    {
        MiniFileBrowser::SelectFile(path);
        return;
    }
    // The browser follows when the parameter comes back.
    SetParamData(ParamList::ids[kFilePath], std::vector<std::uint8_t>(path.begin(), path.end()), true);
}

void MiniFileBrowserControlled::DisplayFileName(const std::string& name)
{
    if (!IsBound(kFileName))
    {
        MiniFileBrowser::DisplayFileName(name);
        return;
    }
    SetParamText(ParamList::ids[kFileName], name, true);
}

void MiniFileBrowserControlled::UpdateViewFromModel(int paramId)
{
    // An unbound place also has the id -1, so without this return the comparison below could match
    // one and read a parameter that is not there.
    if (paramId == -1)
        return;
    if (paramId == ParamList::ids[kFilePath])
        ApplyFile(TextOf(kFilePath));
    else if (paramId == ParamList::ids[kFileName])
    {
        const std::string name = TextOf(kFileName);
        SetDisplayedText(name.empty() ? GetEmptySelectionText() : name);
    }
}

void MiniFileBrowserControlled::OnCurrentFileDeleted()
{
    // The single zero byte is what TextOf reads back as an empty path.
    if (IsBound(kFilePath))
        SetParamData(ParamList::ids[kFilePath], {0}, true);
    // Without the parameter's echo the browser is emptied here.
    if (!GetCurrentFile().empty() || !IsBound(kFilePath))
        ApplyFile({});
}

} // namespace Corvane::JuceCorvaneLib
