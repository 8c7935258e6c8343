#pragma once
// Every component of a form that shows a text, given one text: what each then shows, and a paint
// of each screen that holds one. The form's own components are the list.
#include "tests/support/shown_screen.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/listbox.h"
#include "ui/memo.h"
#include "ui/popupbox.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QComboBox>
#include <QString>

#include <functional>
#include <vector>

// One text that a component shows: what it shows now, at most how many characters, and whether
// the cut shows its mark (an edit with a length of its own keeps what a player could type).
struct TGivenText {
    TControl* Control;
    QString What;
    std::function<QString()> Shown;
    int Most;
    bool Marked;
    QString Start;  // of the text it was given
};

// Gives every text-showing component of the form the text; the texts that it then shows.
inline std::vector<TGivenText> GiveEveryComponent(TForm& f, const QString& text) {
    std::vector<TGivenText> out;
    const auto add = [&](TControl* c, const char* what, std::function<QString()> shown, int most,
                         bool marked = true, const QString& given = QString()) {
        out.push_back({c, c->Name() + u'.' + QString::fromLatin1(what), std::move(shown), most, marked,
                       (given.isEmpty() ? text : given).left(11)});
    };
    for (TComponent* component : f.ComponentList()) {
        auto* c = dynamic_cast<TControl*>(component);
        if (!c) continue;
        if (auto* t = dynamic_cast<TText*>(c)) {  // and labels
            t->SetText(text);
            add(
                t, "Text", [t] { return t->Text(); }, t->MaxLength());
        } else if (auto* b = dynamic_cast<TButton*>(c)) {
            b->SetText(text);
            add(
                b, "Text", [b] { return b->Text(); }, ShownLength::Caption);
        } else if (auto* x = dynamic_cast<TCheckBox*>(c)) {
            x->SetText(text);
            add(
                x, "Text", [x] { return x->Text(); }, ShownLength::Caption);
        } else if (auto* l = dynamic_cast<TListBox*>(c)) {
            l->Clear();
            l->Items().Add(text);
            add(
                l, "Items[0]", [l] { return l->ItemByIndex(0)->ShownText(); }, ShownLength::Caption);
        } else if (auto* p = dynamic_cast<TPopupBox*>(c)) {
            p->SetItems({text, QStringLiteral("Рыцарь")});
            add(
                p, "Items[0]", [p] { return p->Editor()->itemText(0); }, ShownLength::Caption);
        } else if (auto* e = dynamic_cast<TEdit*>(c)) {
            // A password shows dots, never its text.
            if (e->Password()) continue;
            // An edit for numbers takes only digits: it is given as many of them, and its rules refuse
            // the mark as they refuse any other character.
            const QString given =
                e->FilterChar().isEmpty() ? text : QString(e->FilterChar().front()).repeated(text.size());
            e->SetText(given);
            const bool own = e->MaxLength() > 0;
            add(
                e, "Text", [e] { return e->Text(); }, own ? e->MaxLength() : ShownLength::Description,
                !own && e->FilterChar().isEmpty(), given);
        } else if (auto* m = dynamic_cast<TMemo*>(c)) {
            m->SetText(text);
            add(
                m, "Text", [m] { return m->Text(); }, m->MaxLength());
        }
        if (c->ShowHint()) {
            c->SetHint(text);
            add(
                c, "Hint", [c] { return c->toolTip(); }, ShownLength::Description);
        }
    }
    return out;
}

// Each screen once, painted: the controls of a screen follow each other in the form's order, so
// the ancestors shown for one serve the next until one needs others. How many paints it took.
inline int PaintEveryScreen(TForm& f, const std::vector<TGivenText>& texts) {
    std::vector<TControl*> shown;
    int paints = 0;
    for (const TGivenText& t : texts) {
        if (t.Control->ParentedVisible()) continue;
        for (TControl* c : shown) c->SetVisible(false);
        shown = ShowWithAncestors(t.Control);
        f.grab();
        ++paints;
    }
    for (TControl* c : shown) c->SetVisible(false);
    return paints;
}
