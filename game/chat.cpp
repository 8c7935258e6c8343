#include "game/chat.h"

#include "form/form1.h"
#include "game/state.h"
#include "ui/memo.h"
#include "ui/shapes.h"

namespace {
// Taken in this order, each over the whole line in one pass: a marker that only forms once an
// earlier one is gone stays. No marker holds a break, so the lines of a text strip as they would
// one by one.
const char16_t* const kMarkers[] = {u"*1", u"*2", u"*3", u"*4", u"*5", u"*6",
                                    u"*7", u"*8", u"*9", u"*0", u"* ", u" *"};
}  // namespace

void AddChatLine(TMemo* memo, const QString& line) {
    if (!memo) return;
    QString text = memo->CappedLines(line, kChatMemoLines, kUnstrippedLineLength);
    // Every marker holds a star: a line without one is not searched for each (it may be long).
    if (text.contains(QLatin1Char('*')))
        for (const char16_t* marker : kMarkers) text.remove(QString::fromUtf16(marker));
    AddMemoLines(memo, text);
    // Only the system memo of the form that owns this memo counts its unread lines.
    if (const auto* f = dynamic_cast<const TForm1*>(memo->Owner());
        f && memo == f->SystemChatMemo && !f->SystemChat->Visible())
        ++UnreadSystem;
    memo->GoToTextEnd();
}

QString ChatField(QStringView field) {
    // One line more than a memo keeps: the line built around the field loses its first line, the
    // one that holds what stands before the field.
    return TMemo::LastLinesCut(field, kChatMemoLines + 1, kUnstrippedLineLength);
}

void AddMemoLines(TMemo* memo, const QString& text) {
    // A text with line breaks adds each of its lines under the same limit.
    if (memo) memo->AddLinesCapped(text, kChatMemoLines);
}
