#include "ui/component.h"

#include "ui/control.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FDestroying = true;
    DestroyComponents();
    // A Notification may change the list (RemoveFreeNotification, freeing another): take one at a time.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->ForgetNotify(this);
        other->Notification(this, TOperation::Remove);
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    // A destroyed component may take others with it (its visual children): read back() anew each time.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        RemoveComponent(c);
        delete c;
    }
}

TComponent* TComponent::FindComponent(const QString& name) const {
    for (TComponent* c : FComponents)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
    c->FOwner = this;
    FComponents.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it != FComponents.end()) FComponents.erase(it);
    c->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other) == FFreeNotifies.end())
        FFreeNotifies.push_back(other);
    if (std::find(other->FFreeNotifies.begin(), other->FFreeNotifies.end(), this) ==
        other->FFreeNotifies.end())
        other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    ForgetNotify(other);
    other->ForgetNotify(this);
}

void TComponent::ForgetNotify(TComponent* c) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::Notification(TComponent*, TOperation) {}

// ---------------------------------------------------------------------------------------------

TFmxObject::~TFmxObject() {
    BeginDestroy();
    // Children go with their parent; owned ones first leave their owner.
    while (!FChildren.empty()) {
        TFmxObject* child = FChildren.back();
        FChildren.pop_back();
        child->FParent = nullptr;
        delete child;
    }
    if (FParent) {
        auto& sib = FParent->FChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        if (!FParent->Destroying()) FParent->ChildRemoved(this);
        FParent = nullptr;
    }
}

void TFmxObject::SetParent(TFmxObject* parent) {
    if (parent == FParent || parent == this) return;
    TFmxObject* old = FParent;
    if (old) {
        auto& sib = old->FChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    FParent = parent;
    if (parent) parent->FChildren.push_back(this);
    ParentChanged();
    if (old && !old->Destroying()) old->ChildRemoved(this);
    if (parent) parent->ChildAdded(this);
}

int TFmxObject::Index() const {
    if (!FParent) return -1;
    auto& sib = FParent->FChildren;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

TControl* TFmxObject::ParentControl() const {
    for (TFmxObject* p = FParent; p; p = p->FParent)
        if (auto* c = dynamic_cast<TControl*>(p)) return c;
    return nullptr;
}

void TFmxObject::MoveChild(TFmxObject* child, int newIndex) {
    auto it = std::find(FChildren.begin(), FChildren.end(), child);
    if (it == FChildren.end()) return;
    FChildren.erase(it);
    newIndex = std::clamp(newIndex, 0, static_cast<int>(FChildren.size()));
    FChildren.insert(FChildren.begin() + newIndex, child);
    ChildOrderChanged();
}
