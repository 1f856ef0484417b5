#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** An "xml_data_loader" action: a discrete source parameter picks one
    routing file per value; when it takes a new value the chosen file's
    "dest"/"src" ids become a 48-bit mask (bit dest × 6 + src − 1, byte by
    byte from the least significant bit), written as 6 bytes into the
    destination parameter with origin 2. Files are read on the thread that
    changed the source; a file that cannot be used is logged and leaves the
    destination as it was. */
class XMLDataLoader : public IParamAction
{
public:
    static constexpr std::size_t kMaskBytes = 6;

    /** Reads "src" and "dest" (constants expanded) and one "child" with a
        "path" (taken as written, found by the resource lookup; a file not
        found is left out) per value of the source, then registers for the
        source. Throws CException "[XMLDataLoader] unknown parameter: <name>",
        "[XMLDataLoader] SrcParam must be discrete: <name>",
        "[XMLDataLoader] Unknown node <name>", "Attribute (path) required not
        defined" and "[XMLDataLoader] Number of child:  <n> != Numbers of
        param values: <m>". */
    static std::unique_ptr<XMLDataLoader> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                 BaseController& controller,
                                                 JuceCorvaneLib::DeclarativeUI::SShared& context);

    XMLDataLoader(BaseController& controller, std::uint32_t srcParamId, std::uint32_t destParamId,
                  std::vector<std::string> dataFiles);

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<std::string>& GetDataFiles() const { return mDataFiles; }
    const std::array<std::uint8_t, kMaskBytes>& GetRoutingMask() const { return mRoutingMask; }

private:
    enum class RoutingRead
    {
        kRead,
        kMissing,
        kUnreadable, // no parse, or no "rootnode"
        kIncomplete  // an element without "id"
    };
    /** Reads the file into the mask (only when it reads whole). Throws for
        ids that are no numbers or lie outside the mask. */
    RoutingRead ReadRouting(const std::string& path);

    BaseController& mController;
    std::uint32_t mSrcParamId;
    std::uint32_t mDestParamId;
    std::vector<std::string> mDataFiles;
    std::array<std::uint8_t, kMaskBytes> mRoutingMask{};
    float mLastValue = -1.0f;
};

} // namespace Corvane::WrapperLib
