#pragma once
// TGridPanelLayout: places its children in the cells of a grid. Columns and rows are sized
// Absolute (pixels), Auto (the largest child in them) or Percent of what remains (percentages
// are shares of their sum, so 100/0 gives the whole width to the first column); they may be
// changed at run time. Children fill cells in child order, row by row, except those given an
// explicit cell (ControlCollection), which may span several cells; when cells run out, rows
// like the last one are added. A hidden child keeps its cell. A child aligned Client (or
// Contents) fills its cell within its margins; Top/Bottom/Left/Right take that side of it;
// any other child is centred in its cell with its own size.
#include "ui/control.h"

#include <map>
#include <memory>
#include <vector>

class TGridPanelLayout;

enum class TGridSizeStyle { Absolute, Percent, Auto };

class TGridCellItem {
public:
    TGridSizeStyle SizeStyle() const { return FStyle; }
    void SetSizeStyle(TGridSizeStyle s);
    float Value() const { return FValue; }
    void SetValue(float v);

private:
    friend class TGridCollection;
    TGridCellItem(TGridPanelLayout* grid, TGridSizeStyle s, float v) : FGrid(grid), FStyle(s), FValue(v) {}
    TGridPanelLayout* FGrid;
    TGridSizeStyle FStyle;
    float FValue;
};

// The columns or the rows of a grid. Items keep their address until deleted.
class TGridCollection {
public:
    explicit TGridCollection(TGridPanelLayout* grid) : FGrid(grid) {}
    int Count() const { return int(FItems.size()); }
    TGridCellItem& Items(int index);  // raises EArgumentOutOfRangeException outside the list
    TGridCellItem& operator[](int index) { return Items(index); }
    const TGridCellItem& Items(int index) const { return const_cast<TGridCollection*>(this)->Items(index); }
    TGridCellItem& Add(TGridSizeStyle style = TGridSizeStyle::Percent, float value = 50);
    void Delete(int index);
    void Clear();
    // Form files: '50%' (percent), '35px' or '35' (absolute), 'auto'. A bad entry raises
    // EConvertError and leaves the collection as it was.
    void SetSizes(const QStringList& sizes);

private:
    TGridPanelLayout* FGrid;
    std::vector<std::unique_ptr<TGridCellItem>> FItems;
};

class TGridPanelLayout : public TControl {
public:
    explicit TGridPanelLayout(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TGridPanelLayout"); }

    TGridCollection& ColumnCollection() { return FColumns; }
    void SetColumns(const QStringList& sizes) { FColumns.SetSizes(sizes); }
    void SetRows(const QStringList& sizes) { FRows.SetSizes(sizes); }
    // Equal percentages.
    void SetColumnCount(int n);
    void SetRowCount(int n);

    // An explicit cell for a child (an item of the control collection).
    void SetControlCell(TControl* child, int column, int row, int columnSpan = 1, int rowSpan = 1);
    void ClearControlCell(TControl* child);
    // Form files: "ChildName column row [columnSpan [rowSpan]]" per entry; the child is found by
    // name among the children when the grid lays out. A malformed entry raises EConvertError.
    void SetControlCollection(const QStringList& entries);

    // Where the last layout put a child: false when it is not in a cell.
    bool CellOf(const TControl* child, int& column, int& row) const;
    // A cell's rectangle in the grid's coordinates (after the last layout).
    QRectF CellRect(int column, int row) const;

protected:
    bool Paints() const override { return false; }
    void DoRealign() override;
    void ChildAdded(TFmxObject* child) override;
    void ChildRemoved(TFmxObject* child) override;

private:
    friend class TGridCellItem;
    friend class TGridCollection;
    struct Span {
        int Column = 0, Row = 0, ColumnSpan = 1, RowSpan = 1;
    };
    struct NamedSpan {
        QString Name;
        Span Cell;
    };
    TGridCollection FColumns, FRows;
    // Keyed by the child's object: a child that is being destroyed can still be looked up.
    std::map<const TFmxObject*, Span> FExplicit;
    std::vector<NamedSpan> FNamed;
    std::map<const TFmxObject*, Span> FPlaced;
    std::vector<float> FColX, FColW, FRowY, FRowH;
    void Changed() { Realign(); }
};
