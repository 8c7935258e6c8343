#include "ui/actions.h"

#include <algorithm>

TAction::~TAction() {
    SetActionList(nullptr);
}

void TAction::SetActionList(TActionList* list) {
    if (list == FActionList) return;
    if (FActionList) {
        auto& v = FActionList->FActions;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FActionList = list;
    if (list) list->FActions.push_back(this);
}

int TAction::Index() const {
    if (!FActionList) return -1;
    const auto& v = FActionList->FActions;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

bool TAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

TAction* TActionList::FindAction(const QString& name) const {
    for (TAction* a : FActions)
        if (a->Name().compare(name, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

TActionList::~TActionList() {
    // The actions outlive their list when someone else owns them.
    for (TAction* a : FActions) a->FActionList = nullptr;
    FActions.clear();
}
