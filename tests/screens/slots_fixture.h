#pragma once
// The slot screens on a logged-in client: a game start gives a fixed character its slots, with
// pictures and controls, and every command the client sends reaches the local game server. SentBy
// runs an action and returns the frames it sent, ended by a marker command of the test's own.
#include "form/form1.h"
#include "game/slots.h"
#include "net/commands.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/kept_slot_controls.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "ui/animation.h"
#include "ui/dialogs.h"
#include "ui/gestures.h"
#include "ui/image.h"
#include "ui/memo.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

// The inventory over the village, or the village's storage.
enum class TScreenShown { Bag, Storage };

class SlotScreenTest : public GameTest {
protected:
    // The character's slots: a single item, an enchant material, an enchanted sword, two stacks, worn
    // items, quick slots and storage; every other slot empty.
    struct SlotItem {
        int slot;
        const char* name;
        int item, count, enchant;
        const char* hint;
    };
    static constexpr SlotItem kItems[] = {
        {5, "Зелье", 7, 1, 0, "Лечит раны."},
        {6, "Камень заточки", 21, 1, 0, "Заточка оружия."},
        {7, "Меч", 40, 1, 3, "Острый меч."},
        {8, "Стрелы", 41, 20, 0, "Пучок стрел."},
        {9, "Болты", 42, 7, 0, "Болты для арбалета."},
        {43, "Шлем", 100, 1, 0, "Шлем."},
        {129, "Кольцо", 101, 1, 2, "Кольцо."},
        {121, "Зелье маны", 9, 3, 0, "Мана."},
        {122, "Руна", 553, 1, 0, "Руна заточки."},
        {128, "Свиток", 10, 1, 0, "Свиток."},
        {60, "Лук", 11, 1, 0, "Лук."},
        {200, "Щит", 12, 1, 0, "Щит."},
    };

    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPictures({7, 21, 40, 41, 42, 100, 101, 9, 553, 10, 11, 12}));
        Kept.Forget();
    }
    static void TearDownTestSuite() {
        Kept.Forget();
        GameTest::TearDownTestSuite();
    }
    void SetUp() override {
        GameTest::SetUp();
        form->Switch4->SetIsChecked(false);
        form->LoadScreen->SetVisible(false);
        form->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The server's key line first: arriving inside the game start, it would stay in the buffer.
        ASSERT_TRUE(LogInTo(Server, "login_open.txt"));
        ASSERT_TRUE(WaitFor([] { return Net::Pump.ServerKey > 0; }));
        StartGame();
        // The game start opens the left side menu over the screens.
        form->CloseSideMenus();
        // The status refresh would show the dimmer over the dialogs; these tests press through.
        form->Timer2->SetEnabled(false);
        Sync();
    }
    void TearDown() override {
        TDialogService::SetOpenHook(nullptr);
        EXPECT_TRUE(EndConnection());
        form->FloatAnimation3->StopAtCurrent();
        for (TControl* c :
             {static_cast<TControl*>(form->SlotDialog), static_cast<TControl*>(form->Areyousure),
              static_cast<TControl*>(form->Inventory), static_cast<TControl*>(form->Hran)})
            c->Hide();
        form->SetVisible(false);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // A whole game start with the character's slots; the suite's first slot controls serve all.
    void StartGame() {
        Kept.HandBack();
        StatsMessage stats;
        for (const SlotItem& s : kItems) stats.SetSlot(s.slot, s.name, s.item, s.count, s.enchant, s.hint);
        Receive(stats.Payload());
        ASSERT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        Kept.KeepFirst();
    }

    static void Show(TScreenShown screen) {
        form->ShowScreen(form->ActionView, form->Village);
        const bool storage = screen == TScreenShown::Storage;
        form->ShowScreen(form->Village, storage ? form->Hran : form->VillageMenu);
        form->Inventory->SetVisible(!storage);
        if (!storage) form->Inventory->BringToFront();
        // The main view sized to the window, as the status refresh does.
        form->Timer2Timer(form->Timer2);
        QCoreApplication::sendPostedEvents();
    }

    // Commands sent by act, in order, as the server received them.
    QStringList SentBy(const std::function<void()>& act) {
        act();
        return Sync();
    }
    // Commands sent since the last call.
    QStringList Sync() {
        const QString mark = SentFrame(Commands::Join(u"Mark", {QString::number(++Marks)}));
        Net::SendCommand(Commands::Join(u"Mark", {QString::number(Marks)}));
        EXPECT_TRUE(WaitFor([&] { return Server.Received().contains(mark); }));
        const QStringList all = Server.Received();
        const qsizetype at = all.indexOf(mark);
        const QStringList sent = all.mid(Seen, at - Seen);
        Seen = at + 1;
        return sent;
    }
    static QStringList Frames(const QStringList& commands) {
        QStringList out;
        for (const QString& c : commands) out << SentFrame(c);
        return out;
    }

    static TImage* Picture(int slot) { return Hero.Slot[slot].Image; }
    // A long tap on the slot's control; the dialog opens once the input event has ended.
    static void LongTap(TControl* control) {
        bool handled = false;
        control->OnGesture(control, {gesture::LongTap, {1, 1}}, handled);
    }

    LocalGameServer Server;
    InstalledCredentialStore Store;
    qsizetype Seen = 0;
    int Marks = 0;
    static inline KeptSlotControls Kept;
};

// Answers the input queries that open, in order: each with its text and OK, or Cancel. A query
// beyond the answers is cancelled. What each query showed is kept.
class QueryAnswers {
public:
    struct Answer {
        QString text;
        bool ok = true;
    };
    struct Shown {
        QString caption;
        QStringList labels;
        QString value;  // the field's text when it opened
    };
    explicit QueryAnswers(QList<Answer> answers) : FAnswers(std::move(answers)) {
        TDialogService::SetOpenHook([this](QDialog& d) { Reply(d); });
    }
    ~QueryAnswers() { TDialogService::SetOpenHook(nullptr); }
    QueryAnswers(const QueryAnswers&) = delete;
    QueryAnswers& operator=(const QueryAnswers&) = delete;

    QList<Shown> shown;

private:
    void Reply(QDialog& d) {
        Shown seen{d.windowTitle(), {}, {}};
        // The prompts' labels, each naming its field; the caption has its own.
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy()) seen.labels << l->text();
        auto* field = d.findChild<QLineEdit*>(QStringLiteral("field0"));
        if (field) seen.value = field->text();
        shown << seen;
        const Answer a = FAnswers.isEmpty() ? Answer{QString(), false} : FAnswers.takeFirst();
        auto* button = d.findChild<QPushButton*>(QString::fromLatin1(a.ok ? "ok" : "cancel"));
        if (!field || !button) return d.reject();
        field->setText(a.text);
        button->click();
    }
    QList<Answer> FAnswers;
};
