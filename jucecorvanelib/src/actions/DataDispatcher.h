#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The action "data_dispatcher": copies a source parameter to targets.
    Block form ("data_block" children): the source's bytes are cut into
    consecutive blocks, a 1-byte block written as byte / 255, a 4-byte one as
    a float, other sizes as data; optionally the source is rebuilt when a
    target changes. Single form: the source's value (or discrete index plus an
    offset) is copied to one target, optionally only while the target holds a
    given value. Its own writes never start another pass. Message thread only. */
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    /** A target and its size in bytes; target −1 skips that many bytes. */
    struct DataBlock
    {
        int paramId = -1;
        int size = 0;
    };

    /** Throws CException (or the float conversion's error) on a bad element. */
    static std::unique_ptr<DataDispatcher> Create(XmlNode& node, const std::string& title,
                                                  DeclarativeUI::SShared& context);

    /** checkValues holds one flag per block in the block form, none in the
        single form (whose one block is the target). */
    DataDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator, int sourceId,
                   bool blockForm, std::vector<DataBlock> blocks, std::vector<std::uint8_t> checkValues,
                   float ifDestEquals, float destOffset);

    void SetBuildDataWhenChildrenChanged(bool on) { mBuildDataWhenChildrenChanged = on; }

    void UpdateViewFromModel(int paramId) override;

private:
    void DispatchBlocks();
    void DispatchSingle();
    /** Rebuilds the source from every target. */
    void UpdateViewWhenChildrenChange(int paramId);

    int mSourceId;
    bool mBlockForm;
    std::vector<DataBlock> mBlocks;
    std::vector<std::uint8_t> mCheckValues;
    float mIfDestEquals;
    float mDestOffset;
    bool mBuildDataWhenChildrenChanged = false;
    bool mBusy = false;
};

} // namespace Corvane::JuceCorvaneLib
