#include "ui/vkbdhelper.h"

#include "ui/control.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "ui/shapes.h"

#include <algorithm>
#include <cmath>

TVKStateHandler* VKStateHandler = nullptr;

namespace {

const QString kHelperLayoutName = QStringLiteral("ltVKBHelperLayout");
constexpr float kExcludedMark = -1.5f;  // TagFloat of an object that a designer keeps in place

// The form's background: never moved.
bool IsContentRectangle(const TFmxObject* o) {
    auto* r = dynamic_cast<const TRectangle*>(o);
    return r && dynamic_cast<const TForm*>(r->Parent()) && r->Align() == TAlignLayout::Contents;
}

bool IsExcluded(const TFmxObject* o) {
    return o->TagFloat() == kExcludedMark;
}

bool IsHelperLayout(const TFmxObject* o) {
    auto* l = dynamic_cast<const TLayout*>(o);
    return l && dynamic_cast<const TForm*>(l->Parent()) && l->Name().startsWith(kHelperLayoutName);
}

// Touching edges do not overlap.
bool Overlaps(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

}  // namespace

TVKStateHandler::TVKStateHandler(TComponent* AOwner) : TComponent(AOwner) {
    TMessageManager& m = TMessageManager::DefaultManager();
    FVKMsgId = m.SubscribeToMessage<TVKStateChangeMessage>(
        [this](TObject*, const TVKStateChangeMessage& msg) { VKStateChangeHandler(msg); });
    FSizeMsgId = m.SubscribeToMessage<TSizeChangedMessage>(
        [this](TObject* sender, const TSizeChangedMessage&) { SizeChangedHandler(sender); });
}

TVKStateHandler::~TVKStateHandler() {
    TMessageManager& m = TMessageManager::DefaultManager();
    m.Unsubscribe(FVKMsgId);
    m.Unsubscribe(FSizeMsgId);
    // A hooked scroll box would go on calling this handler's content-bounds event.
    if (FLastControl) SetLastControl(FLastControl, true);
}

void TVKStateHandler::Notification(TComponent* AComponent, TOperation Operation) {
    // The control is being destroyed: forget it without touching it.
    if (Operation == TOperation::Remove && FLastComponent && AComponent == FLastComponent) {
        FLastControl = nullptr;
        FLastComponent = nullptr;
        FOldCalcContentBounds = nullptr;
    }
    TComponent::Notification(AComponent, Operation);
}

void TVKStateHandler::VKStateChangeHandler(const TVKStateChangeMessage& M) {
    if (!M.KeyboardVisible) {
        FVKBounds = QRectF();
        if (FLastControl) SetLastControl(FLastControl, true);
        return;
    }
    TControl* control = Screen().FocusControl();
    if (!control) return;
    TForm* form = FindForm(control);
    FVKBounds = QRectF(M.KeyboardBounds);
    if (form)
        FVKBounds =
            QRectF(form->ScreenToClient(FVKBounds.topLeft()), form->ScreenToClient(FVKBounds.bottomRight()));
    if (TCustomScrollBox* box = FindScrollBox(control)) {
        FreeNotification(box);
        SetLastControl(box, false);
        ScrollToControl(box, control);
    } else if (form) {
        TLayout* layout = GetHelperLayout(form);
        FreeNotification(layout);
        SetLastControl(layout, false);
        LiftHelperLayout(layout, control);
    }
}

void TVKStateHandler::SizeChangedHandler(TObject* Sender) {
    TForm* form = dynamic_cast<TForm*>(Sender);
    QRect bounds;
    if (!form || form != Screen().ActiveForm() || !RecalcVKBounds(bounds)) return;
    TMessageManager::DefaultManager().SendMessage(form, new TVKStateChangeMessage(true, bounds));
}

bool TVKStateHandler::RecalcVKBounds(QRect& screenBounds) {
    TForm* form = Screen().ActiveForm();
    if (FVKBounds.isEmpty() || !form) return false;
    // The keyboard spans the client area's width and sits on its bottom edge.
    FVKBounds.setWidth(form->ClientWidth());
    FVKBounds.moveBottom(form->ClientHeight());
    QPointF topLeft = form->ClientToScreen(FVKBounds.topLeft());
    QPointF bottomRight = form->ClientToScreen(FVKBounds.bottomRight());
    QPoint tl(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    QPoint br(int(std::lround(bottomRight.x())), int(std::lround(bottomRight.y())));
    screenBounds = QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
    return true;
}

// Forms do not nest: the form the control sits on is the outermost one.
TForm* TVKStateHandler::FindForm(TControl* control) {
    return control->Root();
}

TCustomScrollBox* TVKStateHandler::FindScrollBox(TControl* control) const {
    for (TFmxObject* p = control->Parent(); p; p = p->Parent()) {
        auto* box = dynamic_cast<TCustomScrollBox*>(p);
        if (box && FVKBounds.top() > box->AbsoluteRect().top() + control->Height()) return box;
    }
    return nullptr;
}

void TVKStateHandler::SetLastControl(TControl* control, bool removing) {
    TControl* old = FLastControl;
    if (old && ((control == old && removing) || (control != old && !removing))) {
        if (auto* layout = dynamic_cast<TLayout*>(old); layout && IsHelperLayout(layout)) {
            layout->SetAlign(TAlignLayout::Client);
        } else if (auto* box = dynamic_cast<TCustomScrollBox*>(old)) {
            box->OnCalcContentBounds = FOldCalcContentBounds;
            box->RealignContent();
        }
        FOldCalcContentBounds = nullptr;
        FLastControl = nullptr;
        FLastComponent = nullptr;
        RemoveFreeNotification(old);
    }
    if (removing || !control) return;
    if (IsHelperLayout(control)) {
        auto* form = static_cast<TForm*>(control->Parent());
        control->SetAlign(TAlignLayout::None);
        control->SetBounds(0, 0, float(form->ClientWidth()), float(form->ClientHeight()));
    } else if (auto* box = dynamic_cast<TCustomScrollBox*>(control); box && box != FLastControl) {
        FOldCalcContentBounds = box->OnCalcContentBounds;
        box->OnCalcContentBounds = [this](TObject* sender, QRectF& bounds) {
            CalcContentBounds(sender, bounds);
        };
        box->RealignContent();
    }
    FLastControl = control;
    FLastComponent = control;
}

void TVKStateHandler::CalcContentBounds(TObject* Sender, QRectF& ContentBounds) const {
    // Room to scroll the focused control up above the keyboard.
    auto* control = dynamic_cast<TControl*>(Sender);
    if (FVKBounds.isEmpty() || FVKBounds.top() <= 0 || !control) return;
    ContentBounds.setBottom(std::max(ContentBounds.bottom(), 2.0 * control->Height()));
}

void TVKStateHandler::ScrollToControl(TCustomScrollBox* box, TControl* control) {
    // Where the control would be with the box scrolled to its origin.
    QRectF r = control->AbsoluteRect().translated(box->ViewportPosition());
    if (Overlaps(r, FVKBounds) && r.bottom() > FVKBounds.top())
        box->SetViewportPosition(QPointF(box->ViewportPosition().x(), r.bottom() - FVKBounds.top()));
}

TLayout* TVKStateHandler::GetHelperLayout(TForm* form) {
    if (TLayout* layout = FindHelperLayout(form)) return layout;
    auto* layout = new TLayout(form);
    layout->SetParent(form);
    layout->SetName(kHelperLayoutName + QString::number(FLayoutTag));
    layout->SetAlign(TAlignLayout::None);
    layout->SetBounds(0, 0, float(form->ClientWidth()), float(form->ClientHeight()));
    ++FLayoutTag;
    MoveChildren(form, layout);
    return layout;
}

// The existing helper layout serves only while nothing but the background and marked objects
// sits beside it on the form.
TLayout* TVKStateHandler::FindHelperLayout(TForm* form) {
    TLayout* found = nullptr;
    for (TFmxObject* child : form->ChildList()) {
        if (IsContentRectangle(child) || IsExcluded(child)) continue;
        if (!IsHelperLayout(child)) return nullptr;
        found = static_cast<TLayout*>(child);
    }
    return found;
}

void TVKStateHandler::MoveChildren(TForm* form, TLayout* layout) {
    int i = 0;
    while (i < form->ChildrenCount()) {
        TFmxObject* child = form->Children(i);
        if (child != layout && child->Parent() == form && !IsContentRectangle(child) && !IsExcluded(child))
            child->SetParent(layout);  // it leaves the form's list: the next child is now at i
        else
            ++i;
    }
}

void TVKStateHandler::LiftHelperLayout(TLayout* layout, TControl* control) {
    // Where the control would be with the layout at rest.
    QRectF r = control->AbsoluteRect().translated(0, -layout->Y());
    if (Overlaps(r, FVKBounds))
        layout->SetBounds(layout->X(), float(FVKBounds.top() - r.bottom()), layout->Width(),
                          layout->Height());
}

TVKStateHandlerScope::TVKStateHandlerScope() {
    if (VKStateHandler) return;
    FOwn = new TVKStateHandler(nullptr);
    VKStateHandler = FOwn;
}

TVKStateHandlerScope::~TVKStateHandlerScope() {
    if (!FOwn) return;
    VKStateHandler = nullptr;
    delete FOwn;
}
