#pragma once
// One main form for a test suite, the game state put back before each test, errors that reach
// the default report collected, and the URL opener recorded instead of a browser.
#include "form/form1.h"
#include "game/state.h"
#include "platform/urlopener.h"
#include "ui/application.h"
#include "ui/memo.h"
#include "ui/shapes.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QStringList>

class GameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        form = new TForm1(Application);
        for (TComponent* c : form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(Form1, form);
        ResetGameState();
        Reported.clear();
        Opened.clear();
        Application->OnException = [this](const QString& text) { Reported << text; };
        UrlOpener::SetHook([this](const QString& address) {
            Opened << address;
            return true;
        });
        for (TMemo* m : {form->GlobalChatMemo, form->TradeChatMemo, form->GroupChatMemo, form->PersonalChatMemo,
                         form->SystemChatMemo})
            m->Lines().Clear();
        form->Areyousure->SetVisible(false);
        form->BackGround->SetVisible(false);
    }
    void TearDown() override {
        UrlOpener::SetHook(nullptr);
        Application->OnException = nullptr;
    }

    static inline TForm1* form = nullptr;
    QStringList Reported;  // texts that reached the default error report
    QStringList Opened;    // addresses handed to the URL opener
};
