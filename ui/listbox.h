#pragma once
// TListBox: a drawn list of text items made at run time. TListBoxItem is a light component
// (not a control): the list box owns, lays out and draws its items, which keep their place when
// others are added or removed; the selection follows the item, not the index. Items() is a
// TStrings view whose IndexOf ignores the case of the ASCII letters a-z only.
// A click on an item selects it (on the press) and raises OnItemClick, then OnClick; a click on
// the empty part below the items raises OnClick and OnTap (a tap that picks nothing).
// Styled items (StyleLookup) take a picture and a text colour from the form's style book.
#include "ui/control.h"
#include "ui/strings.h"
#include "ui/text.h"

#include <memory>
#include <optional>
#include <vector>

class QScrollBar;
class TListBox;

enum class TStyledSetting { Family, Size, Style, FontColor, Other };

// Which text settings the item's style decides; the others come from the item's own settings.
class TStyledSettings {
public:
    static TStyledSettings All() { return TStyledSettings(0x1F); }
    static TStyledSettings None() { return TStyledSettings(0); }
    bool Contains(TStyledSetting s) const { return FBits & Bit(s); }
    TStyledSettings operator-(TStyledSetting s) const { return TStyledSettings(FBits & ~Bit(s)); }
    TStyledSettings operator+(TStyledSetting s) const { return TStyledSettings(FBits | Bit(s)); }
    bool operator==(const TStyledSettings&) const = default;

private:
    explicit TStyledSettings(unsigned bits) : FBits(bits) {}
    static unsigned Bit(TStyledSetting s) { return 1u << unsigned(s); }
    unsigned FBits;
};

class TListBoxItem : public TComponent {
public:
    ~TListBoxItem() override = default;
    QString ClassName() const override { return QStringLiteral("TListBoxItem"); }

    // The text as given, whole: a nick picked from the list goes back to the server as it came.
    const QString& Text() const { return FText; }
    void SetText(const QString& t);
    // What the list shows of it: a caption's length, the rest cut with "…".
    const QString& ShownText() const { return FShown; }
    // A style of the form's style book, by name; empty: the list's plain look.
    const QString& StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& s);
    TTextSettings& TextSettings() { return FSettings; }
    const TTextSettings& TextSettings() const { return FSettings; }
    TStyledSettings StyledSettings() const { return FStyled; }
    void SetStyledSettings(TStyledSettings s);

    TListBox* ListBox() const { return FList; }
    int Index() const;
    bool IsSelected() const;

private:
    friend class TListBox;
    TListBoxItem(TListBox* list, const QString& text);
    TListBox* FList;
    QString FText, FShown, FStyleLookup;
    TTextSettings FSettings;
    TStyledSettings FStyled = TStyledSettings::All();
};

class TListBox : public TControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;
    QString ClassName() const override { return QStringLiteral("TListBox"); }

    TStrings& Items();
    void SetItems(const QStringList& texts);  // form files
    int Count() const { return int(FItems.size()); }
    TListBoxItem* ItemByIndex(int index) const;  // nullptr outside the list
    void Clear();
    // No repaint until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    int ItemIndex() const;
    void SetItemIndex(int index);  // outside the list: no selection
    TListBoxItem* Selected() const { return FSelected; }

    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float h);
    // Font and colour of items whose style does not decide them.
    TTextSettings& TextSettings() { return FSettings; }
    // No background or frame; also chosen by the style name "transparentlistboxstyle".
    bool Transparent() const;
    void SetTransparent(bool v);

    // The item under a point in the list's coordinates, and an item's rectangle there.
    TListBoxItem* ItemAt(QPointF p) const;
    QRectF ItemRect(int index) const;
    float ScrollOffset() const { return FOffset; }
    void SetScrollOffset(float y);

    void ApplyStyleLookup() override;
    void Click() override;

    TItemClickEvent OnItemClick;
    TNotifyEvent OnChange;  // the selection changed

protected:
    void Paint(QPainter& p) override;
    void Resized() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    class ItemsView;
    friend class TListBoxItem;
    friend class ItemsView;
    std::vector<std::unique_ptr<TListBoxItem>> FItems;
    std::unique_ptr<ItemsView> FView;
    TListBoxItem* FSelected = nullptr;
    QScrollBar* FBar;
    TTextSettings FSettings;
    float FItemHeight = 24, FOffset = 0;
    int FUpdating = 0;
    bool FTransparent = false;
    std::optional<QPointF> FClickPos;
    TListBoxItem* InsertItem(int index, const QString& text);
    void DeleteItem(int index);
    void Select(TListBoxItem* item);
    void Changed();
    void UpdateRange();
};
