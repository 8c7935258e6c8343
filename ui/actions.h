#pragma once
// Actions: named commands run by clicks, by other actions and by server-message handlers.
// TActionList holds its actions in the order they joined it; an action is owned by whoever
// created it (the form) and may belong to at most one list.
#include "ui/component.h"

#include <vector>

class TActionList;

class TAction : public TComponent {
public:
    explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TAction() override;
    QString ClassName() const override { return QStringLiteral("TAction"); }

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* list);
    int Index() const;  // place in its list, -1 without one

    TNotifyEvent OnExecute;

    // Runs OnExecute with the action as the sender; false when there is no handler. Not an error
    // boundary: callers (click handlers, timer ticks) already run inside one, so an exception from
    // the handler ends the caller's handler as well and is reported once, there.
    virtual bool Execute();

private:
    TActionList* FActionList = nullptr;
    friend class TActionList;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TActionList() override;
    QString ClassName() const override { return QStringLiteral("TActionList"); }

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TAction* Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
    const std::vector<TAction*>& Items() const { return FActions; }
    TAction* FindAction(const QString& name) const;  // by name, ignoring case

private:
    std::vector<TAction*> FActions;
    friend class TAction;
};
