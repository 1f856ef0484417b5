// A host that runs with a comma decimal separator: the content description,
// GUI attribute texts and preset files read and write the same numbers as in
// the C locale, and every value text a host shows keeps the point.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{

constexpr const char* kCommaLocale = "de_DE.UTF-8";

/** The process in the comma locale while it lives. */
class CommaLocale
{
public:
    CommaLocale() : mActive(std::setlocale(LC_ALL, kCommaLocale) != nullptr) {}
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool Active() const { return mActive; }

private:
    bool mActive;
};

class LocaleTest : public ContentReadTest
{
protected:
    /** Reads a copy of the product's content into a descriptor set of its own. */
    const InstrumentParamDesc& ReadProductCopy(const std::string& folder, std::int32_t instrument)
    {
        namespace fs = std::filesystem;
        const fs::path copy = mFolder / folder;
        fs::copy(fs::path(TRELLION_SOURCE_DIR) / "resources", copy, fs::copy_options::recursive);
        Processors().GetEntries().clear();
        ContentLoader loader(instrument, true, {});
        EXPECT_EQ(MultiThreadLoader::Load(loader, (copy / "trellion_plugin.xml").string(), "Test Host"), 1);
        return CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(instrument);
    }
};

TEST_F(LocaleTest, TheCommaLocaleIsInstalled)
{
    const CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << kCommaLocale << " missing: install locales-all";
    // The C library itself now reads "0.5" as 0: what the readers must not do.
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.0);
    EXPECT_EQ(StrtodC("0.5", nullptr), 0.5);
    EXPECT_EQ(StrtofC("-1.25e2x", nullptr), -125.0f);
    EXPECT_EQ(stlutils::StoF("7.5"), 7.5f);
    EXPECT_EQ(stlutils::StoD(" 0.25"), 0.25);
    EXPECT_EQ(FormatC("%.2f %g", 0.5, 1.5), "0.50 1.5");
    char text[16];
    SnprintfC(text, sizeof text, "%.1f", 2.25);
    EXPECT_STREQ(text, "2.2");
}

TEST_F(LocaleTest, TheProductContentReadsAndShowsTheSameNumbers)
{
    const InstrumentParamDesc& inC = ReadProductCopy("c", 11);
    const InstrumentParamDesc* inComma = nullptr;
    {
        const CommaLocale comma;
        ASSERT_TRUE(comma.Active());
        inComma = &ReadProductCopy("comma", 12);
        ASSERT_EQ(inComma->mVstParamDescriptors.size(), inC.mVstParamDescriptors.size());
        std::size_t texts = 0;
        for (std::size_t i = 0; i < inC.mVstParamDescriptors.size(); ++i)
        {
            const ParamDescriptor& a = inC.mVstParamDescriptors[i];
            const ParamDescriptor& b = inComma->mVstParamDescriptors[i];
            ASSERT_EQ(a.mName, b.mName);
            if (a.mDefaultValue.IsFloat())
            {
                EXPECT_EQ(a.mDefaultValue.GetFloat(), b.mDefaultValue.GetFloat()) << a.mName;
            }
            for (const double normalized : {0.0, 0.3, 0.5, 1.0})
            {
                EXPECT_EQ(a.mMapping.NormalizedToPlain(static_cast<float>(normalized)),
                          b.mMapping.NormalizedToPlain(static_cast<float>(normalized)))
                    << a.mName;
                // Shown under the comma locale, compared with what C shows.
                const std::string shown = HostText(b, normalized);
                EXPECT_EQ(shown.find(','), std::string::npos) << a.mName << ": " << shown;
                EXPECT_EQ(inComma->GetParamValueText(static_cast<std::uint32_t>(i),
                                                     ParamValue(static_cast<float>(normalized)), true),
                          inC.GetParamValueText(static_cast<std::uint32_t>(i), ParamValue(static_cast<float>(normalized)),
                                                true))
                    << a.mName;
                ++texts;
            }
        }
        EXPECT_GT(texts, 1000u);
    }
}

TEST_F(LocaleTest, APresetFileRoundTripsItsValues)
{
    const CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    JuceCorvaneLib::PresetData written;
    written.id.name = "Comma";
    written.floatValues["Filter1_Cutoff"] = 0.123456f;
    written.floatValues["Global_MasterTune"] = 0.5f;
    const std::string path = mFolder / "Comma";
    ASSERT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, written));
    std::setlocale(LC_ALL, "C");
    JuceCorvaneLib::PresetData read;
    ASSERT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(path, read, 0));
    EXPECT_EQ(read.floatValues, written.floatValues);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
