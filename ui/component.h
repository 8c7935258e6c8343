#pragma once
// The object model under every control: TObject (class name), TComponent (name, owner, the
// owner's list of components in creation order, free notification) and TFmxObject (the visual
// tree: parent and children in z-order). Owner and parent are separate: the owner decides the
// lifetime, the parent decides where a control is drawn. A component may have an owner and no
// parent.
#include "ui/types.h"

#include <QString>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

enum class TOperation { Insert, Remove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    QString ClassName() const override { return QStringLiteral("TComponent"); }

    const QString& Name() const { return FName; }
    virtual void SetName(const QString& name) { FName = name; }
    TComponent* Owner() const { return FOwner; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents[static_cast<size_t>(index)]; }
    const std::vector<TComponent*>& ComponentList() const { return FComponents; }
    TComponent* FindComponent(const QString& name) const;

    // Ask to be told (Notification with Remove) when `other` is destroyed; and to stop being told.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    // Destroying: true from the start of the destructor chain of this component.
    bool Destroying() const { return FDestroying; }

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Derived destructors call this first so that owned components go while the object is whole.
    void DestroyComponents();
    void BeginDestroy() { FDestroying = true; }

private:
    QString FName;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;  // both directions, like the runtime: each side forgets the other
    bool FDestroying = false;
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    void ForgetNotify(TComponent* c);
};

class TControl;

// A member of the visual tree. Children are in z-order: later children are drawn above.
class TFmxObject : public TComponent {
public:
    explicit TFmxObject(TComponent* AOwner) : TComponent(AOwner) {}
    ~TFmxObject() override;
    QString ClassName() const override { return QStringLiteral("TFmxObject"); }

    TFmxObject* Parent() const { return FParent; }
    void SetParent(TFmxObject* parent);
    int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
    TFmxObject* Children(int index) const { return FChildren[static_cast<size_t>(index)]; }
    const std::vector<TFmxObject*>& ChildList() const { return FChildren; }
    int Index() const;  // place among the parent's children, -1 without a parent

    // The control this object sits in or is, when any.
    TControl* ParentControl() const;

    float TagFloat() const { return FTagFloat; }
    void SetTagFloat(float v) { FTagFloat = v; }
    const QString& TagString() const { return FTagString; }
    void SetTagString(const QString& v) { FTagString = v; }
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }

protected:
    // Hooks for the visual side: a child was added, removed or moved in z-order.
    virtual void ChildAdded(TFmxObject*) {}
    virtual void ChildRemoved(TFmxObject*) {}
    virtual void ChildOrderChanged() {}
    // This object got a new parent (already linked).
    virtual void ParentChanged() {}
    void MoveChild(TFmxObject* child, int newIndex);

private:
    TFmxObject* FParent = nullptr;
    std::vector<TFmxObject*> FChildren;
    float FTagFloat = 0;
    QString FTagString;
    int FTag = 0;
    friend class TControl;
};
