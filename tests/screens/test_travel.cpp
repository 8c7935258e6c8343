// Travel: every action shows its screens, loads its pictures from the data folder and tells the
// game server where the player went, byte for byte on the wire; a picture that cannot be loaded
// stays empty and reaches the error report while the trip goes on.
#include "form/form1.h"
#include "net/connection.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/local_game_server.h"
#include "ui/actions.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/timer.h"

#include <QFile>
#include <QImage>

#include <map>
#include <utility>
#include <vector>

namespace {

class Travel : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        form->MediaPlayer1->Clear();
        GameTest::TearDown();
    }

    // "Image1=LesGremlinov.jpg Image298=ChabonLoc.png" -> the pictures and their files.
    static std::vector<std::pair<TImage*, QString>> Pictures(const char* list) {
        std::vector<std::pair<TImage*, QString>> out;
        for (const QString& item : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
            out.emplace_back(Named<TImage>(item.section(u'=', 0, 0)), item.section(u'=', 1));
        return out;
    }
    // A plain picture of that width in the data folder, in the format its name says.
    static bool WritePicture(const QString& file, int width) {
        QImage image(width, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image.save(Documents::PathOf(file));
    }
    // The screens shown in the main view, its overlays left out.
    static QStringList VisibleScreens() {
        const QStringList overlays = {QStringLiteral("MonsterPanel"),
                                      QStringLiteral("Q"),
                                      QStringLiteral("F8"),
                                      QStringLiteral("BuffPanel"),
                                      QStringLiteral("LeftMenuButton"),
                                      QStringLiteral("RightMenuButton")};
        QStringList out;
        for (TFmxObject* child : form->ActionView->ChildList()) {
            auto* layout = dynamic_cast<TLayout*>(child);
            if (layout && layout->Visible() && !overlays.contains(layout->Name())) out << layout->Name();
        }
        return out;
    }
};

struct TravelRow {
    const char* action;
    const char* screens;  // from the area down
    const char* command;  // empty: nothing is sent
    const char* pictures;
};
// The village first: it shows the main screen.
const TravelRow kTravel[] = {
    {"GoToVillage", "Village VillageMenu", "Location|0|", ""},
    {"GoToHran", "Village Hran", "Location|0|", ""},
    {"GoToTradeShop", "Village TradeShop TradeShopMenu", "Location|0|2|",
     "Image411=2.jpg Image416=18.jpg Image414=19.jpg Image413=9.jpg Image412=17.jpg Image410=6.jpg "
     "Image415=7.jpg Image417=8.jpg Image418=4.jpg Image419=5.jpg Image420=10.jpg "
     "Image421=11.jpg Image422=13.jpg Image423=14.jpg Image424=12.jpg Image73=15.jpg Image79=16.jpg "
     "Image78=241.jpg Image77=175.jpg Image76=176.jpg Image75=177.jpg Image74=180.jpg"},
    // The bag over the shop; the next trip hides it with the areas.
    {"GoToInventory", "Inventory", "", ""},
    {"GoToLTE", "LT LTE", "Location|1|0|", "Image382=LTE.jpg"},
    {"GoToLT1", "LT LT1", "Location|1|0|1|", "Image383=LT1.jpg"},
    {"GoToLT2", "LT LT2", "Location|1|0|2|", "Image384=LT2.jpg"},
    {"GoToOAE", "OA OAE", "Location|1|1|", "Image385=OAE.jpg"},
    {"GoToOA1", "OA OA1", "Location|1|1|1|", "Image386=OA1.jpg"},
    {"GoToOA2", "OA OA2", "Location|1|1|2|", "Image387=OA2.jpg"},
    {"GoToRDBE", "RDB RDBE", "Location|1|2|", "Image388=RDBE.jpg"},
    {"GoToRDB1", "RDB RDB1", "Location|1|2|1|", "Image389=RDB1.jpg"},
    {"GoToRDB2", "RDB RDB2", "Location|1|2|2|", "Image390=RDB2.jpg"},
    {"GoToLNE", "LN LNE", "Location|1|3|", "Image391=LNE.jpg"},
    {"GoToLN1", "LN LN1", "Location|1|3|1|", "Image392=LN1.jpg"},
    {"GoToLN2", "LN LN2", "Location|1|3|2|", "Image393=LN2.jpg"},
    {"GoToSPE", "SP SPE", "Location|1|4|", "Image394=SPE.jpg"},
    {"GoToSP1", "SP SP1", "Location|1|4|1|", "Image395=SP1.jpg"},
    {"GoToSP2", "SP SP2", "Location|1|4|2|", "Image396=SP2.jpg"},
    {"GoToBKE", "BK BKE", "Location|1|5|", "Image397=BKE.jpg"},
    {"GoToBK1", "BK BK1", "Location|1|5|1|", "Image398=BK1.jpg"},
    {"GoToBK2", "BK BK2", "Location|1|5|2|", "Image399=BK2.jpg"},
    {"GoToVAE", "VA VAE", "Location|1|6|", "Image400=VAE.jpg"},
    {"GoToVA1", "VA VA1", "Location|1|6|1|", "Image401=VA1.jpg"},
    {"GoToVA2", "VA VA2", "Location|1|6|2|", "Image402=VA2.jpg"},
    {"GoToLesGremlinov", "Furie LesGremlinov", "Location|2|",
     "Image1=LesGremlinov.jpg Image298=ChabonLoc.png"},
    {"GoToPoleGoblinov", "Furie PoleGoblinov", "Location|2|1|",
     "Image87=PoleGoblinov.jpg Image299=KaballoLoc.png"},
    {"GoToOplotGnollov", "Furie OplotGnollov", "Location|2|2|", "Image88=OplotGnollov.jpg Image85=Shram.png"},
    {"GoToBeregTritonov", "Furie BeregTritonov", "Location|2|3|",
     "Image89=BeregTritonov.jpg Image302=TritonLoc.png"},
    {"GoToLagerOrkov", "Furie LagerOrkov", "Location|2|4|",
     "Image90=LagerOrkov.jpg Image300=RuumLoc.png Image349=Vyvern.png"},
    {"GoToTP2", "Furie TP2", "Location|2|5|", "Image94=TP2.jpg"},
    {"GoToTP3", "Furie TP3", "Location|2|5|1|", "Image91=TP3.jpg Image301=GorguliaLoc.png"},
    {"GoToTP4", "Furie TP4", "Location|2|5|2|", "Image92=TP4.jpg Image303=GvardeecAdaLoc.png"},
    {"GoToBO2", "Furie BO2", "Location|2|6|", "Image93=BO2.jpg"},
    {"GoToBO3", "Furie BO3", "Location|2|6|1|", "Image95=BO3.jpg Image86=Demon.png"},
    {"GoToBO4", "Furie BO4", "Location|2|6|2|", "Image96=BO4.jpg Image304=HvataforsLoc.png"},
    {"GoToPodzemVallefora", "Furie PodzemVallefora", "Location|2|7|", "Image97=PodzemVallefora.jpg"},
    {"GoToRuiniPolnolunia", "Furie RuiniPolnolunia", "Location|2|8|",
     "Image98=RuiniPolnolunia.jpg Image350=CaptainRarki.png"},
    {"GoToHR", "CHZ HR", "Location|3|", "Image141=HR.jpg"},
    {"GoToPN1", "CHZ PN1", "Location|3|1|", "Image142=PN1.jpg"},
    {"GoToPN2", "CHZ PN2", "Location|3|1|1|", "Image143=PN2.jpg"},
    {"GoToPN3", "CHZ PN3", "Location|3|1|2|", "Image144=PN3.jpg"},
    {"GoToGG", "CHZ GG", "Location|3|2|", "Image145=GG.jpg Image351=KorolevaGarpii.png"},
    {"GoToBCHD1", "CHZ BCHD1", "Location|3|3|", "Image146=bchd1.jpg Image352=Edinorog.png Image354=Kuru.png"},
    {"GoToBCHD2", "CHZ BCHD2", "Location|3|3|1|", "Image147=bchd2.jpg Image305=ChernaiaVivernaLoc.png"},
    {"GoToGK0", "CHZ GK0", "Location|3|4|", "Image148=GK0.jpg Image381=KrepkiSkeletLoc.png"},
    {"GoToGK1", "CHZ GK1", "Location|3|4|1|", "Image149=GK1.jpg"},
    {"GoToGK2", "CHZ GK2", "Location|3|4|2|", "Image150=GK2.jpg Image355=Astarot.png"},
    {"GoToGK3", "CHZ GK3", "Location|3|4|3|", "Image151=GK3.jpg Image306=BelzhevitLoc.png"},
    {"GoToHM1", "CHZ HM1", "Location|3|5|", "Image152=HM1.jpg Image353=Naezdnica.png"},
    {"GoToHM2", "CHZ HM2", "Location|3|5|1|", "Image153=HM2.jpg Image356=StrazshMeteosa.png"},
    {"GoToBM1", "CHZ BM1", "Location|3|5|2|", "Image154=BM1.jpg Image357=VlastitelZemli.png"},
    {"GoToBM2", "CHZ BM2", "Location|3|5|2|1|", "Image155=BM2.jpg Image358=VlastitelIada.png"},
    {"GoToBM4", "CHZ BM4", "Location|3|5|2|2|", "Image156=BM4.jpg Image359=OgneniiTiran.png"},
    {"GoToMG1", "CHZ MG1", "Location|3|6|", "Image157=MG1.jpg"},
    {"GoToMG2", "CHZ MG2", "Location|3|6|1|", "Image158=MG2.jpg"},
    {"GoToMZ1", "CHZ MZ1", "Location|3|7|", "Image295=MZ1.jpg"},
    {"GoToMZ2", "CHZ MZ2", "Location|3|7|1|", "Image296=MZ2.jpg"},
    {"GoToMZ3", "CHZ MZ3", "Location|3|7|2|",
     "Image297=MZ3.jpg Image360=PaladinVenio.png Image361=Chernoknizhnik.png Image362=VolshebnikFeo.png"},
    {"GoToLJ0", "Bairon LJ0", "Location|4|", "Image128=LJ0.jpg Image371=StalnoiZhuk.png"},
    {"GoToLJ1", "Bairon LJ1", "Location|4|0|1|", "Image131=LJ1.jpg"},
    {"GoToLJ2", "Bairon LJ2", "Location|4|0|2|", "Image129=LJ2.jpg Image363=Lilit.png"},
    {"GoToLJ3", "Bairon LJ3", "Location|4|0|3|", "Image130=LJ3.jpg Image364=KorolevaGorishei.png"},
    {"GoToPPE0", "Bairon PPE0", "Location|4|1|",
     "Image132=PPE0.jpg Image365=GigVasilisk.png Image366=Ogrmag.png"},
    {"GoToPPE2", "Bairon PPE2", "Location|4|1|1|", "Image133=PPE2.jpg"},
    {"GoToPPE3", "Bairon PPE3", "Location|4|1|2|", "Image134=PPE3.jpg Image367=Spektr.png"},
    {"GoToHolmElfov", "Bairon HolmElfov", "Location|4|2|", "Image135=HolmElfov.jpg Image368=KorolevaMav.png"},
    {"GoToKM", "Bairon KM", "Location|4|3|", "Image136=KM.jpg Image369=OgrVoin.png Image370=Ogr.png"},
    {"GoToPDP1", "Bairon PDP1", "Location|4|4|", "Image137=PDP1.jpg"},
    {"GoToPDP2", "Bairon PDP2", "Location|4|4|1|", "Image138=PDP2.jpg"},
    {"GoToPE1", "Bairon PE1", "Location|4|5|", "Image139=PE1.jpg"},
    {"GoToPE2", "Bairon PE2", "Location|4|5|1|", "Image140=PE2.jpg"},
    {"GoToAlleiaDjaratan", "Roden AlleiaDjaratan", "Location|5|", "Image117=AlleiaDjaratan.jpg"},
    {"GoToZabroshDerevnia", "Roden ZabroshDerevnia", "Location|5|1|", "Image127=ZabroshDerevnia.jpg"},
    {"GoToBezimPesher", "Roden BezimPesher", "Location|5|2|",
     "Image118=BezimPesher.jpg Image372=SnezhnaiaKoroleva.png"},
    {"GoToLD1", "Roden LD1", "Location|5|3|", "Image122=LD1.jpg"},
    {"GoToLD2", "Roden LD2", "Location|5|3|1|", "Image123=LD2.jpg"},
    {"GoToLD3", "Roden LD3", "Location|5|3|2|", "Image124=LD3.jpg Image373=UrukHai.png"},
    {"GoToSvatZemIlum", "Roden SvatZemIlum", "Location|5|4|", "Image125=SvatZemIlum.jpg"},
    {"GoToZabitRavnin", "Roden ZabitRavnin", "Location|5|5|",
     "Image126=ZabitRavnin.jpg Image374=Eskulanus.png"},
    {"GoToHA1", "Roden HA1", "Location|5|6|", "Image119=HA1.jpg"},
    {"GoToHA2", "Roden HA2", "Location|5|6|1|", "Image120=HA2.jpg"},
    {"GoToHA3", "Roden HA3", "Location|5|6|2|", "Image121=HA31.jpg Image375=Diavol.png"},
    {"GoToHA4", "Roden HA4", "Location|5|6|3|",
     "Image376=VishiiKrug.jpg Image377=Valakas.png Image378=Asmodei.png Image379=Spezion.png "
     "Image380=Deiman.png"},
    {"GoToHA5", "Roden HA5", "Location|5|6|4|",
     "Image555=chist.jpg Image556=chistm1.png Image557=chistm2.png Image558=chistm3.png "
     "Image559=chistm4.png"},
};
static_assert(std::size(kTravel) == 85);

TEST_F(Travel, EveryActionShowsItsScreenLoadsItsPicturesAndTellsTheServer) {
    // Each file its own width: a picture loaded from another row's file shows.
    std::map<QString, int> widths;
    for (const TravelRow& r : kTravel)
        for (const auto& [image, file] : Pictures(r.pictures))
            if (!widths.count(file)) {
                const int width = 8 + int(widths.size());
                widths[file] = width;
                ASSERT_TRUE(WritePicture(file, width)) << file.toStdString();
            }
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    qsizetype seen = server.Received().size(), travelled = 0;

    for (const TravelRow& r : kTravel) {
        SCOPED_TRACE(r.action);
        const auto pictures = Pictures(r.pictures);
        for (const auto& [image, file] : pictures) {
            ASSERT_NE(image, nullptr) << file.toStdString();
            image->Bitmap().Clear();
        }
        auto* action = Named<TAction>(QString::fromLatin1(r.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->Execute()) << "no handler";

        const QStringList screens = QString::fromLatin1(r.screens).split(u' ');
        for (const QString& name : screens) {
            ASSERT_NE(Named(name), nullptr) << name.toStdString();
            EXPECT_TRUE(Named(name)->Visible()) << name.toStdString();
        }
        EXPECT_TRUE(form->MainMenu->Visible());
        QStringList frames;
        if (*r.command) {
            // One area at a time; the bag, the quests and the settings went with the others.
            EXPECT_EQ(VisibleScreens(), QStringList{screens.first()});
            frames << SentFrame(QString::fromLatin1(r.command));
            ++travelled;
        }
        for (const auto& [image, file] : pictures)
            EXPECT_EQ(image->Bitmap().Width(), widths[file]) << image->Name().toStdString();
        ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= seen + frames.size(); }));
        const QStringList arrived = server.Received().mid(seen);
        EXPECT_EQ(arrived, frames);
        seen += arrived.size();
    }
    // The server answered each trip with the players at the location.
    auto answers = [&] {
        qsizetype n = 0;
        for (const QString& line : server.Log().split(u'\n'))
            n += line.startsWith(QStringLiteral("sent ")) &&
                 line.contains(QStringLiteral("PLAYERONLOCATION|"));
        return n;
    };
    EXPECT_TRUE(WaitFor([&] { return answers() == travelled; })) << answers() << " answers";
}

// A picture that cannot be loaded stays empty and reaches the report once; the trip goes on: the
// screens switch, the other pictures load, the server learns the new place and a drawer's button
// closes its drawer.
TEST_F(Travel, APictureThatCannotBeLoadedStaysEmptyAndTheTripGoesOn) {
    struct Row {
        const char* button;
        const char* bad;
        bool damaged;         // there but no picture; else missing
        const char* screens;  // shown afterwards, the area first
        const char* command;  // sent
        const char* loaded;   // the other pictures of the trip
        const char* blank;    // the bad file's picture
        bool drawerCloses;    // a drawer's button; the village menu leaves the drawer
    } rows[] = {
        {"Button9", "LesGremlinov.jpg", false, "Furie LesGremlinov", "Location|2|", "Image298", "Image1",
         true},
        {"Button19", "Vyvern.png", true, "Furie LagerOrkov", "Location|2|4|", "Image90 Image300", "Image349",
         true},
        // The trader's goods come before his screens.
        {"Button89", "9.jpg", false, "Village TradeShop TradeShopMenu", "Location|0|2|",
         "Image411 Image416 Image414 Image412 Image73 Image74", "Image413", false},
    };
    const QStringList files =
        QStringLiteral(
            "LesGremlinov.jpg ChabonLoc.png LagerOrkov.jpg RuumLoc.png Vyvern.png 2.jpg "
            "18.jpg 19.jpg 9.jpg 17.jpg 6.jpg 7.jpg 8.jpg 4.jpg 5.jpg 10.jpg 11.jpg 13.jpg "
            "14.jpg 12.jpg 15.jpg 16.jpg 241.jpg 175.jpg 176.jpg 177.jpg 180.jpg")
            .split(u' ');
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        for (const QString& file : files) ASSERT_TRUE(WritePicture(file, 4));
        const QString bad = QString::fromLatin1(r.bad);
        ASSERT_TRUE(r.damaged ? WriteDamagedPicture(bad) : QFile::remove(Documents::PathOf(bad)));
        for (const char* list : {r.loaded, r.blank})
            for (const QString& name : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
                Named<TImage>(name)->Bitmap().SetSize(2, 2);
        form->GoToVillage->Execute();
        form->LeftMenu->SetEnabled(true);
        form->LeftMenu->ShowMaster();
        Reported.clear();
        CommandSink sent;

        Named(QString::fromLatin1(r.button))->Click();

        ASSERT_EQ(Reported.size(), 1) << Reported.join(u'\n').toStdString();
        EXPECT_TRUE(Reported[0].contains(QString::fromLatin1(r.bad))) << Reported[0].toStdString();
        EXPECT_EQ(sent.Take(), QStringList{QString::fromLatin1(r.command)});
        const QStringList screens = QString::fromLatin1(r.screens).split(u' ');
        EXPECT_EQ(VisibleScreens(), QStringList{screens[0]});
        for (const QString& name : screens) EXPECT_TRUE(Named(name)->Visible()) << name.toStdString();
        for (const QString& name : QString::fromLatin1(r.loaded).split(u' ', Qt::SkipEmptyParts))
            EXPECT_EQ(Named<TImage>(name)->Bitmap().Width(), 4) << name.toStdString();
        EXPECT_TRUE(Named<TImage>(QString::fromLatin1(r.blank))->Bitmap().IsEmpty());
        EXPECT_EQ(form->LeftMenu->IsShowed(), !r.drawerCloses);
        form->LeftMenu->HideMaster();
    }
}

// The settings screen lies above the bag: asked for from there, the bag would open unseen.
TEST_F(Travel, TheBagOpensOverTheSettingsScreen) {
    form->GoToVillage->Execute();
    form->GoToSettings->Execute();
    CommandSink sent;
    form->GoToInventory->Execute();
    EXPECT_TRUE(form->Inventory->Visible());
    EXPECT_FALSE(form->Settings->Visible());
    EXPECT_EQ(VisibleScreens(), QStringList({QStringLiteral("Village"), QStringLiteral("Inventory")}));
    EXPECT_EQ(sent.Take(), QStringList()) << "the player stays where he is";
}

}  // namespace
