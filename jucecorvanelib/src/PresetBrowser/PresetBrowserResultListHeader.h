#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetsResultListHeader.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "presetbrowserresultlistheader" element; needs no browser controller. */
class PresetBrowserResultListHeader : public PresetsResultListHeader
{
public:
    using PresetsResultListHeader::PresetsResultListHeader;

    static std::unique_ptr<PresetBrowserResultListHeader> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
};

} // namespace Corvane::JuceCorvaneLib
