#include "ui/gridpanel.h"

#include "platform/exceptions.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Columns and rows

void TGridCellItem::SetSizeStyle(TGridSizeStyle s) {
    if (s == FStyle) return;
    FStyle = s;
    FGrid->Changed();
}

void TGridCellItem::SetValue(float v) {
    if (!(v >= 0)) v = 0;  // negative or NaN
    if (v == FValue) return;
    FValue = v;
    FGrid->Changed();
}

TGridCellItem& TGridCollection::Items(int index) {
    if (index < 0 || index >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("Grid item index out of bounds (%1)").arg(index));
    return *FItems[size_t(index)];
}

TGridCellItem& TGridCollection::Add(TGridSizeStyle style, float value) {
    FItems.push_back(std::unique_ptr<TGridCellItem>(new TGridCellItem(FGrid, style, std::max(0.f, value))));
    FGrid->Changed();
    return *FItems.back();
}

void TGridCollection::Delete(int index) {
    Items(index);  // range check
    FItems.erase(FItems.begin() + index);
    FGrid->Changed();
}

void TGridCollection::Clear() {
    FItems.clear();
    FGrid->Changed();
}

void TGridCollection::SetSizes(const QStringList& sizes) {
    std::vector<std::unique_ptr<TGridCellItem>> items;
    for (const QString& raw : sizes) {
        QString s = raw.trimmed().toLower();
        TGridSizeStyle style = TGridSizeStyle::Absolute;
        if (s == u"auto") {
            items.push_back(
                std::unique_ptr<TGridCellItem>(new TGridCellItem(FGrid, TGridSizeStyle::Auto, 0)));
            continue;
        }
        if (s.endsWith(QLatin1Char('%'))) {
            style = TGridSizeStyle::Percent;
            s.chop(1);
        } else if (s.endsWith(u"px")) {
            s.chop(2);
        }
        bool ok = false;
        float v = s.trimmed().toFloat(&ok);
        if (!ok || !(v >= 0))
            throw EConvertError(
                QStringLiteral("Bad grid size '%1': expected '50%', '35px' or 'auto'").arg(raw));
        items.push_back(std::unique_ptr<TGridCellItem>(new TGridCellItem(FGrid, style, v)));
    }
    FItems = std::move(items);
    FGrid->Changed();
}

// ---------------------------------------------------------------------------------------------
// The grid

namespace {
struct Track {
    TGridSizeStyle Style;
    float Value;
};

// Sizes of the columns (or rows) within a total: absolute and auto first, percent shares of
// what remains.
std::vector<float> Sizes(const std::vector<Track>& tracks, float total, const std::vector<float>& autos) {
    std::vector<float> out(tracks.size(), 0);
    float fixed = 0, percent = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].Style == TGridSizeStyle::Absolute)
            out[i] = tracks[i].Value;
        else if (tracks[i].Style == TGridSizeStyle::Auto)
            out[i] = autos[i];
        else
            percent += tracks[i].Value;
        if (tracks[i].Style != TGridSizeStyle::Percent) fixed += out[i];
    }
    float rest = std::max(0.f, total - fixed);
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].Style == TGridSizeStyle::Percent)
            out[i] = percent > 0 ? rest * tracks[i].Value / percent : 0;
    return out;
}

std::vector<Track> Tracks(TGridCollection& c, int count) {
    std::vector<Track> t;
    for (int i = 0; i < c.Count(); ++i) t.push_back({c[i].SizeStyle(), c[i].Value()});
    if (t.empty()) t.push_back({TGridSizeStyle::Percent, 100});
    while (int(t.size()) < count) t.push_back(t.back());  // rows added for children past the end
    return t;
}

std::vector<float> Offsets(const std::vector<float>& sizes, float start) {
    std::vector<float> o(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        o[i] = start;
        start += sizes[i];
    }
    return o;
}
}  // namespace

TGridPanelLayout::TGridPanelLayout(TComponent* AOwner) : TControl(AOwner), FColumns(this), FRows(this) {
    SetHitTest(false);
    SetBounds(0, 0, 200, 200);
}

namespace {
QStringList EqualShares(int n) {
    QStringList sizes;
    for (int i = 0; i < n; ++i) sizes.append(QStringLiteral("%1%").arg(100.0 / n));
    return sizes;
}
}  // namespace

void TGridPanelLayout::SetColumnCount(int n) {
    FColumns.SetSizes(EqualShares(n));
}

void TGridPanelLayout::SetRowCount(int n) {
    FRows.SetSizes(EqualShares(n));
}

void TGridPanelLayout::SetControlCell(TControl* child, int column, int row, int columnSpan, int rowSpan) {
    if (!child) return;
    FExplicit[child] = {std::max(0, column), std::max(0, row), std::max(1, columnSpan), std::max(1, rowSpan)};
    Realign();
}

void TGridPanelLayout::ClearControlCell(TControl* child) {
    if (FExplicit.erase(child)) Realign();
}

void TGridPanelLayout::SetControlCollection(const QStringList& entries) {
    std::vector<NamedSpan> named;
    for (const QString& e : entries) {
        QStringList f = e.simplified().split(QLatin1Char(' '));
        bool ok = f.size() >= 3 && f.size() <= 5;
        int v[4] = {0, 0, 1, 1};  // column, row, spans
        for (int i = 1; ok && i < f.size(); ++i) {
            v[i - 1] = f[i].toInt(&ok);
            if (ok && v[i - 1] < (i > 2 ? 1 : 0)) ok = false;
        }
        if (!ok)
            throw EConvertError(
                QStringLiteral("Bad cell entry '%1': expected 'Name column row [columnSpan [rowSpan]]'")
                    .arg(e));
        named.push_back({f[0], {v[0], v[1], v[2], v[3]}});
    }
    FNamed = std::move(named);
    Realign();
}

bool TGridPanelLayout::CellOf(const TControl* child, int& column, int& row) const {
    auto it = FPlaced.find(child);
    if (it == FPlaced.end()) return false;
    column = it->second.Column;
    row = it->second.Row;
    return true;
}

QRectF TGridPanelLayout::CellRect(int column, int row) const {
    if (column < 0 || row < 0 || column >= int(FColX.size()) || row >= int(FRowY.size())) return {};
    return {FColX[size_t(column)], FRowY[size_t(row)], FColW[size_t(column)], FRowH[size_t(row)]};
}

void TGridPanelLayout::ChildAdded(TFmxObject* child) {
    TControl::ChildAdded(child);
    Realign();
}

void TGridPanelLayout::ChildRemoved(TFmxObject* child) {
    FExplicit.erase(child);
    FPlaced.erase(child);
    TControl::ChildRemoved(child);
    Realign();
}

void TGridPanelLayout::DoRealign() {
    const TBounds& pad = Padding();
    QRectF area = ContentRect().adjusted(pad.Left, pad.Top, -pad.Right, -pad.Bottom);
    std::vector<TControl*> kids;
    for (TFmxObject* o : ChildList())
        if (auto* c = dynamic_cast<TControl*>(o)) kids.push_back(c);

    int cols = std::max(1, FColumns.Count());
    std::vector<std::vector<bool>> used;
    auto occupy = [&](const Span& s) {
        while (int(used.size()) < s.Row + s.RowSpan) used.emplace_back(size_t(cols), false);
        for (int r = s.Row; r < s.Row + s.RowSpan; ++r)
            for (int c = s.Column; c < s.Column + s.ColumnSpan; ++c) used[size_t(r)][size_t(c)] = true;
    };
    auto fits = [&](int row, int col, int cs, int rs) {
        if (col + cs > cols) return false;
        for (int r = row; r < row + rs && r < int(used.size()); ++r)
            for (int c = col; c < col + cs; ++c)
                if (used[size_t(r)][size_t(c)]) return false;
        return true;
    };

    // Explicit cells first (by pointer, then by name), then the others in child order.
    FPlaced.clear();
    std::map<const TFmxObject*, Span> explicitCells = FExplicit;
    for (const NamedSpan& n : FNamed)
        for (TControl* c : kids)
            if (c->Name().compare(n.Name, Qt::CaseInsensitive) == 0) explicitCells.try_emplace(c, n.Cell);
    for (TControl* c : kids) {
        auto it = explicitCells.find(c);
        if (it == explicitCells.end()) continue;
        Span s = it->second;
        s.Column = std::min(s.Column, cols - 1);
        s.ColumnSpan = std::min(s.ColumnSpan, cols - s.Column);
        occupy(s);
        FPlaced[c] = s;
    }
    int row = 0, col = 0;
    for (TControl* c : kids) {
        if (FPlaced.count(c)) continue;
        while (!fits(row, col, 1, 1)) {
            if (++col >= cols) {
                col = 0;
                ++row;
            }
        }
        Span s{col, row, 1, 1};
        occupy(s);
        FPlaced[c] = s;
    }
    int rows = std::max(int(used.size()), std::max(1, FRows.Count()));

    // Track sizes; auto tracks take their largest single-cell child.
    std::vector<float> autoW(size_t(cols), 0), autoH(size_t(rows), 0);
    for (TControl* c : kids) {
        const Span& s = FPlaced[c];
        const TBounds& m = c->Margins();
        if (s.ColumnSpan == 1)
            autoW[size_t(s.Column)] = std::max(autoW[size_t(s.Column)], c->Width() + m.Left + m.Right);
        if (s.RowSpan == 1)
            autoH[size_t(s.Row)] = std::max(autoH[size_t(s.Row)], c->Height() + m.Top + m.Bottom);
    }
    FColW = Sizes(Tracks(FColumns, cols), float(area.width()), autoW);
    FRowH = Sizes(Tracks(FRows, rows), float(area.height()), autoH);
    FColX = Offsets(FColW, float(area.left()));
    FRowY = Offsets(FRowH, float(area.top()));

    for (TControl* c : kids) {
        const Span& s = FPlaced[c];
        float w = 0, h = 0;
        for (int i = s.Column; i < s.Column + s.ColumnSpan; ++i) w += FColW[size_t(i)];
        for (int i = s.Row; i < s.Row + s.RowSpan; ++i) h += FRowH[size_t(i)];
        QRectF cell(FColX[size_t(s.Column)], FRowY[size_t(s.Row)], w, h);
        const TBounds& m = c->Margins();
        QRectF inner = cell.adjusted(m.Left, m.Top, -m.Right, -m.Bottom);
        QRectF r;
        switch (c->Align()) {
            case TAlignLayout::Client:
            case TAlignLayout::Contents:
            case TAlignLayout::Fit:
            case TAlignLayout::Scale:
                r = inner;
                break;
            case TAlignLayout::Top:
            case TAlignLayout::MostTop:
                r = QRectF(inner.left(), inner.top(), inner.width(), c->Height());
                break;
            case TAlignLayout::Bottom:
            case TAlignLayout::MostBottom:
                r = QRectF(inner.left(), inner.bottom() - c->Height(), inner.width(), c->Height());
                break;
            case TAlignLayout::Left:
            case TAlignLayout::MostLeft:
                r = QRectF(inner.left(), inner.top(), c->Width(), inner.height());
                break;
            case TAlignLayout::Right:
            case TAlignLayout::MostRight:
                r = QRectF(inner.right() - c->Width(), inner.top(), c->Width(), inner.height());
                break;
            default:
                r = QRectF(cell.center().x() - c->Width() / 2, cell.center().y() - c->Height() / 2,
                           c->Width(), c->Height());
                break;
        }
        SetChildBounds(c, r);
    }
    AlignedChildren();
}
