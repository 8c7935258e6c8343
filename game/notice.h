#pragma once
// The in-form notice and question panel (Areyousure), its button procedures, the web-page opener
// and the prompts that server messages open. Main thread only.
#include "game/state.h"

#include <QString>

#include <cstdint>

class TForm1;

// The button of a notice that the player only takes note of.
extern const QString kUnderstood;

// One-button notice: the button runs okProc. The side menus stay as they are.
void ShowNotice(TForm1& f, const QString& text, TProc okProc, const QString& caption);
// Two-button question; closes the side menus first.
void ShowConfirm(TForm1& f, const QString& text, TProc yesProc, TProc noProc, const QString& yesCaption,
                 const QString& noCaption);
void HideBackground(TForm1& f);
// The answer that only hides the background the notice or question showed.
TProc HidingBackground(TForm1& f);
void BackToLogin(TForm1& f);
void BackToRegister(TForm1& f);

// Opens a web page in the user's browser (never through a shell).
void OpenURL(const QString& address);
void OpenDownloadPage();

// A nick or an item's name as a question or a caption names it: a line or two of it, taken before
// the line is built. What is sent back keeps it whole.
QString ShownName(const QString& name);
void AskTradeOffer(TForm1& f, const QString& nick);
void AcceptTradeOffer();
void AcceptGroupInvite();

// The most units the count prompt sends at once.
constexpr int64_t kMaxEnterCount = 10000;
// The server's count prompt: on OK with Min <= N <= Max, sends prefix + "ENTERCOUNT|" N times;
// a count above kMaxEnterCount is refused with a notice.
void ShowEnterCountDialog(TForm1& f, int64_t min, int64_t max, const QString& caption, const QString& prompt,
                          const QString& defaultValue, const QString& prefix);
// Open only when slotText names a slot 1..373 holding the item that grants the change.
void ShowChangeNicknameDialog(const QString& slotText);
void ShowChangeClassDialog(const QString& slotText);
