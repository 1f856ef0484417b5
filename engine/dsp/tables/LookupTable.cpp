/*
 * Points the table at the caller's data, which stays the caller's, or at one it builds and owns
 * when the view is null or has fewer than two entries.
 */
#include "engine/dsp/tables/LookupTable.h"

namespace Corvane::Processor
{

void LookupTable::Acquire(const TableView& given, TableKind kind)
{
    Release();
    TableView view = given;
    if (view.data == nullptr || view.size < 2)
    {
        const TableShape shape = SharedTableBuilder::Shape(kind);
        mOwned = std::make_unique<float[]>(static_cast<std::size_t>(shape.storage));
        SharedTableBuilder::Build(kind, mOwned.get());
        view = {mOwned.get(), shape.size, shape.lower, shape.upper};
    }
    mData = view.data;
    mSize = view.size;
    // x * mScale + mOffset gives the table position: 512 entries over -1 to 1 make both 256, so -1
    // lands on entry 0.
    mScale = static_cast<float>(mSize) / (view.upper - view.lower);
    mOffset = -view.lower * mScale;
    mLast = static_cast<float>(mSize - 1);
}

void LookupTable::Release()
{
    mOwned.reset();
    mData = nullptr;
    mSize = 0;
}

} // namespace Corvane::Processor
