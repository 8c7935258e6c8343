// The chat panel: a line sent on Return, the five tabs, a reply offered for a tapped line, and the
// drag bar that makes the panel taller or shorter.
#include "screens/chat.h"

#include "form/form1.h"
#include "game/notice.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/tasks.h"
#include "screens/screens.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/memo.h"
#include "ui/splitter.h"
#include "ui/text.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace {

using F = TForm1Components;
constexpr TAlphaColor kChosenTab = 0xFFFFFFFF, kOtherTab = 0xFF808080;

void OfferReplyFromGlobalChat(TForm1& f);
void OfferReplyFromTradeChat(TForm1& f);
void OfferReplyFromPersonalChat(TForm1& f);

// One channel of the panel, in the order of its tabs.
struct TChatChannelRow {
    TText* F::*Tab;
    TLayout* F::*Page;
    TMemo* F::*Memo;
    TEdit* F::*Edit;  // none on the system channel, which takes no input
    int32_t TGameState::*Unread;
    Commands::TChatChannel Channel;  // what the edit sends on
    // Runs after a tap on the memo; none: the tap only drops the edit's focus.
    void (*OfferReply)(TForm1&);
};

using C = Commands::TChatChannel;
constexpr TChatChannelRow kChannels[] = {
    {&F::Text97, &F::GlobalChat, &F::GlobalChatMemo, &F::GlobalChatEdit, &TGameState::UnreadGlobal, C::Global,
     OfferReplyFromGlobalChat},
    {&F::Text98, &F::TradeChat, &F::TradeChatMemo, &F::TradeChatEdit, &TGameState::UnreadTrade, C::Trade,
     OfferReplyFromTradeChat},
    {&F::Text99, &F::SystemChat, &F::SystemChatMemo, nullptr, &TGameState::UnreadSystem, C::Global, nullptr},
    {&F::Text100, &F::GroupChat, &F::GroupChatMemo, &F::GroupChatEdit, &TGameState::UnreadGroup, C::Group,
     nullptr},
    {&F::Text101, &F::PersonalChat, &F::PersonalChatMemo, &F::PersonalChatEdit, &TGameState::UnreadPersonal,
     C::Personal, OfferReplyFromPersonalChat},
};
static_assert(std::size(kChannels) == 5);
constexpr const TChatChannelRow& kPersonal = kChannels[4];

// The panel's top edge stays within these distances from the form's top.
constexpr float kHighestTop = 300, kLowestTop = 600;

// Return sends a line that is not empty, as typed. The personal edit keeps the addressee.
void ChatEditKeyUp(TForm1& f, const TChatChannelRow& row, quint16 key) {
    TEdit* edit = f.*row.Edit;
    const QString text = edit->Text();
    if (text.isEmpty() || key != vk::Return) return;
    Net::SendCommand(Commands::ChatLine(row.Channel, text));
    if (row.Channel != C::Personal) {
        edit->SetText(QString());
        edit->ResetFocus();  // the on-screen keyboard closes
        return;
    }
    // The quoted nick at the start stays for the next message; with no closing quote, only the
    // opening one.
    const QString rest = text.mid(1);
    edit->SetText(u'"' + rest.left(rest.indexOf(u'"') + 1));
    edit->GoToTextEnd();
}

// The chosen channel's caption white, the others grey.
void ColourTabs(TForm1& f, const TChatChannelRow& chosen) {
    for (const TChatChannelRow& row : kChannels)
        (f.*row.Tab)->SetColor(&row == &chosen ? kChosenTab : kOtherTab);
}

// The personal edit addressed to the nick in double quotes, the caret at the end, ready to type.
void AddressPersonal(TForm1& f, const QString& nick) {
    f.PersonalChatEdit->SetText(u'"' + nick + u'"');
    f.PersonalChatEdit->GoToTextEnd();
    f.PersonalChatEdit->SetFocus();
}

void ChatTabClick(TForm1& f, const TChatChannelRow& chosen) {
    Game.*chosen.Unread = 0;
    ColourTabs(f, chosen);
    for (const TChatChannelRow& row : kChannels) (f.*row.Page)->SetVisible(&row == &chosen);
    (f.*chosen.Page)->BringToFront();
}

void ChatMemoTap(TForm1& f, const TChatChannelRow& row) {
    if (row.Edit) (f.*row.Edit)->ResetFocus();
    if (!row.OfferReply) return;
    // After the tap has been handled: the memo's caret then stands on the tapped line.
    QPointer<TForm1> form = &f;
    RunAfterCurrentEvent([form, offer = row.OfferReply] {
        if (form) offer(*form);
    });
}

// The sender's nick of the line under the memo's caret, written "[NICK]: text": from its second
// character to the first "]:" of that line. A line without "]:" names nobody; the next line's
// text is never taken for a nick.
QString ReplyNick(TMemo& memo) {
    const int index = memo.CaretPosition().Line;
    if (index >= memo.Lines().Count()) return QString();
    const QString line = memo.Lines()[index];
    const qsizetype end = line.indexOf(u"]:", 1);
    return end < 1 ? QString() : line.mid(1, end - 1);
}

bool OtherPlayer(const QString& nick) {
    return !nick.isEmpty() && nick != Hero.NickName;
}

// The nick waits in the edits' tag strings.
void ReplyInChat(TEdit* edit) {
    edit->SetFocus();
    edit->SetText(edit->TagString() + QStringLiteral(", "));
    edit->GoToTextEnd();
    edit->SetFocus();
}

// A line from another player: in this channel or privately.
void AskReply(TForm1& f, TMemo* memo, TEdit* edit) {
    const QString nick = ReplyNick(*memo);
    edit->SetTagString(nick);
    f.PersonalChatEdit->SetTagString(nick);
    if (!OtherPlayer(nick)) return;
    ShowConfirm(
        f, QStringLiteral("Ответить ") + nick + u':', [edit] { ReplyInChat(edit); },
        [&f] { OpenPersonalChat(f, f.PersonalChatEdit->TagString()); }, QStringLiteral("В чате"),
        QStringLiteral("В ЛС"));
}

void OfferReplyFromGlobalChat(TForm1& f) {
    AskReply(f, f.GlobalChatMemo, f.GlobalChatEdit);
}

void OfferReplyFromTradeChat(TForm1& f) {
    AskReply(f, f.TradeChatMemo, f.TradeChatEdit);
}

// A personal line names the other player after its direction mark: the reply goes to them, on
// this channel, without a question.
void OfferReplyFromPersonalChat(TForm1& f) {
    QString nick = ReplyNick(*f.PersonalChatMemo);
    for (QStringView mark : {u"ПОЛУЧЕНО][", u"ОТПРАВЛЕНО]["})
        if (nick.left(mark.size()).toUpper() == mark) nick.remove(0, mark.size());
    f.PersonalChatEdit->SetTagString(nick);
    if (OtherPlayer(nick)) AddressPersonal(f, nick);
}

// A drag of the bar: in progress, where it started (form coordinates), the panel's top edge then.
// One form has the bar at a time; binding a new one starts with no drag.
struct TChatDrag {
    bool Pressed = false;
    QPointF StartPos;
    float StartTop = 0;
};
TChatDrag Drag;

// The press is taken in form coordinates; the Back button on the bar is no part of a drag.
void Splitter2MouseDown(TForm1& f, float X, float Y) {
    if (f.Button128->Visible() && f.Button128->BoundsRect().contains(X, Y)) return;
    Drag.Pressed = true;
    Drag.StartPos = f.Splitter2->LocalToAbsolute({X, Y});
    Drag.StartTop = float(f.ClientHeight()) - f.Chat->Height();
}

// The panel's top edge follows the pointer's vertical movement since the press.
void Splitter2MouseMove(TForm1& f, float X, float Y) {
    if (!Drag.Pressed) return;
    const float pointer = float(f.Splitter2->LocalToAbsolute({X, Y}).y());
    const float top = std::clamp(Drag.StartTop + pointer - float(Drag.StartPos.y()), kHighestTop, kLowestTop);
    // On a form lower than the lowest top the bar itself stays, so that it can be dragged back up.
    f.Chat->SetHeight(std::max(float(f.ClientHeight()) - top, f.Splitter2->Height()));
    f.ArrangeMainView();
}

void Splitter2MouseUp(TForm1&) {
    Drag.Pressed = false;
}

}  // namespace

void BindChatPanel(TForm1& f) {
    for (const TChatChannelRow& row : kChannels) {
        (f.*row.Tab)->OnClick = [&f, &row](TObject*) { ChatTabClick(f, row); };
        (f.*row.Memo)->OnTap = [&f, &row](TObject*, const QPointF&) { ChatMemoTap(f, row); };
        if (row.Edit)
            (f.*row.Edit)->OnKeyUp = [&f, &row](TObject*, quint16& key, QChar&, TShiftState) {
                ChatEditKeyUp(f, row, key);
            };
    }
    Drag = {};
    f.Splitter2->OnMouseDown = [&f](TObject*, TMouseButton, TShiftState, float x, float y) {
        Splitter2MouseDown(f, x, y);
    };
    f.Splitter2->OnMouseMove = [&f](TObject*, TShiftState, float x, float y) { Splitter2MouseMove(f, x, y); };
    f.Splitter2->OnMouseUp = [&f](TObject*, TMouseButton, TShiftState, float, float) { Splitter2MouseUp(f); };
}

// As a press on the personal tab: the other pages hide, so that their new lines are counted.
void OpenPersonalChat(TForm1& f, const QString& nick) {
    ChatTabClick(f, kPersonal);
    AddressPersonal(f, nick);
}
