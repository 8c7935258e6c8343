// The dispatcher: chat tags, keywords, and the account, group and quest messages.
#include "game/dispatch.h"
#include "game/fields.h"
#include "game/notice.h"
#include "media/audiomanager.h"
#include "net/connection.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/sent_commands.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/listbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <memory>
#include <ostream>

namespace {

const QString kUnderstood = QStringLiteral("Я понял");

QStringList Lines(TMemo* memo) {
    return memo->Lines().ToStringList();
}
QStringList ListItems(TListBox* list) {
    return list->Items().ToStringList();
}

// Everything an account message may change, to show that one changed nothing.
QStringList Observed(TForm1* f) {
    QStringList o;
    for (TMemo* m :
         {f->GlobalChatMemo, f->TradeChatMemo, f->GroupChatMemo, f->PersonalChatMemo, f->SystemChatMemo})
        o << m->Lines().Text();
    for (int32_t n : {UnreadGlobal, UnreadTrade, UnreadSystem, UnreadGroup, UnreadPersonal})
        o << QString::number(n);
    for (const TControl* c :
         std::initializer_list<const TControl*>{f->Areyousure, f->Login, f->LoadScreen, f->RegisterMenu,
                                                f->Group, f->CurrentQuest, f->AvailableQuests, f->BackGround})
        o << c->Name() + (c->Visible() ? u'+' : u'-');
    o << f->Text55->Text() << f->Text21->Text() << f->Edit1->Text() << f->Edit2->Text();
    o << ListItems(f->ListBox1).join(u',') << ListItems(f->PlayersinGroup).join(u',');
    o << Hero.GroupLeader << Hero.CurrentQuest << InviterNick;
    return o;
}

// Every input query opened by a test is answered: by default cancelled, so that no test can hang
// in a dialog nobody closes.
class DispatchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Answer(QString(), false);
    }
    void TearDown() override {
        TDialogService::SetOpenHook(nullptr);
        GameTest::TearDown();
    }
    // Records the query's caption, prompt and default, then enters text and presses OK or Cancel.
    void Answer(const QString& entered, bool ok) {
        TDialogService::SetOpenHook([this, entered, ok](QDialog& d) {
            Queries << d.windowTitle();
            auto* field = d.findChild<QLineEdit*>(QStringLiteral("field0"));
            QLabel* label = nullptr;  // the prompt's, whose buddy is the field
            for (QLabel* l : d.findChildren<QLabel*>())
                if (field && l->buddy() == field) label = l;
            auto* button = d.findChild<QPushButton*>(ok ? QStringLiteral("ok") : QStringLiteral("cancel"));
            if (!field || !button) {
                ADD_FAILURE() << "query without field0 or its buttons";
                d.reject();
                return;
            }
            Prompt = label ? label->text() : QString();
            Default = field->text();
            field->setText(entered);
            button->click();
        });
    }
    QStringList Queries;  // captions of the queries opened
    QString Prompt, Default;
};

// ---- Chat tags --------------------------------------------------------------------------------

struct ChatCase {
    const char16_t* Line;
    TMemo* TForm1Components::*Memo;
    TLayout* TForm1Components::*Page;  // none for the system channel
    int32_t* Counter;                  // none for the system channel
    bool PageVisible;
    bool Counts;
    const char16_t* Shown;
};

const ChatCase kChatCases[] = {
    {u"#MВася: привет", &TForm1Components::GlobalChatMemo, &TForm1Components::GlobalChat, &UnreadGlobal,
     false, true, u"Вася: привет"},
    {u"#MВася: привет", &TForm1Components::GlobalChatMemo, &TForm1Components::GlobalChat, &UnreadGlobal, true,
     false, u"Вася: привет"},
    {u"#MВася: a|b|", &TForm1Components::GlobalChatMemo, &TForm1Components::GlobalChat, &UnreadGlobal, false,
     true, u"Вася: a|b|"},
    {u"#WПетя: идём", &TForm1Components::GroupChatMemo, &TForm1Components::GroupChat, &UnreadGroup, false,
     true, u"Петя: идём"},
    {u"#WПетя: идём", &TForm1Components::GroupChatMemo, &TForm1Components::GroupChat, &UnreadGroup, true,
     false, u"Петя: идём"},
    {u"#TКуплю меч", &TForm1Components::TradeChatMemo, &TForm1Components::TradeChat, &UnreadTrade, false,
     true, u"Куплю меч"},
    {u"#TКуплю меч", &TForm1Components::TradeChatMemo, &TForm1Components::TradeChat, &UnreadTrade, true,
     false, u"Куплю меч"},
    {u"#GБосс появился", &TForm1Components::SystemChatMemo, nullptr, nullptr, false, false, u"Босс появился"},
    {u"#P[ПОЛУЧЕНО] Вася: привет", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, false, true, u"[ПОЛУЧЕНО] Вася: привет"},
    {u"#P[получено] Вася: привет", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, false, true, u"[получено] Вася: привет"},
    {u"#P[ПоЛуЧеНо] Вася: привет", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, false, true, u"[ПоЛуЧеНо] Вася: привет"},
    {u"#P[ПОЛУЧЕНО] Вася: привет", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, true, false, u"[ПОЛУЧЕНО] Вася: привет"},
    {u"#P[ОТПРАВЛЕНО] Пете: привет", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, false, false, u"[ОТПРАВЛЕНО] Пете: привет"},
    {u"#P[ПОЛУЧЕН] Вася", &TForm1Components::PersonalChatMemo, &TForm1Components::PersonalChat,
     &UnreadPersonal, false, false, u"[ПОЛУЧЕН] Вася"},
};

void PrintTo(const ChatCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.Line).toStdString();
}

class ChatTags : public DispatchTest, public testing::WithParamInterface<ChatCase> {};

TEST_P(ChatTags, LineLandsInItsMemoWithoutTagAndCountsOnlyWhileItsPageIsHidden) {
    const ChatCase& c = GetParam();
    form->SystemChat->SetVisible(true);  // the system channel's own count stays out of the way
    for (TLayout* page : {form->GlobalChat, form->GroupChat, form->TradeChat, form->PersonalChat})
        page->SetVisible(false);
    if (c.Page) (form->*c.Page)->SetVisible(c.PageVisible);

    form->HandleServerMessage(QString::fromUtf16(c.Line));

    TMemo* target = form->*c.Memo;
    for (TMemo* m : {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo, form->PersonalChatMemo,
                     form->SystemChatMemo})
        EXPECT_EQ(Lines(m), m == target ? QStringList{QString::fromUtf16(c.Shown)} : QStringList())
            << m->Name().toStdString();
    for (int32_t* counter : {&UnreadGlobal, &UnreadTrade, &UnreadSystem, &UnreadGroup, &UnreadPersonal})
        EXPECT_EQ(*counter, counter == c.Counter && c.Counts ? 1 : 0);
    EXPECT_TRUE(Reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, ChatTags, testing::ValuesIn(kChatCases));

// ---- Keywords ---------------------------------------------------------------------------------

class Keywords : public DispatchTest {};

TEST_F(Keywords, MatchWhateverTheLetterCase) {
    for (const char* payload : {"login|errorip|", "Login|errorip|", "lOgIn|errorip|"}) {
        form->Areyousure->SetVisible(false);
        form->Text55->SetText(QString());
        form->HandleServerMessage(QString::fromLatin1(payload));
        EXPECT_TRUE(form->Areyousure->Visible()) << payload;
        EXPECT_EQ(form->Text55->Text(), u"Неверный логин\\пароль.") << payload;
    }
    form->HandleServerMessage(QStringLiteral("news|Привет|"));
    EXPECT_EQ(Lines(form->SystemChatMemo), QStringList{QStringLiteral("Привет")});
}

// Whole keywords match, so no keyword may stand twice or hide another's letter case.
TEST(Routes, EachKeywordStandsOnceInUpperCase) {
    QStringList keywords;
    for (const TServerRoute& route : ServerRoutes()) keywords << QString::fromUtf16(route.Keyword);
    EXPECT_EQ(keywords.join(u'|'), keywords.join(u'|').toUpper());
    EXPECT_EQ(keywords.removeDuplicates(), 0);
}

TEST_F(Keywords, ReachOnlyTheFormTheyArriveOn) {
    // Not the first form, which the rest of the program reaches as Form1.
    const auto made = std::make_unique<TForm1>(nullptr);
    ASSERT_NE(Form1, made.get());
    form->Text21->SetText(QString());
    made->HandleServerMessage(QStringLiteral("SYSTEMMESSAGE|Рестарт|"));
    made->HandleServerMessage(QStringLiteral("#MВася: привет"));
    made->HandleServerMessage(QStringLiteral("QUESTDESCRIPTION|Убить волков|"));
    EXPECT_EQ(Lines(made->SystemChatMemo), QStringList{QStringLiteral("Рестарт")});
    EXPECT_EQ(Lines(made->GlobalChatMemo), QStringList{QStringLiteral("Вася: привет")});
    EXPECT_EQ(made->Text21->Text(), u"Убить волков");
    for (TMemo* m : {form->SystemChatMemo, form->GlobalChatMemo}) EXPECT_TRUE(Lines(m).isEmpty());
    EXPECT_TRUE(form->Text21->Text().isEmpty());
}

TEST_F(Keywords, OnlyWholeKnownKeywordsDoAnything) {
    CommandSink sent;
    form->Text21->SetText(QStringLiteral("описание"));
    Hero.GroupLeader = QStringLiteral("Лидер");
    const QStringList before = Observed(form);
    for (const char16_t* payload : {u"#mВася: привет",
                                    u"#m",
                                    u"#Xстрока",
                                    u"#",
                                    u"",
                                    u"|",
                                    u"|x|",
                                    u"||",
                                    u"NEWS",
                                    u"news привет",
                                    u"NEWSX|Привет|",
                                    u"NEW|Привет|",
                                    u"XNEWS|Привет|",
                                    u" NEWS|Привет|",
                                    u"NEWS |Привет|",
                                    u"LOGINX|errorip|",
                                    u"LOGI|errorip|",
                                    u"ЛОГИН|errorip|",
                                    u"CURRENTQUESTS|Волки|",
                                    u"CURRENTQUES|Волки|",
                                    u"PLAYERSINGROUPS||",
                                    u"TIMESX|a|1|",
                                    u"TIMEOF|a|",
                                    u"HPX|",
                                    u"UNKNOWN|1|2|"}) {
        form->HandleServerMessage(QString::fromUtf16(payload));
        EXPECT_EQ(Observed(form), before) << QString::fromUtf16(payload).toStdString();
    }
    EXPECT_EQ(sent.Take(), QStringList());
    EXPECT_TRUE(Reported.isEmpty());
}

// ---- LOGIN ------------------------------------------------------------------------------------

struct LoginCase {
    const char16_t* Code;
    const char16_t* Text;
    const char16_t* Caption;
    bool OpensDownloadPage;  // else the button hides the dimmer
};

const LoginCase kLoginCases[] = {
    {u"erroriv", u"Вы используете устаревшую версию клиента.\r\nПожалуйста, обновите клиент.", u"Обновить",
     true},
    {u"errormac", u"Доступ в игру с Вашего устройства заблокирован!", u"Я понял", false},
    {u"errorai", u"Данный аккаунт уже в игре.", u"Я понял", false},
    {u"errorba", u"Ваш аккаунт заблокирован.", u"Я понял", false},
    {u"errorip", u"Неверный логин\\пароль.", u"Я понял", false},
    {u"errormwad", u"Временное ограничение на вход: с вашего IP уже кто-то в игре!", u"Я понял", false},
    {u"errorsaad",
     u"Обнаружена подозрительная активность (например: много раз введен неверно пароль, слишком много "
     u"подключений и т.д.).\r\nПопробуйте зайти в игру чуть позже (минут через 15).",
     u"Я понял", false},
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.Code).toStdString();
}

class LoginRefusal : public DispatchTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginRefusal, ShowsItsNoticeOverTheLoginScreenAndItsButtonRunsItsProcedure) {
    const LoginCase& c = GetParam();
    form->Login->SetVisible(false);
    form->LoadScreen->SetVisible(true);
    form->BackGround->SetVisible(true);  // as the status refresh dims it under the panel

    form->HandleServerMessage(QStringLiteral("LOGIN|") + QString::fromUtf16(c.Code) + u'|');

    EXPECT_TRUE(form->Login->Visible());
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), QString::fromUtf16(c.Text));
    EXPECT_EQ(form->Button102->Text(), QString::fromUtf16(c.Caption));
    EXPECT_TRUE(form->Button102->Visible());
    EXPECT_FALSE(form->Button104->Visible());

    form->Button102->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    if (c.OpensDownloadPage) {
        EXPECT_EQ(Opened, QStringList{AppSettings::WebSiteAddress() + QStringLiteral("/download/")});
    } else {
        EXPECT_TRUE(Opened.isEmpty());
        EXPECT_FALSE(form->BackGround->Visible());
    }
    EXPECT_TRUE(Reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, LoginRefusal, testing::ValuesIn(kLoginCases));

TEST_F(Keywords, LoginCodesOutsideTheTableChangeNothing) {
    form->Login->SetVisible(false);
    form->LoadScreen->SetVisible(true);
    const QStringList before = Observed(form);
    for (const char* payload : {"LOGIN|ERRORIP|", "LOGIN|Errorip|", "LOGIN|errorip |", "LOGIN| errorip|",
                                "LOGIN|error|", "LOGIN||", "LOGIN|", "LOGIN|ok|errorip|"}) {
        form->HandleServerMessage(QString::fromLatin1(payload));
        EXPECT_EQ(Observed(form), before) << payload;
    }
}

TEST_F(Keywords, RefusedLoginKeepsTheConnection) {
    SentCommands sent;
    ASSERT_TRUE(sent.Ok);
    form->HandleServerMessage(QStringLiteral("LOGIN|errorai|"));
    EXPECT_NE(Net::ClientThread, nullptr);
    EXPECT_EQ(sent.Take(), QStringList());
    EXPECT_TRUE(ActionsRun.isEmpty());
}

// ---- REGISTER ---------------------------------------------------------------------------------

struct RegisterToken {
    const char16_t* Token;
    const char16_t* Text;
};

// In the order the notice lists them.
const RegisterToken kRegisterTokens[] = {
    {u"NickInvalid", u"Введен недопустимый ник"},
    {u"PasswordInvalid", u"Введен недопустимый пароль"},
    {u"ClassInvalid", u"Неверно указан класс"},
    {u"AccountExist", u"Данный ник уже используется"},
    {u"MailInvalid", u"Неверно указан e-mail"},
    {u"MailExist", u"Данный ник или e-mail уже используется"},
    {u"RefererError", u"Неверно указан ник пригласившего"},
};

const QString kRegisterFailed = QStringLiteral("Произошла ошибка при регистрации:\r\n");

class Registration : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->Edit5->SetText(QStringLiteral("Герой"));
        form->Edit6->SetText(QStringLiteral("секрет"));
        form->Login->SetVisible(false);
        form->RegisterMenu->SetVisible(false);
    }
};

void PrintTo(const RegisterToken& c, std::ostream* os) {
    *os << QString::fromUtf16(c.Token).toStdString();
}

class RegisterEachToken : public Registration, public testing::WithParamInterface<RegisterToken> {};

TEST_P(RegisterEachToken, AloneGivesItsLine) {
    form->HandleServerMessage(QStringLiteral("REGISTER|") + QString::fromUtf16(GetParam().Token) + u'|');
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(),
              kRegisterFailed + QString::fromUtf16(GetParam().Text) + QStringLiteral("\r\n"));
    EXPECT_EQ(form->Button102->Text(), kUnderstood);
    EXPECT_TRUE(form->Edit1->Text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tokens, RegisterEachToken, testing::ValuesIn(kRegisterTokens));

TEST_F(Registration, SeveralTokensAreListedInTheTablesOrderAndTheButtonReturnsToRegistration) {
    form->HandleServerMessage(QStringLiteral("REGISTER|MailExist|NickInvalid|"));
    EXPECT_EQ(form->Text55->Text(), kRegisterFailed + QStringLiteral("Введен недопустимый ник\r\n") +
                                        QStringLiteral("Данный ник или e-mail уже используется\r\n"));
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToRegister")});

    // The button's procedure opens the registration screen anew, even if another screen came up.
    form->BackGround->SetVisible(true);
    form->Button102->Click();
    EXPECT_EQ(ActionsRun, QStringList({QStringLiteral("GoToRegister"), QStringLiteral("GoToRegister")}));
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_TRUE(form->Edit1->Text().isEmpty());
}

TEST_F(Registration, AllTokensAnywhereInThePayload) {
    QString expected = kRegisterFailed;
    QString payload = QStringLiteral("REGISTER|");
    for (auto it = std::rbegin(kRegisterTokens); it != std::rend(kRegisterTokens); ++it)
        payload += QStringLiteral("x") + QString::fromUtf16(it->Token) + QStringLiteral("y,");
    for (const RegisterToken& t : kRegisterTokens)
        expected += QString::fromUtf16(t.Text) + QStringLiteral("\r\n");
    form->HandleServerMessage(payload + u'|');
    EXPECT_EQ(form->Text55->Text(), expected);
}

TEST_F(Registration, WithoutTokensTheAccountIsCreatedAndTheButtonShowsTheLogin) {
    // Tokens match with their letter case only: these are no errors.
    for (const char* payload : {"REGISTER|", "REGISTER|ok|", "REGISTER|nickinvalid|MAILEXIST|"}) {
        form->Edit1->SetText(QString());
        form->Edit2->SetText(QString());
        form->Areyousure->SetVisible(false);
        form->HandleServerMessage(QString::fromLatin1(payload));
        EXPECT_EQ(form->Edit1->Text(), u"Герой") << payload;
        EXPECT_EQ(form->Edit2->Text(), u"секрет") << payload;
        EXPECT_TRUE(form->Areyousure->Visible()) << payload;
        EXPECT_EQ(form->Text55->Text(), u"Аккаунт зарегистрирован") << payload;
        EXPECT_EQ(form->Button102->Text(), kUnderstood) << payload;
    }
    form->BackGround->SetVisible(true);
    ActionsRun.clear();
    form->Button102->Click();
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToLogin")});
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_TRUE(Reported.isEmpty());
}

TEST_F(Registration, AnswerRunsTheRegistrationScreensAction) {
    form->HandleServerMessage(QStringLiteral("REGISTER|"));
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToRegister")});
}

// ---- System texts -----------------------------------------------------------------------------

TEST_F(Keywords, NewsSystemMessagesAndErrorsGoToTheSystemMemoWithoutMarkers) {
    for (const char* keyword : {"NEWS", "SYSTEMMESSAGE", "ERROR", "error"}) {
        form->SystemChatMemo->Lines().Clear();
        form->HandleServerMessage(QString::fromLatin1(keyword) +
                                  QStringLiteral("|* Рестарт через 5 минут *|второе|"));
        EXPECT_EQ(Lines(form->SystemChatMemo), QStringList{QStringLiteral("Рестарт через 5 минут")})
            << keyword;
    }
    for (TMemo* m : {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo, form->PersonalChatMemo})
        EXPECT_TRUE(Lines(m).isEmpty());
}

// ---- The group --------------------------------------------------------------------------------

class GroupList : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        form->PlayersinGroup->Items().Assign({QStringLiteral("Старый")});
        Hero.GroupLeader = QStringLiteral("Старый");
    }
    float HeightFor(int nicks) const {
        return form->Text62->Height() + form->Button129->Height() + 30.f * float(nicks);
    }
};

TEST_F(GroupList, ListsTheNicksLeaderFirstAndSizesThePanel) {
    struct Case {
        const char16_t* Payload;
        QStringList Nicks;
        const char16_t* Leader;
    };
    const Case cases[] = {
        {u"PLAYERSINGROUP|Аня|Боря|", {u"Аня"_qs, u"Боря"_qs}, u"Аня"},
        {u"PLAYERSINGROUP|A|B|C|D|E|F|G|H|I|",
         {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs},
         u"A"},
        {u"PLAYERSINGROUP|A||C||", {u"A"_qs, u"C"_qs}, u"A"},
        {u"PLAYERSINGROUP||B|C|", {u"B"_qs, u"C"_qs}, u""},
        // The ninth field stays out even where fields two to eight were empty.
        {u"PLAYERSINGROUP|A||||||||I|", {u"A"_qs}, u"A"},
        {u"PLAYERSINGROUP|A|B", {u"A"_qs}, u"A"},
    };
    for (const Case& c : cases) {
        form->Group->SetVisible(false);
        form->HandleServerMessage(QString::fromUtf16(c.Payload));
        const std::string at = QString::fromUtf16(c.Payload).toStdString();
        EXPECT_EQ(ListItems(form->PlayersinGroup), c.Nicks) << at;
        EXPECT_EQ(Hero.GroupLeader, QString::fromUtf16(c.Leader)) << at;
        EXPECT_TRUE(form->Group->Visible()) << at;
        EXPECT_FLOAT_EQ(form->Group->Height(), HeightFor(int(c.Nicks.size()))) << at;
    }
}

TEST_F(GroupList, NoNickEmptiesTheListClearsTheLeaderAndHidesThePanel) {
    // Nine empty fields; no field; eight empty fields and a ninth nick.
    const QString keyword = QStringLiteral("PLAYERSINGROUP|");
    for (const QString& payload :
         {keyword + QString(9, u'|'), keyword, keyword + QString(8, u'|') + QStringLiteral("Девятый|")}) {
        form->PlayersinGroup->Items().Assign({QStringLiteral("Старый")});
        Hero.GroupLeader = QStringLiteral("Старый");
        form->Group->SetVisible(true);
        form->HandleServerMessage(payload);
        EXPECT_EQ(ListItems(form->PlayersinGroup), QStringList()) << payload.toStdString();
        EXPECT_EQ(Hero.GroupLeader, QString()) << payload.toStdString();
        EXPECT_FALSE(form->Group->Visible()) << payload.toStdString();
    }
}

class GroupInvite : public DispatchTest {
protected:
    void TearDown() override {
        form->Switch2->SetIsChecked(false);
        DispatchTest::TearDown();
    }
};

TEST_F(GroupInvite, RefusingGroupsOnlyNotes) {
    form->Switch2->SetIsChecked(true);
    form->HandleServerMessage(QStringLiteral("INVITETOGROUP|Вася|"));
    EXPECT_EQ(InviterNick, u"Вася");
    EXPECT_EQ(Lines(form->SystemChatMemo), QStringList{QStringLiteral("Вас приглашали в группу.")});
    EXPECT_FALSE(form->Areyousure->Visible());
}

TEST_F(GroupInvite, AskedYesJoinsTheInvitersGroup) {
    CommandSink sent;
    form->Switch2->SetIsChecked(false);
    form->HandleServerMessage(QStringLiteral("INVITETOGROUP|Вася|"));
    EXPECT_EQ(InviterNick, u"Вася");
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), u"Игрок Вася приглашает Вас в группу. Вы согласны вступить?");
    EXPECT_EQ(form->Button102->Text(), u"Да");
    EXPECT_EQ(form->Button104->Text(), u"Нет");
    EXPECT_TRUE(form->Button104->Visible());
    EXPECT_TRUE(Lines(form->SystemChatMemo).isEmpty());
    EXPECT_EQ(sent.Take(), QStringList());

    form->Button102->Click();
    EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("EnterToGroup|Вася|")});
}

TEST_F(GroupInvite, AskedNoSendsNothingAndHidesTheDimmer) {
    CommandSink sent;
    form->HandleServerMessage(QStringLiteral("INVITETOGROUP|Вася|"));
    form->BackGround->SetVisible(true);
    form->Button104->Click();
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_FALSE(form->BackGround->Visible());
    EXPECT_EQ(sent.Take(), QStringList());
}

// ---- Quests -----------------------------------------------------------------------------------

class Quests : public DispatchTest {};

TEST_F(Quests, AvailableQuestsReplaceTheListEmptyNamesKept) {
    struct Case {
        const char16_t* Payload;
        QStringList Names;
    };
    const Case cases[] = {
        {u"QUESTSAVAILABLE|Волки||Медведи|", {u"Волки"_qs, u""_qs, u"Медведи"_qs}},
        {u"QUESTSAVAILABLE|", {}},
        {u"QUESTSAVAILABLE||", {u""_qs}},
        {u"QUESTSAVAILABLE|Волки|хвост", {u"Волки"_qs}},  // text without its bar is no field
    };
    for (const Case& c : cases) {
        form->ListBox1->Items().Assign({QStringLiteral("старый")});
        form->HandleServerMessage(QString::fromUtf16(c.Payload));
        EXPECT_EQ(ListItems(form->ListBox1), c.Names) << QString::fromUtf16(c.Payload).toStdString();
    }
}

TEST_F(Quests, DescriptionShowsTheCurrentQuestPage) {
    form->AvailableQuests->SetVisible(true);
    form->CurrentQuest->SetVisible(false);
    form->HandleServerMessage(QStringLiteral("QUESTDESCRIPTION|Убей 10 волков|награда|"));
    EXPECT_FALSE(form->AvailableQuests->Visible());
    EXPECT_TRUE(form->CurrentQuest->Visible());
    EXPECT_EQ(form->Text21->Text(), u"Убей 10 волков");
}

TEST_F(Quests, CurrentQuestAsksForItsDescription) {
    CommandSink sent;
    form->HandleServerMessage(QStringLiteral("currentquest|Волки|"));
    EXPECT_EQ(Hero.CurrentQuest, u"Волки");
    EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("GetQuestDescription|Волки|")});
    EXPECT_TRUE(form->CurrentQuest->Visible());
    EXPECT_FALSE(form->AvailableQuests->Visible());
}

TEST_F(Quests, NoCurrentQuestShowsTheAvailableOnesAndAsksNothing) {
    CommandSink sent;
    for (const char16_t* payload : {u"CURRENTQUEST|Текущий квест|", u"CURRENTQUEST||", u"CURRENTQUEST|"}) {
        const std::string at = QString::fromUtf16(payload).toStdString();
        Hero.CurrentQuest = QStringLiteral("Волки");
        form->Text21->SetText(QStringLiteral("старое описание"));
        form->CurrentQuest->SetVisible(true);
        form->AvailableQuests->SetVisible(false);
        form->HandleServerMessage(QString::fromUtf16(payload));
        EXPECT_EQ(Hero.CurrentQuest, QString()) << at;
        EXPECT_EQ(form->Text21->Text(), QString()) << at;
        EXPECT_FALSE(form->CurrentQuest->Visible()) << at;
        EXPECT_TRUE(form->AvailableQuests->Visible()) << at;
    }
    EXPECT_EQ(sent.Take(), QStringList());
}

// ---- Prompts ----------------------------------------------------------------------------------

class Prompts : public DispatchTest {};

TEST_F(Prompts, CountPromptOpensWithTheMessagesCaptionPromptAndDefault) {
    form->HandleServerMessage(QStringLiteral("ENTERCOUNT|Покупка|Сколько купить?|3|1|10|BuyNPC|55|"));
    EXPECT_EQ(Queries, QStringList{QStringLiteral("Покупка")});
    EXPECT_EQ(Prompt, u"Сколько купить?");
    EXPECT_EQ(Default, u"3");
}

TEST_F(Prompts, CountPromptSendsTheRestWithItsBarsOncePerUnit) {
    struct Case {
        const char16_t* Payload;
        const char16_t* Entered;
        bool Ok;
        QStringList Sent;
    };
    const QString buy = QStringLiteral("BuyNPC|55|ENTERCOUNT|");
    const Case cases[] = {
        {u"ENTERCOUNT|c|p|1|1|10|BuyNPC|55|", u"2", true, {buy, buy}},
        {u"ENTERCOUNT|c|p|1|1|10|BuyNPC|55|", u"2", false, {}},
        {u"ENTERCOUNT|c|p|1|1|10|BuyNPC|55|", u"11", true, {}},
        {u"ENTERCOUNT|c|p|1|1|10|A||B|", u"1", true, {u"A||B|ENTERCOUNT|"_qs}},
        {u"ENTERCOUNT|c|p|1|1|10|", u"1", true, {u"ENTERCOUNT|"_qs}},
        {u"ENTERCOUNT|c|p|1|1|10|tail", u"1", true, {u"tailENTERCOUNT|"_qs}},
        // A minimum that is no number is -1.
        {u"ENTERCOUNT|c|p|1|нет|3|X|",
         u"3",
         true,
         {u"X|ENTERCOUNT|"_qs, u"X|ENTERCOUNT|"_qs, u"X|ENTERCOUNT|"_qs}},
        // A maximum that is no number is -1: nothing is ever enough.
        {u"ENTERCOUNT|c|p|1|1|нет|BuyNPC|55|", u"1", true, {}},
        {u"ENTERCOUNT|c|p|1|1|нет|BuyNPC|55|", u"0", true, {}},
        {u"ENTERCOUNT|c|p|1|1|нет|BuyNPC|55|", u"-1", true, {}},
        {u"ENTERCOUNT|c|p|1|-5|нет|BuyNPC|55|", u"-1", true, {}},
        {u"ENTERCOUNT|c|p|1|1||BuyNPC|55|", u"5", true, {}},
    };
    CommandSink sent;
    for (const Case& c : cases) {
        const std::string at =
            (QString::fromUtf16(c.Payload) + u' ' + QString::fromUtf16(c.Entered)).toStdString();
        Queries.clear();
        Answer(QString::fromUtf16(c.Entered), c.Ok);
        form->HandleServerMessage(QString::fromUtf16(c.Payload));
        EXPECT_EQ(Queries.size(), 1) << at;
        EXPECT_EQ(sent.Take(), c.Sent) << at;
    }
    EXPECT_TRUE(Reported.isEmpty());
}

struct ChangeCase {
    const char16_t* Payload;
    int Slot;  // filled with Item before the message
    int32_t Item;
    const char16_t* Caption;  // empty: no prompt opens
    const char16_t* Sent;     // after entering "Новое"
};

const ChangeCase kChangeCases[] = {
    {u"CHANGENICK|1|", 1, 304, u"Смена ника", u"ChangeNick|1|Новое|"},
    {u"changenick|373|", 373, 304, u"Смена ника", u"ChangeNick|373|Новое|"},
    {u"CHANGECLASS|5|", 5, 303, u"Смена класса", u"ChangeClass|5|Новое|"},
    {u"CHANGECLASS|373|", 373, 303, u"Смена класса", u"ChangeClass|373|Новое|"},
    {u"CHANGENICK|5|", 5, 303, u"", u""},
    {u"CHANGECLASS|5|", 5, 304, u"", u""},
    {u"CHANGENICK|0|", 1, 304, u"", u""},
    {u"CHANGENICK|374|", 373, 304, u"", u""},
    {u"CHANGENICK|-1|", 1, 304, u"", u""},
    {u"CHANGENICK|abc|", 1, 304, u"", u""},
    {u"CHANGENICK||", 1, 304, u"", u""},
    {u"CHANGECLASS|0|", 1, 303, u"", u""},
    {u"CHANGECLASS|374|", 373, 303, u"", u""},
    {u"CHANGECLASS|abc|", 1, 303, u"", u""},
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.Payload).toStdString();
}

class ChangePrompts : public DispatchTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePrompts, OpenOnlyForTheSlotHoldingTheItem) {
    const ChangeCase& c = GetParam();
    Hero.Slot[c.Slot].Item = c.Item;
    CommandSink sent;
    Answer(QStringLiteral("Новое"), true);
    form->HandleServerMessage(QString::fromUtf16(c.Payload));
    const QString caption = QString::fromUtf16(c.Caption);
    EXPECT_EQ(Queries, caption.isEmpty() ? QStringList() : QStringList{caption});
    const QString command = QString::fromUtf16(c.Sent);
    EXPECT_EQ(sent.Take(), command.isEmpty() ? QStringList() : QStringList{command});
    EXPECT_TRUE(Reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Slots, ChangePrompts, testing::ValuesIn(kChangeCases));

// ---- The pump's tick as the error boundary ----------------------------------------------------

QString Frame(const QString& payload) {
    const QString body = QStringLiteral("7|") + payload;
    return QString::number(body.size()) + u'|' + body;
}

class PumpBoundary : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        Net::Pump = TPumpState();
        Net::Pump.ServerKey = 5;
    }
    void TearDown() override {
        Net::Pump = TPumpState();
        DispatchTest::TearDown();
    }
    // Ticks until the buffer is empty, one frame per tick, with a bound.
    void Drain(int frames) {
        for (int i = 0; i < frames && !Net::Pump.ReceiveBuffer.isEmpty(); ++i) form->Timer1->Tick();
        EXPECT_TRUE(Net::Pump.ReceiveBuffer.isEmpty());
    }
};

TEST_F(PumpBoundary, StrictConversionFailureIsReportedAndTheNextFrameIsHandled) {
    // The registration answer runs the action first; here the action reads a number strictly.
    const TNotifyEvent original = form->GoToRegister->OnExecute;
    form->GoToRegister->OnExecute = [](TObject*) { (void)TFieldReader(QStringLiteral("X|abc|")).Int(); };
    Net::Pump.ReceiveBuffer =
        Frame(QStringLiteral("REGISTER|NickInvalid|")) + Frame(QStringLiteral("NEWS|дальше|"));
    form->Timer1->Tick();
    form->GoToRegister->OnExecute = original;

    EXPECT_EQ(Reported, QStringList{QStringLiteral("EConvertError: 'abc' is not a valid integer value")});
    EXPECT_FALSE(form->Areyousure->Visible());  // the handling ended at the failure
    EXPECT_EQ(Net::Pump.ReceiveBuffer, Frame(QStringLiteral("NEWS|дальше|")));

    form->Timer1->Tick();
    EXPECT_EQ(Lines(form->SystemChatMemo), QStringList{QStringLiteral("дальше")});
    EXPECT_EQ(Reported.size(), 1);
}

TEST_F(PumpBoundary, MalformedAccountMessagesReportNothing) {
    const char16_t* payloads[] = {
        u"LOGIN|",
        u"REGISTER",
        u"REGISTER|",
        u"NEWS|",
        u"SYSTEMMESSAGE",
        u"ERROR|",
        u"PLAYERSINGROUP|",
        u"PLAYERSINGROUP|||||||||||||||||||",
        u"INVITETOGROUP|",
        u"QUESTSAVAILABLE|x",
        u"QUESTDESCRIPTION|",
        u"CURRENTQUEST|",
        u"ENTERCOUNT|",
        u"ENTERCOUNT|a|b|c|d|e",
        u"ENTERCOUNT|a|b|c|99999999999999999999|-99999999999999999999|",
        u"CHANGENICK|",
        u"CHANGENICK|99999999999999999999|",
        u"CHANGECLASS|-9223372036854775808|",
        u"CHANGECLASS|$131|",
        u"",
        u"#",
        u"||||",
    };
    QString received;
    for (const char16_t* p : payloads) received += Frame(QString::fromUtf16(p));
    received += Frame(QStringLiteral("NEWS|последнее|"));
    Net::Pump.ReceiveBuffer = received;
    Drain(int(std::size(payloads)) + 1);
    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(Lines(form->SystemChatMemo).value(Lines(form->SystemChatMemo).size() - 1), u"последнее");
}

// ---- The pump as the program runs it: its timer running, received text waking it --------------

struct RunningPumpCase {
    const char16_t* Failing;    // a frame whose handler fails on a strict number field
    bool ArrivesDuringHandler;  // the good frame arrives while the failing handler runs, else before
};

std::ostream& operator<<(std::ostream& o, const RunningPumpCase& c) {
    return o << QString::fromUtf16(c.Failing).toStdString()
             << (c.ArrivesDuringHandler ? " (text meanwhile)" : "");
}

const RunningPumpCase kRunningPumpCases[] = {
    {u"SILVER|abc|", false},
    {u"GIVEEXPGOLD|12|x|0|0|", false},
    {u"REGISTER|NickInvalid|", false},
    {u"REGISTER|NickInvalid|", true},
};

class RunningPump : public PumpBoundary, public testing::WithParamInterface<RunningPumpCase> {
protected:
    void TearDown() override {
        form->Timer1->SetEnabled(false);
        form->GoToRegister->OnExecute = Original;
        PumpBoundary::TearDown();
    }
    TNotifyEvent Original;
};

// A failing handler ends its own message only: the frames behind it, already received or arriving
// while it ran, are handled without any further text from the server.
TEST_P(RunningPump, AFailedMessageLeavesThePumpGoingOn) {
    const RunningPumpCase& c = GetParam();
    const QString next = Frame(QStringLiteral("NEWS|дальше|"));
    Original = form->GoToRegister->OnExecute;
    form->GoToRegister->OnExecute = [this, &c, next](TObject*) {
        if (c.ArrivesDuringHandler) form->OnData(nullptr, next);
        (void)TFieldReader(QStringLiteral("X|abc|")).Int();
    };
    form->Timer1->SetEnabled(true);
    form->OnData(nullptr, Frame(QString::fromUtf16(c.Failing)) + (c.ArrivesDuringHandler ? QString() : next));

    EXPECT_TRUE(WaitFor([this] { return Lines(form->SystemChatMemo).contains(QStringLiteral("дальше")); }))
        << "the frame behind the failing one waits for more text";
    EXPECT_EQ(Reported.size(), 1) << Reported.join(u'\n').toStdString();
    EXPECT_TRUE(Net::Pump.ReceiveBuffer.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pump, RunningPump, testing::ValuesIn(kRunningPumpCases));

// ---- Announcements -----------------------------------------------------------------------------

// "#G" and "#P" lines ring the announcement, whatever the case of its file name; the other channels
// are silent, and before the game start made the sound manager every line is silent.
TEST_F(DispatchTest, SystemAndPersonalLinesPlayTheAnnouncement) {
    QStringList played;
    Sound::SetOutput([&](const QString& path) { played << path; });
    for (const char16_t* line : {u"#Gсобытие", u"#P[ПОЛУЧЕНО][Маша]: привет"})
        form->HandleServerMessage(QString::fromUtf16(line));
    EXPECT_EQ(played, QStringList()) << "no sound manager yet";

    SoundPlayer = std::make_unique<TAudioManager>();
    SoundPlayer->AddSound(QStringLiteral("/content/announce.wav"));
    for (const char16_t* line : {u"#Mобщий", u"#Tторг", u"#Wгруппа", u"#Gсобытие", u"#P[Маша]: привет"})
        form->HandleServerMessage(QString::fromUtf16(line));
    EXPECT_EQ(played, QStringList({QStringLiteral("/content/announce.wav"),
                                   QStringLiteral("/content/announce.wav")}));

    SoundPlayer->Mute();
    form->HandleServerMessage(QStringLiteral("#Gтихо"));
    EXPECT_EQ(played.size(), 2);
    EXPECT_EQ(Lines(form->SystemChatMemo).last(), u"тихо");

    SoundPlayer.reset();
    Sound::SetOutput(nullptr);
}

}  // namespace
