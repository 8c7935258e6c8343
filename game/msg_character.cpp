// The character values that the server changes during play. None redraws anything: the status
// refresh shows the new values on its next pass.
#include "form/form1.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/messages.h"
#include "game/state.h"
#include "platform/convert.h"
#include "ui/button.h"

void HandleHP(TForm1&, const QString& payload) {
    Hero.HP = TFieldReader(payload).Int64Def(0);
}

void HandleMP(TForm1&, const QString& payload) {
    Hero.MP = TFieldReader(payload).Int64Def(0);
}

void HandleAllStats(TForm1&, const QString& payload) {
    TFieldReader fields(payload);
    for (int64_t* value : {&Hero.Str, &Hero.Dex, &Hero.Int, &Hero.Def, &Hero.HPMax, &Hero.MPMax})
        *value = fields.Int64Def(0);
}

void HandleSilver(TForm1&, const QString& payload) {
    Hero.Silver = TFieldReader(payload).Int64();
}

void HandleShop(TForm1&, const QString& payload) {
    Hero.Shop = TFieldReader(payload).Int64Def(Hero.Shop);
}

void HandleDonate(TForm1& f, const QString& payload) {
    const QString coins = TFieldReader(payload).Text();
    // Wraps like the server's 64-bit counter instead of overflowing.
    Hero.Shop = int64_t(uint64_t(Hero.Shop) + uint64_t(StrToInt64Def(coins, 0)));
    AddChatLine(f.SystemChatMemo,
                QStringLiteral("* Ваш счет пополнен на ") + ChatField(coins) + QStringLiteral(" монет. *"));
}

void HandleEnableShop(TForm1& f, const QString&) {
    f.Button106->SetVisible(true);
}
