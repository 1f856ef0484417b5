/*
 * Lets a test build a slider from an XML string, then check which drawing services its features
 * called and with what numbers. The fixture's Make parses the text and has Sliders::CreateSlider
 * compose the slider through the shared context, whose generator hands out a DataController per
 * parameter. When the slider is composed on RecordingView, drawing requests end up in that view's
 * call log instead of on the image. The data blocks sit in one map in DataGenerator that its
 * controllers reach by reference, so the generator must outlive the sliders.
 */
#pragma once

// Display features built from XML snippets on a recording view that logs the
// drawing and repaint services it is asked for, over recording controllers
// that also hold data blocks.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** One service call of the recording view. */
struct ServiceCall
{
    // Tag the override pushes, such as span, marker, range, region, repaintMarkers or repaintSpan;
    // Calls compares it exactly.
    std::string what;
    // Numbers in the order the override lists them; flags become 1 or 0 so that one vector of
    // floats can hold them all.
    std::vector<float> args;
    // The first colour argument of the service; the second is not logged, and the repaint entries
    // leave this default-constructed.
    juce::Colour colour;
};

/** The plain slider, logging what features ask of its drawing and repaint
    services. */
class RecordingView : public ISlider
{
public:
    using ISlider::ISlider;

    bool IsBipolar() const override { return bipolar; }
    void DrawView(juce::Graphics&) override { ++viewDraws; }
    bool IsFeatureHovered() const override { return hovered; }
    void DrawValueSpan(juce::Graphics&, float start, float length, juce::Colour colour, juce::Colour,
                       bool twoSided) override
    {
        // A two-sided span from 0.25 of length 0.5 is logged as 0.25, 0.5, 1; a one-sided one ends
        // in 0.
        calls.push_back({"span", {start, length, twoSided ? 1.0f : 0.0f}, colour});
    }
    void DrawValueMarker(juce::Graphics&, float value, juce::Colour colour, juce::Colour, int paramId) override
    {
        // The parameter id travels as a float, which is exact for the small ids tests use.
        calls.push_back({"marker", {value, static_cast<float>(paramId)}, colour});
    }
    void DrawValueRange(juce::Graphics&, const SliderValueRange& r, juce::Colour colour, juce::Colour,
                        int) override
    {
        // The trailing int argument is dropped, so a test can't tell from the log which one was
        // passed.
        calls.push_back({"range", {r.from, r.to, r.value, r.startOpacityFactor, r.endOpacityFactor}, colour});
    }
    void DrawHighlightedRegion(juce::Graphics&, float from, float to, juce::Colour colour, juce::Colour,
                               const HighlightRegionOptions& options) override
    {
        // Of the options only showExtremities is kept; a test of another option needs a further
        // entry at the end of args, so that existing indexes stay valid.
        calls.push_back({"region", {from, to, options.showExtremities ? 1.0f : 0.0f}, colour});
    }
    void RepaintValueMarkers(float a, float b) override { calls.push_back({"repaintMarkers", {a, b}, {}}); }
    void RepaintValueSpan(const SliderValueRange& a, const SliderValueRange& b) override
    {
        // Only the two values are logged; a change in from, to or the opacity factors of either
        // range doesn't show here.
        calls.push_back({"repaintSpan", {a.value, b.value}, {}});
    }

    /** The calls named what, in order. */
    std::vector<ServiceCall> Calls(const std::string& what) const
    {
        // Returns copies, so the result stays usable after DrawCalls has cleared the log.
        std::vector<ServiceCall> found;
        for (const ServiceCall& call : calls)
            if (call.what == what)
                found.push_back(call);
        return found;
    }

    // Plain switches that a test sets before drawing; the overrides above return them as they
    // stand at that moment.
    bool bipolar = false;
    bool hovered = false;
    std::vector<ServiceCall> calls;
    /** How often the view's own drawing ran. */
    int viewDraws = 0;
};

/** Recording controllers that also answer a data block per parameter. */
class DataController : public SliderController
{
public:
    // The generator reference is stored a second time for EndEdit. Both references must stay valid
    // for the controller's whole life.
    DataController(SliderGenerator& generator, std::map<int, std::vector<std::uint8_t>>& blocks)
        : SliderController(generator), mDataGenerator(generator), mBlocks(blocks)
    {
    }
    DataBytes GetDataValue() const override
    {
        // Looks up with find rather than operator[], so that merely asking about an unknown
        // parameter adds no entry. A missing block and an empty block give the same empty answer.
        const auto found = mBlocks.find(mParamId);
        if (found == mBlocks.end() || found->second.empty())
            return {};
        return {found->second.data(), found->second.size()};
    }
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override
    {
        // Replaces the whole block, length included, and creates it if there was none. This comes
        // before the base call so that anything reading the data value during that call gets the
        // new bytes.
        mBlocks[mParamId].assign(data, data + size);
        return SliderController::SetData(data, size, notify);
    }
    // Defined below DataGenerator, because the body needs that class to be complete.
    bool EndEdit() override;

private:
    SliderGenerator& mDataGenerator;
    std::map<int, std::vector<std::uint8_t>>& mBlocks;
};

class DataGenerator : public SliderGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        // The id has to be set right after construction, since the controller uses it as its key
        // into blocks.
        auto controller = std::make_unique<DataController>(*this, blocks);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    /** Declares a data parameter of the given bytes. */
    void SetBlock(int paramId, std::vector<std::uint8_t> bytes)
    {
        params[paramId].data = true;
        // The size must be taken before the move on the next line. Two floats of four bytes each
        // give a dataSize of 8.
        params[paramId].dataSize = static_cast<int>(bytes.size());
        blocks[paramId] = std::move(bytes);
    }

    /** The two native floats of a parameter's block. */
    std::pair<float, float> Floats(int paramId)
    {
        float a = 0.0f;
        float b = 0.0f;
        // Copies bytes instead of casting the pointer, which avoids alignment and aliasing
        // trouble. The block must already hold at least two floats.
        std::memcpy(&a, blocks[paramId].data(), sizeof a);
        std::memcpy(&b, blocks[paramId].data() + sizeof a, sizeof b);
        return {a, b};
    }

    static std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values)
    {
        // The counterpart of Floats: both use the machine's own byte order, so a pair written here
        // reads back unchanged.
        std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }

    void SetDiscrete(int paramId, int count)
    {
        // Clearing first makes repeated calls replace the items. A count of 3 leaves the texts 0,
        // 1 and 2; a count of 0 leaves none.
        params[paramId].items.clear();
        for (int i = 0; i < count; ++i)
            params[paramId].items.push_back(std::to_string(i));
    }

    /** Sets a value as the host would and lets the slider follow. */
    void Move(ISlider& slider, int paramId, float value)
    {
        params[paramId].value = value;
        slider.UpdateViewFromModel(paramId);
    }

    std::map<int, std::vector<std::uint8_t>> blocks;
    /** The parameters whose host gesture ended, in order. */
    std::vector<int> endedGestures;
};

// Must be inline, as the definition stands in a header outside the class and may be included by
// several test sources.
inline bool DataController::EndEdit()
{
    // The cast is valid only for a controller made over a DataGenerator, as
    // CreateParameterController does. The gesture is logged whatever the base call then returns.
    static_cast<DataGenerator&>(mDataGenerator).endedGestures.push_back(mParamId);
    return SliderController::EndEdit();
}

class DisplayFeatureTest : public ::testing::Test
{
protected:
    static constexpr const char* kRecordingView = "recordingslider";

    DisplayFeatureTest()
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        // Answers -1 for any name, so snippets give their parameters as numbers.
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
        // Has to run before a snippet names the view. The plain slider's attribute description is
        // enough, because RecordingView adds no attributes of its own.
        SliderComposer::RegisterViewClass<RecordingView>(
            kRecordingView, []() -> const AttributesDescription& { return ISlider::SliderAttributesDescription(); });
    }

    /** The composition of the snippet, named X, 20 × 200. */
    std::unique_ptr<ISlider> Make(const std::string& xml, int width = 20, int height = 200)
    {
        // Keeps the parsed text alive until the fixture goes, so the element handed to
        // CreateSlider doesn't dangle while the test uses the slider.
        documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(xml));
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, documents.back()->Root(), "X", context);
        std::unique_ptr<ISlider> slider(dynamic_cast<ISlider*>(made.release()));
        slider->setBounds(0, 0, width, height);
        slider->mInitialHeight = height;
        return slider;
    }

    /** A recording composition of the type with the extra attributes and
        children; parameter 1 is the main one. */
    std::unique_ptr<ISlider> MakeRecording(const std::string& type, const std::string& attributes,
                                           const std::string& children = "")
    {
        // The parts are pasted in without escaping, so attributes and children must already be
        // well-formed XML.
        return Make(std::string("<slider view=\"") + kRecordingView + "\" type=\"" + type + "\" param=\"1\" " +
                    attributes + ">" + children + "</slider>");
    }

    std::string ErrorOf(const std::string& xml)
    {
        return Corvane::Test::MessageOf([&] { Make(xml); });
    }

    // Throws std::bad_cast when the slider was composed on another view, for example by Make with
    // a snippet that doesn't name the recording one.
    static RecordingView& View(ISlider& slider) { return dynamic_cast<RecordingView&>(slider); }

    template <typename Feature>
    static Feature& FeatureOf(ISlider& slider, std::size_t index = 0)
    {
        // The index follows the order in which the features were composed; a wrong index or type
        // ends in an exception, not in a wrong reference.
        return dynamic_cast<Feature&>(slider.GetFeature(index));
    }

    /** The service calls one paint makes. */
    static std::vector<ServiceCall> DrawCalls(ISlider& slider)
    {
        RecordingView& view = View(slider);
        // Drops what set-up, layout or earlier paints logged, so the result covers this paint
        // alone.
        view.calls.clear();
        // The lower bound of 1 keeps the image valid for a slider laid out with no width or
        // height.
        juce::Image image(juce::Image::ARGB, std::max(slider.getWidth(), 1), std::max(slider.getHeight(), 1), true);
        juce::Graphics g(image);
        slider.Draw(g);
        return view.calls;
    }

    static juce::Image Paint(ISlider& slider)
    {
        juce::Image image(juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g(image);
        slider.Draw(g);
        return image;
    }

    juce::MouseEvent At(ISlider& slider, float x, float y, int mods = 0)
    {
        return MakeMouseEvent({x, y, &slider, x, y, mods});
    }

    static std::string Multi(int param, const std::string& title)
    {
        return "<multiple_params param=\"" + std::to_string(param) + "\" title=\"" + title + "\"/>";
    }

    // Declared before context, which points to it, so it is destroyed after context.
    DataGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<Corvane::JuceCorvaneLib::Test::XmlText>> documents;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
