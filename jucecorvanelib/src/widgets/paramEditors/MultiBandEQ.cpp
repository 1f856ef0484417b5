// The equaliser display: reading the element and its bands, the log axis
// with its grid columns, the combined curve, the points and their edits.
#include "jucecorvanelib/src/widgets/paramEditors/MultiBandEQ.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace MultiBandEQNames = WidgetNames::MultiBandEQ;

namespace
{
// Builds an equaliser display from an element and keeps its curve and draggable points in step
// with its bands. Create adds a band and a point together, so one index addresses both throughout.
// UpdateChildrenBounds gives each pixel column a frequency and passes these to the bands, whose
// responses ComputeCurve multiplies and converts to pixel rows. Mouse edits on a point change its
// band, and BandChanged then rebuilds the curve and moves the point. The edited band is held in a
// parameter, from which UpdateSelection circles the matching point.
bool BandFlag(const XmlNode& band, const char* key)
{
    return XMLUtils::GetXmlBoolAttributeOr(key, &band, nullptr, false);
}
} // namespace

std::unique_ptr<MultiBandEQ> MultiBandEQ::Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto eq = std::make_unique<MultiBandEQ>(name, &builder, std::move(info));
    const NodeReader r = NodeReader::For(node, context);
    if (const XmlAttribute* grid = XMLUtils::FindAttribute(MultiBandEQNames::kGridColor, &node, nullptr))
        eq->gridColour = ZColour::GetColourFromAttribute(grid, context);
    if (r.Has(MultiBandEQNames::kLineThickness))
        eq->lineThickness = static_cast<float>(XMLUtils::GetComputedAttributeOr(
            MultiBandEQNames::kLineThickness, &node, r.style, eq->lineThickness, context.GetDoubleConstants(),
            std::numeric_limits<double>::max()));
    eq->prettyAlphaAmount = r.Float(MultiBandEQNames::kPrettyAlphaAmount, eq->prettyAlphaAmount);
    if (const auto alpha = r.Colour(MultiBandEQNames::kAlphaColor))
        eq->fillColour = *alpha;
    DraggablePoint::GetDraggablePointAttribute(eq->pointAttributes, node, context);

    // Counts along with mBands: the band stores the number that AddBand finds as its position, and
    // BandChanged later uses it to find the point.
    int index = 0;
    // Bands may come from the GUI file's loops and templates.
    DeclarativeUI::ExpandChildNodes(
        node, context, MultiBandEQNames::kBand,
        [&](XmlNode* band) {
            const XmlAttribute* type = XMLUtils::FindAttribute(MultiBandEQNames::kType, band, nullptr);
            Band::Settings settings;
            // A band without a type passes an empty name on, leaving the decision to TypeFromName.
            settings.type =
                Band::TypeFromName(type == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*type)));
            settings.defaultFreqMapping = BandFlag(*band, "default-freq-mapping");
            settings.defaultGainMapping = BandFlag(*band, "default-gain-mapping");
            settings.defaultQMapping = BandFlag(*band, "default-q-mapping");
            DeclarativeUI::ParametersAttributes params(*band, name, context, "param");
            eq->AddBand(
                std::make_unique<Band>(&builder, params.paramIndices, params.entries, settings, eq.get(), index++));
        },
        DeclarativeUI::ExpandFlags::NumericLoopConstants);
    // OnPointMouseDown writes a point's index as this parameter's item index and UpdateSelection
    // reads it back as a point index, so the two counts have to agree: 4 bands with a list of 5
    // values are refused.
    if (eq->HasTitle(kEditedBand))
    {
        const int values = eq->GetParameterControllerAt(kEditedBand).GetNbItems();
        if (values != static_cast<int>(eq->mBands.size()))
            CORVANE_THROW("multibandeq " + name + ": the number of bands (" + std::to_string(eq->mBands.size()) +
                          ") must match the number of values in the EditedBand param (" + std::to_string(values) +
                          ").");
    }
    eq->InitMidiAssignables(builder.GetMidiConfigManager(), eq.get());
    // Done once the points exist, so the band already selected in the parameter shows its circle
    // from the start.
    eq->UpdateSelection();
    return eq;
}

// The display gain spans -15 to 15 dB, the same range that ComputeCurve and PlacePoint write out
// as 15 and 30. Change them together, or a dragged point will not land under the mouse.
MultiBandEQ::MultiBandEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         DeclarativeUI::ParamListInfo info)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this,
                                   info.AddExpectedNames({std::string(MultiBandEQNames::kExpectedTitles[0]),
                                                          std::string(MultiBandEQNames::kExpectedTitles[1])})),
      mDisplayGain(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), -15.0f, 15.0f)
{
    RegisterSlot<void(const std::string&)>(std::string(MultiBandEQNames::kSetPointsColor),
                                           [this](const std::string& text) { SetPointsColor(text); });
    RegisterSlot<void(const std::string&)>(std::string(MultiBandEQNames::kSetAlphaColor),
                                           [this](const std::string& text) { SetAlphaColor(text); });
}

MultiBandEQ::~MultiBandEQ() = default;

// The index is taken before the band is appended. The point is added as a hidden child, and
// PlacePoint shows it if its band is active; mPoints owns it, since addChildComponent takes no
// ownership.
void MultiBandEQ::AddBand(std::unique_ptr<Band> band)
{
    const int index = static_cast<int>(mBands.size());
    mBands.push_back(std::move(band));
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(index), this, index, 0, 0);
    addChildComponent(*point);
    mPoints.push_back(std::move(point));
}

void MultiBandEQ::SetPointsColor(const std::string& text)
{
    // Parsed first, so a bad text throws before any colour has changed. The shared attributes and
    // the look of each existing point are then updated separately.
    const juce::Colour colour = HexColourOrThrow(text);
    pointAttributes.pointColour = colour;
    for (const auto& point : mPoints)
        if (point->look.pointColour != colour)
        {
            point->look.pointColour = colour;
            point->Repaint();
        }
}

void MultiBandEQ::SetAlphaColor(const std::string& text)
{
    // The value 00FFFFFF does not give a white fill: Draw takes it as "no colour set" and uses the
    // curve's colour.
    fillColour = HexColourOrThrow(text);
    Repaint();
}

// The order matters: frequencies first, then the bands' responses for them, then the curve, and
// the points last. Running ComputeCurve earlier would combine responses made for the previous
// width.
void MultiBandEQ::UpdateChildrenBounds()
{
    const int w = getWidth();
    // A width below two pixels has no axis to draw on.
    const std::size_t columns = w >= 2 ? static_cast<std::size_t>(w) : 0;
    mColumnFrequencies.assign(columns, 0.0f);
    mCurve.assign(columns, 0.0f);
    mMajorColumns.clear();
    mMinorColumns.clear();
    const int size = static_cast<int>(64.0f * GetScale());
    // Just the size changes here; PlacePoint centres the points of active bands again at the end.
    for (const auto& point : mPoints)
        point->setBounds(point->getX(), point->getY(), size, size);
    float decade = 10.0f;
    float previous = kMinFrequency;
    for (std::size_t i = 0; i < columns; ++i)
    {
        // Columns are evenly spaced in the logarithm of the frequency. With a width of 801, column
        // 400 has t = 0.5 and lies near 548 Hz, not halfway to 30 kHz. The division is sound
        // because the loop runs only for widths of at least 2.
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(w - 1), 0.0f, 1.0f);
        const float f = std::clamp(std::pow(10.0f, kLogMin + kLogSpan * t), kMinFrequency, kMaxFrequency);
        mColumnFrequencies[i] = f;
        // A grid line falls where the leading multiple of the decade changes: from 19.9 to 20.1 Hz
        // the floors go from 1 to 2. Column 0 never gets one, as its frequency equals the starting
        // value.
        if (std::floor(f / decade) != std::floor(previous / decade))
        {
            mMinorColumns.push_back(static_cast<int>(i));
            // Passing 100 Hz takes the quotient to 10, which makes the line a major one and the
            // next steps 100 Hz wide: 200, 300 and so on. A major column is in both lists, and
            // Draw relies on that.
            if (f / decade >= 10.0f)
            {
                mMajorColumns.push_back(static_cast<int>(i));
                decade *= 10.0f;
            }
        }
        previous = f;
    }
    for (const auto& band : mBands)
    {
        band->SetColumnFrequencies(mColumnFrequencies);
        band->ComputeResponse(false);
    }
    ComputeCurve();
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        PlacePoint(i);
}

void MultiBandEQ::ComputeCurve()
{
    // Starts again from a gain of 1 (0 dB), because the previous run left pixel rows in this
    // vector. Multiplying magnitudes adds their levels in dB.
    std::fill(mCurve.begin(), mCurve.end(), 1.0f);
    for (const auto& band : mBands)
    {
        if (!band->IsActive())
            continue;
        const std::vector<float>& response = band->GetResponse();
        for (std::size_t i = 0; i < mCurve.size() && i < response.size(); ++i)
            mCurve[i] *= response[i];
    }
    const float rows = static_cast<float>(getHeight() - 1);
    for (float& value : mCurve)
    {
        // The lower bound keeps the logarithm finite for a magnitude of 0, which ends up at -120
        // dB, far below the display.
        const float db = 20.0f * std::log10(std::max(value, 1e-6f));
        // 15 dB is row 0 and -15 dB the last row; levels beyond are not clamped. At a height of
        // 301, a magnitude of 2 is 6.02 dB and gives (1 - 21.02 / 30) * 300, about row 90.
        value = (1.0f - (db + 15.0f) / 30.0f) * rows;
    }
}

// Undoes the row formula of ComputeCurve: row 90 of 300 gives 0.7 * 30 - 15 = 6 dB. The column
// must lie within the curve and the height be at least 2.
float MultiBandEQ::CurveDbAt(std::size_t column) const
{
    const float rows = static_cast<float>(getHeight() - 1);
    return (1.0f - mCurve[column] / rows) * 30.0f - 15.0f;
}

void MultiBandEQ::PlacePoint(std::size_t index)
{
    if (index >= mPoints.size())
        return;
    const Band& band = *mBands[index];
    DraggablePoint& point = *mPoints[index];
    point.setVisible(band.IsActive());
    if (!band.IsActive())
        return;
    // Clamped before the logarithm, so a band outside the axis keeps its point at the edge. 1000
    // Hz gives t = 2 / 3.477 = 0.575, which is x = 460 at a width of 801.
    const float f = std::clamp(band.GetFrequency(), kMinFrequency, kMaxFrequency);
    const float t = std::clamp((std::log10(f) - kLogMin) / kLogSpan, 0.0f, 1.0f);
    point.SetCenterPosition(static_cast<float>(getWidth() - 1) * t,
                            (1.0f - (band.GetGain() + 15.0f) / 30.0f) * static_cast<float>(getHeight() - 1));
}

void MultiBandEQ::BandChanged(Band&, int index)
{
    // The whole product is rebuilt for one band, because mCurve holds finished rows from which a
    // single factor cannot be taken out.
    ComputeCurve();
    PlacePoint(static_cast<std::size_t>(index));
    Repaint();
}

void MultiBandEQ::UpdateSelection()
{
    // Without the parameter, -1 matches no point and clears every circle.
    const int edited = HasTitle(kEditedBand) ? GetParameterControllerAt(kEditedBand).GetDiscreteIndex() : -1;
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        const bool selected = static_cast<int>(i) == edited;
        if (mPoints[i]->look.circled != selected)
        {
            mPoints[i]->look.circled = selected;
            mPoints[i]->Repaint();
        }
    }
}

void MultiBandEQ::UpdateViewFromModel(int paramId)
{
    // Titles without a parameter hold -1 in ids, so this id must not be compared with them.
    if (paramId == -1)
        return;
    if (HasTitle(kEditedBand) && paramId == ids[kEditedBand])
        UpdateSelection();
    else if (HasTitle(kScale) && paramId == ids[kScale])
        Repaint();
}

float MultiBandEQ::ScaleValue() const
{
    return HasTitle(kScale) ? GetParameterControllerAt(kScale).GetValue() : 1.0f;
}

void MultiBandEQ::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        mLastRightY = static_cast<float>(event.getEventRelativeTo(this).y);
    if (HasTitle(kEditedBand))
    {
        SetParamDiscreteIndex(ids[kEditedBand], index, false);
        UpdateSelection();
    }
}

void MultiBandEQ::OnPointDragged(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent& event)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()))
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    if (event.mods.isLeftButtonDown())
    {
        if (mColumnFrequencies.empty())
            return;
        const int w = getWidth();
        const int h = getHeight();
        // Takes the frequency of the column under the mouse, so a drag past either side stops at
        // the first or last one.
        const float frequency = mColumnFrequencies[static_cast<std::size_t>(std::clamp(position.x, 0, w - 1))];
        // Too flat to drag in: the middle of the range.
        const float rise = h >= 2 ? 1.0f - static_cast<float>(std::clamp(position.y, 0, h - 1)) /
                                               static_cast<float>(h - 1)
                                  : 0.5f;
        // The top row gives a rise of 1 and the bottom row 0, the ends of the display's gain
        // range.
        band.SetFrequencyAndGain(frequency, mDisplayGain.NormalizedToPlain(rise));
    }
    else if (event.mods.isRightButtonDown())
    {
        const float y = static_cast<float>(position.y);
        // Moving 600 pixels changes Q by one unit: 30 pixels down give 0.05, or -0.05 for a band
        // with negative gain.
        float delta = (y - mLastRightY) / 600.0f;
        if (band.GetGain() < 0.0f)
            delta = -delta;
        // Stored at each event, so the next one adds just its own movement and not the whole
        // distance again.
        mLastRightY = y;
        band.ChangeQ(delta);
    }
}

void MultiBandEQ::OnPointMouseWheel(DraggablePoint&, int index, const juce::MouseEvent&,
                                    const juce::MouseWheelDetails& wheel)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()))
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    // Negative gain and a reversed wheel each flip the direction, and together they cancel out:
    // the sign is kept when both or neither apply.
    const float delta = wheel.isReversed == (band.GetGain() < 0.0f) ? wheel.deltaY : -wheel.deltaY;
    band.ChangeQ(delta);
}

void MultiBandEQ::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent&)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()))
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    // Resets the gain alone; the band's own frequency is handed back unchanged.
    band.SetFrequencyAndGain(band.GetFrequency(), 0.0f);
}

} // namespace Corvane::JuceCorvaneLib
