#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetDataFactoryModified.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

// The archive class below is derived from Boost's text input archive; its
// templates are instantiated here, as Boost's own library does for text_iarchive.
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <sstream>
#include <streambuf>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace archive_detail
{

/** Reads from a text in memory without copying it. */
class ViewStreamBuf : public std::streambuf
{
public:
    explicit ViewStreamBuf(std::string_view text)
    {
        char* begin = const_cast<char*>(text.data()); // only ever read
        setg(begin, begin, begin + text.size());
    }
};

/** Boost's text input archive, with every size the file declares checked
    against the bytes that remain. The stream must be a ViewStreamBuf (its
    read area is the whole rest of the input). */
class CheckedTextIArchive : public boost::archive::text_iarchive_impl<CheckedTextIArchive>
{
    using Base = boost::archive::text_iarchive_impl<CheckedTextIArchive>;

public:
    CheckedTextIArchive(std::istream& in, unsigned int flags) : Base(in, flags) {}

    using Base::load;
    using Base::load_override;

    void load(std::string& text)
    {
        std::size_t size = 0;
        *this->This() >> size;
        is.get(); // the space before the bytes
        CheckFits(size);
        text.resize(size);
        if (size > 0)
            is.read(text.data(), static_cast<std::streamsize>(size));
        if (!is)
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    }

    void load(boost::serialization::collection_size_type& count)
    {
        std::size_t value = 0;
        Base::load(value);
        CheckFits(value);
        count = boost::serialization::collection_size_type(value);
    }

private:
    void CheckFits(std::size_t size)
    {
        const std::streamsize remaining = is.rdbuf()->in_avail();
        if (remaining < 0 || size > static_cast<std::size_t>(remaining))
            CORVANE_THROW("Preset archive declares " + std::to_string(size) + " items or bytes where " +
                          std::to_string(remaining < 0 ? 0 : remaining) + " bytes remain");
    }
};

/** Vectors are filled one element at a time: Boost's own loader sizes the
    vector to the declared count first, which multiplies what a file can make
    us allocate. Found by argument-dependent lookup in place of Boost's
    loader; the layout read is Boost's (count, item version, elements). */
template <typename T, typename Allocator>
void load(CheckedTextIArchive& archive, std::vector<T, Allocator>& items, const unsigned int /*version*/)
{
    boost::serialization::collection_size_type count;
    archive >> BOOST_SERIALIZATION_NVP(count);
    boost::serialization::item_version_type itemVersion(0);
    if (boost::serialization::library_version_type(3) < archive.get_library_version())
        archive >> BOOST_SERIALIZATION_NVP(itemVersion);
    items.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        T item{};
        archive >> boost::serialization::make_nvp("item", item);
        items.push_back(std::move(item));
    }
}

/** Reads a record's class information and identity and stops. */
struct PresetDataHead
{
    PresetDataId* id;
};

} // namespace archive_detail
} // namespace Corvane::JuceCorvaneLib

template class boost::archive::basic_text_iarchive<Corvane::JuceCorvaneLib::archive_detail::CheckedTextIArchive>;
template class boost::archive::text_iarchive_impl<Corvane::JuceCorvaneLib::archive_detail::CheckedTextIArchive>;
template class boost::archive::detail::archive_serializer_map<
    Corvane::JuceCorvaneLib::archive_detail::CheckedTextIArchive>;

BOOST_CLASS_VERSION(Corvane::JuceCorvaneLib::PresetData, Corvane::JuceCorvaneLib::PresetArchive::kPresetDataVersion)
BOOST_CLASS_VERSION(Corvane::JuceCorvaneLib::archive_detail::PresetDataHead,
                    Corvane::JuceCorvaneLib::PresetArchive::kPresetDataVersion)
BOOST_CLASS_VERSION(Corvane::JuceCorvaneLib::PresetDataId, 0)
BOOST_CLASS_VERSION(Corvane::JuceCorvaneLib::PresetDataFactoryModified, 0)
BOOST_CLASS_TRACKING(Corvane::JuceCorvaneLib::PresetData, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Corvane::JuceCorvaneLib::archive_detail::PresetDataHead, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Corvane::JuceCorvaneLib::PresetDataId, boost::serialization::track_never)
BOOST_CLASS_TRACKING(Corvane::JuceCorvaneLib::PresetDataFactoryModified, boost::serialization::track_never)

namespace boost::serialization
{

// Every field below has been in the archive since class version 0. A field
// added in version N is read only when the file's version is at least N, so
// older files keep its default.

template <class Archive>
void serialize(Archive& ar, Corvane::JuceCorvaneLib::PresetDataId& id, const unsigned int /*version*/)
{
    ar & id.name;
    ar & id.pack;
    ar & id.instrumentType;
    ar & id.soundDesigner;
    ar & id.artist;
    ar & id.comment;
    ar & id.instrumentVersion;
    ar & id.characteristics;
    ar & id.factory;
    ar & id.factoryModified;
    ar & id.liked;
    ar & id.hidden;
    ar & id.readOnlyInfo;
    ar & id.timestamp;
    ar & id.version;
    ar & id.variationIndex;
    ar & id.mode;
    ar & id.metadata;
}

template <class Archive>
void serialize(Archive& ar, Corvane::JuceCorvaneLib::PresetData& record, const unsigned int /*version*/)
{
    ar & record.id;
    ar & record.floatValues;
    ar & record.stringValues;
    ar & record.children;
    ar & record.childLists;
}

template <class Archive>
void serialize(Archive& ar, Corvane::JuceCorvaneLib::archive_detail::PresetDataHead& head,
               const unsigned int /*version*/)
{
    ar & *head.id;
}

template <class Archive>
void serialize(Archive& ar, Corvane::JuceCorvaneLib::PresetDataFactoryModified& modified,
               const unsigned int /*version*/)
{
    ar & modified.liked;
}

} // namespace boost::serialization

namespace Corvane::JuceCorvaneLib::PresetArchive
{

namespace
{

template <typename T>
std::string WriteArchive(const T& object)
{
    std::ostringstream out;
    out << kHeader;
    {
        boost::archive::text_oarchive archive(out, boost::archive::no_header);
        archive << object;
    }
    if (!out)
        CORVANE_THROW("Cannot write the preset archive");
    return out.str();
}

/** The body after the header; throws when the header is not there. */
std::string_view Body(std::string_view archive)
{
    if (archive.substr(0, kHeader.size()) != kHeader)
        CORVANE_THROW("Not a preset archive: the header \"" + std::string(kHeader) + "\" is missing");
    return archive.substr(kHeader.size());
}

/** The record's class version is the second number of the body (after its
    tracking flag). A newer record is refused with its own message before
    Boost parses anything. */
void CheckRecordVersion(std::string_view body)
{
    std::istringstream numbers{std::string(body.substr(0, 64))};
    unsigned long tracking = 0;
    unsigned long version = 0;
    if ((numbers >> tracking >> version) && version > kPresetDataVersion)
        CORVANE_THROW("PresetData version " + std::to_string(version) + " is too high. Can't read preset.");
}

/** Parameter values are normalised: a value outside 0..1 (a damaged or
    hand-edited file) is brought back to its nearest bound, -0 to 0, so that
    what is saved again is canonical. One warning names the keys. */
void ClampToNormalisedRange(PresetData& record)
{
    std::vector<std::string> clamped;
    for (auto& [name, value] : record.floatValues)
    {
        const float canonical = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
        if (std::memcmp(&canonical, &value, sizeof value) != 0)
        {
            if (value != 0.0f)
                clamped.push_back(name);
            value = canonical;
        }
    }
    if (!clamped.empty())
        CLOG(kPresetLog, CLog::kWarning, "Parameter values outside 0..1 brought into range: ",
             stlutils::join(", ", clamped));
}

template <typename T>
void ReadArchive(std::string_view body, T& object)
{
    archive_detail::ViewStreamBuf buffer(body);
    std::istream in(&buffer);
    archive_detail::CheckedTextIArchive archive(in, boost::archive::no_header);
    archive >> object;
}
} // namespace

std::string Write(const PresetData& record)
{
    std::vector<std::string> nonFinite;
    for (const auto& [name, value] : record.floatValues)
    {
        if (!std::isfinite(value))
            nonFinite.push_back(name);
    }
    if (nonFinite.empty())
        return WriteArchive(record);

    CLOG(kPresetLog, CLog::kWarning, "Non-finite parameter values written as 0: ", stlutils::join(", ", nonFinite));
    PresetData copy = record;
    for (const std::string& name : nonFinite)
        copy.floatValues[name] = 0.0f;
    return WriteArchive(copy);
}

std::string Write(const PresetDataFactoryModified& modified)
{
    return WriteArchive(modified);
}

void Read(std::string_view archive, PresetData& record)
{
    const std::string_view body = Body(archive);
    CheckRecordVersion(body);
    PresetData parsed;
    ReadArchive(body, parsed);
    ClampToNormalisedRange(parsed);
    record = std::move(parsed);
}

void Read(std::string_view archive, PresetDataFactoryModified& modified)
{
    PresetDataFactoryModified parsed;
    ReadArchive(Body(archive), parsed);
    modified = parsed;
}

void ReadIdentity(std::string_view archive, PresetDataId& identity)
{
    const std::string_view body = Body(archive);
    CheckRecordVersion(body);
    PresetDataId parsed;
    archive_detail::PresetDataHead head{&parsed};
    ReadArchive(body, head);
    identity = std::move(parsed);
}

} // namespace Corvane::JuceCorvaneLib::PresetArchive
