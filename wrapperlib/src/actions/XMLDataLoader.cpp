/*
 * Feeds a parameter with routing masks kept in XML files, one file per value of a discrete source
 * parameter. Create does the checks that can fail while the actions are loaded and throws on them.
 * Later changes of the source arrive in OnParamChanged, which maps the value to a file index, has
 * ReadRouting parse that file, and logs a failure instead of letting it escape. mRoutingMask and
 * mLastValue carry over between changes, so a failed read leaves the previous mask in place.
 */
#include "wrapperlib/src/actions/XMLDataLoader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
// Eight destinations times six sources make 48 bits, which fill the kMaskBytes = 6 bytes of the
// mask exactly. Raising either count without raising kMaskBytes would let ReadRouting index past
// the end of its array.
constexpr int kDestinations = 8;
constexpr int kSources = 6;

/** The "id" of a routing element: the whole text as a decimal integer; any
    other text, or a value outside [minimum, maximum], throws. */
int ReadRoutingId(const XmlAttribute& attribute, int minimum, int maximum, const char* kind)
{
    const std::string text(attribute.value(), attribute.value_size());
    // Reading over the whole long long range first keeps the two failures apart: for a "dest", the
    // text "x" is not a number, while "9" is a number outside 0..7 and gets the range message.
    const std::optional<long long> read = ReadIntegerText(std::string_view(text), LLONG_MIN, LLONG_MAX);
    if (!read)
        throw std::invalid_argument(std::string(kind) + " id is not a number: \"" + text + "\"");
    const long long value = *read;
    if (value < minimum || value > maximum)
        throw std::out_of_range(std::string(kind) + " id " + text + " is outside " + std::to_string(minimum) + ".." +
                                std::to_string(maximum));
    // The bounds are ints, so a value that passed the check fits the narrower type.
    return static_cast<int>(value);
}
} // namespace

std::unique_ptr<XMLDataLoader> XMLDataLoader::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                     BaseController& controller,
                                                     JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const auto resolve = [&](const char* attribute) {
        const std::string name = context.GetRequiredAttribute(attribute, &element, nullptr, {});
        const std::uint32_t id = resolver(name);
        if (id == kNoParamId)
            CORVANE_THROW("[XMLDataLoader] unknown parameter: " + name);
        return std::make_pair(id, name);
    };
    const auto [srcId, srcName] = resolve("src");
    const auto [destId, destName] = resolve("dest");
    // The source must be a list because its item count both fixes how many files are needed here
    // and scales the value to an index in OnParamChanged.
    const ParamDescriptor& source = controller.GetParameterDescriptor(srcId);
    if (!source.mIsList)
        CORVANE_THROW("[XMLDataLoader] SrcParam must be discrete: " + source.mName);

    std::vector<std::string> files;
    JuceCorvaneLib::DeclarativeUI::ForEachChildNode(
        element, context,
        [&](XmlNode* child) {
            const std::string name(JuceCorvaneLib::XMLUtils::NameOf(*child));
            if (name != "child")
                CORVANE_THROW("[XMLDataLoader] Unknown node " + name);
            const std::string path = GetRequiredXmlAttribute(child, "path");
            std::string folder;
            // A file that is not found adds no entry, so it surfaces in the count check below:
            // three values and three children with one file absent give 2 != 3 and a throw.
            if (Resources::GetInstance().FindFile(path, folder))
                files.push_back(ToForwardSlashes(folder + path));
        },
        0);
    const std::size_t values = source.GetItemCount();
    if (files.size() != values)
        CORVANE_THROW("[XMLDataLoader] Number of child:  " + std::to_string(files.size()) +
                      " != Numbers of param values: " + std::to_string(values));

    auto loader = std::make_unique<XMLDataLoader>(controller, srcId, destId, std::move(files));
    // Registration comes after the last check, so a throw above leaves nothing registered. The
    // controller gets a plain pointer while the caller receives the owning unique_ptr.
    controller.RegisterController(srcId, loader.get());
    return loader;
}

XMLDataLoader::XMLDataLoader(BaseController& controller, std::uint32_t srcParamId, std::uint32_t destParamId,
                             std::vector<std::string> dataFiles)
    : mController(controller), mSrcParamId(srcParamId), mDestParamId(destParamId), mDataFiles(std::move(dataFiles))
{
}

void XMLDataLoader::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t)
{
    if (id != mSrcParamId)
        return;
    // A data value reads as 0 (the value logs the misuse) and always loads.
    const float x = value.GetFloat();
    // mLastValue starts at -1, so a first value of 0 differs from it and loads its file.
    if (value.IsFloat() && x == mLastValue)
        return;
    // Stored before the file is read: a file that fails is not tried again when the same float
    // arrives, only after another value came in between.
    mLastValue = x;

    const std::size_t count = mController.GetParameterDescriptor(mSrcParamId).GetItemCount();
    std::size_t index = 0;
    if (count != 0)
    {
        // With four items, 0.5 scales to 2.0 and picks index 2, while 1.0 scales to 4.0 and is
        // held at the last index, 3. The cap of 1e9 applies before the cast, since converting a
        // double too large for size_t is undefined.
        const double scaled = std::trunc(static_cast<double>(x) * static_cast<double>(count));
        index = scaled <= 0.0 ? 0 : std::min(count - 1, static_cast<std::size_t>(std::min(scaled, 1e9)));
    }
    if (index >= mDataFiles.size())
        return; // a source without values has no file to choose
    const std::string& path = mDataFiles[index];
    RoutingRead read = RoutingRead::kIncomplete;
    // ReadRouting throws on a malformed or out-of-range id. Catching it here keeps the exception
    // from leaving the parameter callback, and the early return skips the write to the
    // destination.
    try
    {
        read = ReadRouting(path);
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("description", CLog::kError, "[XML] Error on parse XML data file ", path, " : ", e.what());
        return;
    }
    catch (...)
    {
        CLOG_LOCATED("description", CLog::kError, "[XML] Error on parse XML data file ", path);
        return;
    }
    switch (read)
    {
    case RoutingRead::kMissing:
        CLOG_LOCATED("description", CLog::kError, "[XML] Error on parse algorithm file ", path);
        return;
    case RoutingRead::kUnreadable:
        CLOG_LOCATED("midi", CLog::kError, " Error on opening XML file : algorithm = ", path);
        return;
    case RoutingRead::kIncomplete:
        return; // an element without "id": nothing is written
    case RoutingRead::kRead:
        break;
    }
    ParamValue mask;
    mask.SetData(mRoutingMask.data(), mRoutingMask.size());
    mController.SetParamValue(ParamOrigin::kSystem, mDestParamId, mask);
}

XMLDataLoader::RoutingRead XMLDataLoader::ReadRouting(const std::string& path)
{
    if (GetPathStatus(path) == PathStatus::kMissing)
        return RoutingRead::kMissing;
    const auto document = std::make_unique<XmlDocument>();
    XmlNode* root = GetXmlRootNode(path, *document);
    if (root == nullptr)
        return RoutingRead::kUnreadable;
    // Starts with no routes: a root without "dest" elements still counts as a whole read and
    // yields an all-zero mask, which OnParamChanged writes.
    std::array<std::uint8_t, kMaskBytes> mask{};
    for (XmlNode* dest = FindXmlChild(root, "dest"); dest != nullptr; dest = NextXmlSibling(dest))
    {
        const XmlAttribute* destId = dest->first_attribute("id");
        if (destId == nullptr)
            return RoutingRead::kIncomplete;
        const int d = ReadRoutingId(*destId, 0, kDestinations - 1, "dest");
        for (XmlNode* src = FindXmlChild(dest, "src"); src != nullptr; src = NextXmlSibling(src))
        {
            const XmlAttribute* srcId = src->first_attribute("id");
            if (srcId == nullptr)
                return RoutingRead::kIncomplete;
            const int source = ReadRoutingId(*srcId, 1, kSources, "src");
            // Destinations count from 0 and sources from 1. Dest 2 with src 3 gives 2 * 6 + 2 =
            // 14, so byte 1, bit 6; the last pair, dest 7 with src 6, gives 47, so byte 5, bit 7.
            // A repeated pair sets the same bit again.
            const int bit = d * kSources + (source - 1);
            mask[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
    }
    // The member is replaced only after the whole walk, so an early return or a throw halfway
    // leaves the last complete mask untouched.
    mRoutingMask = mask;
    return RoutingRead::kRead;
}

} // namespace Corvane::WrapperLib
