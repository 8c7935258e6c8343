/*
 * Resizes the nearest same-aligned sibling by a mouse drag. A press picks the target with
 * Neighbour and records the pointer's screen position and the target's size. Each move sets the
 * target's height or width from that start size plus the distance dragged, bounded by MinSize and
 * the parent's room, and the release ends the drag. The free notification taken at the press lets
 * Notification drop a target that is destroyed mid-drag.
 */
#include "ui/splitter.h"

#include "ui/style.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 100, 3);
}

// Only the top and bottom alignments resize heights; every other alignment, Client and None
// included, counts as resizing widths.
bool TSplitter::Vertical() const {
    TAlignLayout a = Align();
    return a == TAlignLayout::Top || a == TAlignLayout::Bottom || a == TAlignLayout::MostTop ||
           a == TAlignLayout::MostBottom;
}

TControl* TSplitter::Neighbour() const {
    TFmxObject* parent = Parent();
    if (!parent) return nullptr;
    TAlignLayout a = Align();
    TControl* best = nullptr;
    // Gaps below -0.5 put the sibling on the far side, so it is skipped; the half pixel allows for
    // touching edges. Example: a Top splitter at Y 100 with Top siblings ending at 60 and 100 gets
    // gaps 40 and 0, so the second wins.
    float bestGap = std::numeric_limits<float>::max();
    for (TFmxObject* o : parent->ChildList()) {
        auto* c = dynamic_cast<TControl*>(o);
        if (!c || c == this || !c->Visible() || c->Align() != a) continue;
        // The distance from the splitter's edge to the sibling's facing edge; siblings on the
        // other side do not count.
        float gap;
        switch (a) {
            case TAlignLayout::Top:
            case TAlignLayout::MostTop:
                gap = Y() - (c->Y() + c->Height());
                break;
            case TAlignLayout::Bottom:
            case TAlignLayout::MostBottom:
                gap = c->Y() - (Y() + Height());
                break;
            case TAlignLayout::Left:
            case TAlignLayout::MostLeft:
                gap = X() - (c->X() + c->Width());
                break;
            case TAlignLayout::Right:
            case TAlignLayout::MostRight:
                gap = c->X() - (X() + Width());
                break;
            default:
                return nullptr;
        }
        // On equal gaps the earlier sibling in child order stays.
        if (gap >= -0.5f && gap < bestGap) {
            bestGap = gap;
            best = c;
        }
    }
    return best;
}

void TSplitter::mousePressEvent(QMouseEvent* e) {
    TControl::mousePressEvent(e);
    // When the game's own handlers are set, no drag starts and the events only pass through.
    bool gameDrives = OnMouseDown || OnMouseMove;
    FDragging = e->button() == Qt::LeftButton && AbsoluteEnabled() && !gameDrives;
    FTarget = FDragging ? Neighbour() : nullptr;
    if (!FTarget) FDragging = false;
    if (FDragging) {
        // Screen coordinates keep the measured distance independent of where the splitter itself
        // moves during the drag.
        FStartGlobal = e->globalPosition();
        FStartSize = Vertical() ? FTarget->Height() : FTarget->Width();
        // Makes the target's destruction reach Notification, so FTarget is cleared instead of
        // being left dangling.
        FreeNotification(FTarget);
    }
}

void TSplitter::mouseMoveEvent(QMouseEvent* e) {
    TControl::mouseMoveEvent(e);
    if (!FDragging || !FTarget) return;
    QPointF d = e->globalPosition() - FStartGlobal;
    TAlignLayout a = Align();
    bool grows = a == TAlignLayout::Top || a == TAlignLayout::MostTop || a == TAlignLayout::Left ||
                 a == TAlignLayout::MostLeft;  // dragging away from the edge enlarges the neighbour
    float delta = float(Vertical() ? d.y() : d.x());
    // Example: a Bottom splitter with a start size of 120, dragged 30 px down, gives 120 - 30 =
    // 90.
    float size = FStartSize + (grows ? delta : -delta);
    float room = 0;
    if (TControl* p = ParentControl()) room = (Vertical() ? p->Height() - Height() : p->Width() - Width());
    // The room caps the size only when it exceeds MinSize, and MinSize applies last. Example:
    // MinSize 20, a parent 200 high and a splitter 3 high give a room of 197, so 250 becomes 197
    // and 5 becomes 20. Without a parent control, only MinSize holds.
    size = std::max(FMinSize, room > FMinSize ? std::min(size, room) : size);
    if (Vertical())
        FTarget->SetHeight(size);
    else
        FTarget->SetWidth(size);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* e) {
    if (FTarget) RemoveFreeNotification(FTarget);
    FDragging = false;
    FTarget = nullptr;
    TControl::mouseReleaseEvent(e);
}

// The neighbour may be destroyed during a drag.
void TSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation == TOperation::Remove && AComponent == FTarget) {
        FTarget = nullptr;
        FDragging = false;
    }
}

bool TSplitter::event(QEvent* e) {
    // The cursor is set on every enter, so a changed Align shows the matching arrows at the next
    // hover.
    if (e->type() == QEvent::Enter) setCursor(Vertical() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    return TControl::event(e);
}

void TSplitter::Paint(QPainter& p) {
    QRectF r = LocalRect();
    p.fillRect(r, ToQColor(Style::FaceBottom));
    p.setPen(QPen(ToQColor(Style::GoldDark), 1));
    if (Vertical()) {
        // The 0.5 offset centres the 1 px pen on a pixel row.
        p.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right(), r.top() + 0.5));
        // Three grip lines, 24 px long and 3 px apart, are drawn only on bars at least 8 px high.
        if (r.height() >= 8) {
            QPointF c = r.center();
            for (int i = -1; i <= 1; ++i)
                p.drawLine(QPointF(c.x() - 12, c.y() + i * 3), QPointF(c.x() + 12, c.y() + i * 3));
        }
    } else {
        p.drawLine(QPointF(r.left() + 0.5, r.top()), QPointF(r.left() + 0.5, r.bottom()));
    }
}
