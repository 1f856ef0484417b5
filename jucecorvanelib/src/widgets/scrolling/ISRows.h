#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The rows a result list shows; the list never reorders them. */
class ISRows
{
public:
    virtual ~ISRows() = default;
    virtual int GetNbRows() const = 0;
    virtual std::string GetCellText(int row, int column) const = 0;
    /** Called by the rows' owner after they changed. */
    virtual void OnRowsChanged() = 0;
};

/** Rows over a vector of records; Row gives its cells through
    GetCellText(int column). */
template <typename Row>
class SRows : public ISRows
{
public:
    int GetNbRows() const override { return static_cast<int>(mRows.size()); }
    std::string GetCellText(int row, int column) const override
    {
        if (row < 0 || row >= GetNbRows())
            return {};
        return mRows[static_cast<std::size_t>(row)].GetCellText(column);
    }

protected:
    std::vector<Row> mRows;
};

} // namespace Corvane::JuceCorvaneLib
