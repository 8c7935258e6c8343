// Travel: the village screens and the locations. Each destination is one row; one routine runs a
// row and one loop binds every row's action. The server learns the new position from the
// "Location|" command; pictures are read from the data folder on every visit.
#include "screens/screens.h"

#include "form/form1.h"
#include "game/bosses.h"
#include "game/slots.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/documents.h"
#include "ui/actions.h"
#include "ui/image.h"

#include <iterator>

namespace {

using F = TForm1Components;

// A missing or undecodable file stays empty and is reported; the trip goes on.
void LoadPicture(TImage* image, const char* file) {
    LoadDocumentPicture(image, QString::fromLatin1(file));
}

void ShowMainMenu(TForm1& f) {
    f.Login->SetVisible(false);
    f.RegisterMenu->SetVisible(false);
    f.MainMenu->SetVisible(true);
}

struct TDestination {
    TAction* F::*Action;
    Commands::TLocation Where;
    TLayout* F::*Area;    // a child of ActionView
    TLayout* F::*Screen;  // a child of the area
    TImage* F::*Background = nullptr;
    const char* BackgroundFile = nullptr;
    TLayout* F::*Inner = nullptr;  // a child of the screen, for the trader
    const char* Music = nullptr;
    void (*Before)(TForm1&) = nullptr;  // runs first
};

// The boss pictures of a location are the rows of BossList that name its action.
constexpr TDestination kDestinations[] = {
    {.Action = &F::GoToVillage,
     .Where = {0},
     .Area = &F::Village,
     .Screen = &F::VillageMenu,
     .Music = "inven.mp3",
     .Before = ShowMainMenu},
    // The storage reports the village itself.
    {.Action = &F::GoToHran, .Where = {0}, .Area = &F::Village, .Screen = &F::Hran},
    {.Action = &F::GoToTradeShop,
     .Where = {0, 2},
     .Area = &F::Village,
     .Screen = &F::TradeShop,
     .Inner = &F::TradeShopMenu,
     .Before = LoadGoodsPictures},
    {&F::GoToLTE, {1, 0}, &F::LT, &F::LTE, &F::Image382, "LTE.jpg"},
    {&F::GoToLT1, {1, 0, 1}, &F::LT, &F::LT1, &F::Image383, "LT1.jpg"},
    {&F::GoToLT2, {1, 0, 2}, &F::LT, &F::LT2, &F::Image384, "LT2.jpg"},
    {&F::GoToOAE, {1, 1}, &F::OA, &F::OAE, &F::Image385, "OAE.jpg"},
    {&F::GoToOA1, {1, 1, 1}, &F::OA, &F::OA1, &F::Image386, "OA1.jpg"},
    {&F::GoToOA2, {1, 1, 2}, &F::OA, &F::OA2, &F::Image387, "OA2.jpg"},
    {&F::GoToRDBE, {1, 2}, &F::RDB, &F::RDBE, &F::Image388, "RDBE.jpg"},
    {&F::GoToRDB1, {1, 2, 1}, &F::RDB, &F::RDB1, &F::Image389, "RDB1.jpg"},
    {&F::GoToRDB2, {1, 2, 2}, &F::RDB, &F::RDB2, &F::Image390, "RDB2.jpg"},
    {&F::GoToLNE, {1, 3}, &F::LN, &F::LNE, &F::Image391, "LNE.jpg"},
    {&F::GoToLN1, {1, 3, 1}, &F::LN, &F::LN1, &F::Image392, "LN1.jpg"},
    {&F::GoToLN2, {1, 3, 2}, &F::LN, &F::LN2, &F::Image393, "LN2.jpg"},
    {&F::GoToSPE, {1, 4}, &F::SP, &F::SPE, &F::Image394, "SPE.jpg"},
    {&F::GoToSP1, {1, 4, 1}, &F::SP, &F::SP1, &F::Image395, "SP1.jpg"},
    {&F::GoToSP2, {1, 4, 2}, &F::SP, &F::SP2, &F::Image396, "SP2.jpg"},
    {&F::GoToBKE, {1, 5}, &F::BK, &F::BKE, &F::Image397, "BKE.jpg"},
    {&F::GoToBK1, {1, 5, 1}, &F::BK, &F::BK1, &F::Image398, "BK1.jpg"},
    {&F::GoToBK2, {1, 5, 2}, &F::BK, &F::BK2, &F::Image399, "BK2.jpg"},
    {&F::GoToVAE, {1, 6}, &F::VA, &F::VAE, &F::Image400, "VAE.jpg"},
    {&F::GoToVA1, {1, 6, 1}, &F::VA, &F::VA1, &F::Image401, "VA1.jpg"},
    {&F::GoToVA2, {1, 6, 2}, &F::VA, &F::VA2, &F::Image402, "VA2.jpg"},
    {&F::GoToLesGremlinov, {2}, &F::Furie, &F::LesGremlinov, &F::Image1, "LesGremlinov.jpg"},
    {&F::GoToPoleGoblinov, {2, 1}, &F::Furie, &F::PoleGoblinov, &F::Image87, "PoleGoblinov.jpg"},
    {&F::GoToOplotGnollov, {2, 2}, &F::Furie, &F::OplotGnollov, &F::Image88, "OplotGnollov.jpg"},
    {&F::GoToBeregTritonov, {2, 3}, &F::Furie, &F::BeregTritonov, &F::Image89, "BeregTritonov.jpg"},
    {&F::GoToLagerOrkov, {2, 4}, &F::Furie, &F::LagerOrkov, &F::Image90, "LagerOrkov.jpg"},
    {&F::GoToTP2, {2, 5}, &F::Furie, &F::TP2, &F::Image94, "TP2.jpg"},
    {&F::GoToTP3, {2, 5, 1}, &F::Furie, &F::TP3, &F::Image91, "TP3.jpg"},
    {&F::GoToTP4, {2, 5, 2}, &F::Furie, &F::TP4, &F::Image92, "TP4.jpg"},
    {&F::GoToBO2, {2, 6}, &F::Furie, &F::BO2, &F::Image93, "BO2.jpg"},
    {&F::GoToBO3, {2, 6, 1}, &F::Furie, &F::BO3, &F::Image95, "BO3.jpg"},
    {&F::GoToBO4, {2, 6, 2}, &F::Furie, &F::BO4, &F::Image96, "BO4.jpg"},
    {&F::GoToPodzemVallefora, {2, 7}, &F::Furie, &F::PodzemVallefora, &F::Image97, "PodzemVallefora.jpg"},
    {&F::GoToRuiniPolnolunia, {2, 8}, &F::Furie, &F::RuiniPolnolunia, &F::Image98, "RuiniPolnolunia.jpg"},
    {&F::GoToHR, {3}, &F::CHZ, &F::HR, &F::Image141, "HR.jpg"},
    {&F::GoToPN1, {3, 1}, &F::CHZ, &F::PN1, &F::Image142, "PN1.jpg"},
    {&F::GoToPN2, {3, 1, 1}, &F::CHZ, &F::PN2, &F::Image143, "PN2.jpg"},
    {&F::GoToPN3, {3, 1, 2}, &F::CHZ, &F::PN3, &F::Image144, "PN3.jpg"},
    {&F::GoToGG, {3, 2}, &F::CHZ, &F::GG, &F::Image145, "GG.jpg"},
    {&F::GoToBCHD1, {3, 3}, &F::CHZ, &F::BCHD1, &F::Image146, "bchd1.jpg"},
    {&F::GoToBCHD2, {3, 3, 1}, &F::CHZ, &F::BCHD2, &F::Image147, "bchd2.jpg"},
    {&F::GoToGK0, {3, 4}, &F::CHZ, &F::GK0, &F::Image148, "GK0.jpg"},
    {&F::GoToGK1, {3, 4, 1}, &F::CHZ, &F::GK1, &F::Image149, "GK1.jpg"},
    {&F::GoToGK2, {3, 4, 2}, &F::CHZ, &F::GK2, &F::Image150, "GK2.jpg"},
    {&F::GoToGK3, {3, 4, 3}, &F::CHZ, &F::GK3, &F::Image151, "GK3.jpg"},
    {&F::GoToHM1, {3, 5}, &F::CHZ, &F::HM1, &F::Image152, "HM1.jpg"},
    {&F::GoToHM2, {3, 5, 1}, &F::CHZ, &F::HM2, &F::Image153, "HM2.jpg"},
    {&F::GoToBM1, {3, 5, 2}, &F::CHZ, &F::BM1, &F::Image154, "BM1.jpg"},
    {&F::GoToBM2, {3, 5, 2, 1}, &F::CHZ, &F::BM2, &F::Image155, "BM2.jpg"},
    {&F::GoToBM4, {3, 5, 2, 2}, &F::CHZ, &F::BM4, &F::Image156, "BM4.jpg"},
    {&F::GoToMG1, {3, 6}, &F::CHZ, &F::MG1, &F::Image157, "MG1.jpg"},
    {&F::GoToMG2, {3, 6, 1}, &F::CHZ, &F::MG2, &F::Image158, "MG2.jpg"},
    {&F::GoToMZ1, {3, 7}, &F::CHZ, &F::MZ1, &F::Image295, "MZ1.jpg"},
    {&F::GoToMZ2, {3, 7, 1}, &F::CHZ, &F::MZ2, &F::Image296, "MZ2.jpg"},
    {&F::GoToMZ3, {3, 7, 2}, &F::CHZ, &F::MZ3, &F::Image297, "MZ3.jpg"},
    {&F::GoToLJ0, {4}, &F::Bairon, &F::LJ0, &F::Image128, "LJ0.jpg"},
    {&F::GoToLJ1, {4, 0, 1}, &F::Bairon, &F::LJ1, &F::Image131, "LJ1.jpg"},
    {&F::GoToLJ2, {4, 0, 2}, &F::Bairon, &F::LJ2, &F::Image129, "LJ2.jpg"},
    {&F::GoToLJ3, {4, 0, 3}, &F::Bairon, &F::LJ3, &F::Image130, "LJ3.jpg"},
    {&F::GoToPPE0, {4, 1}, &F::Bairon, &F::PPE0, &F::Image132, "PPE0.jpg"},
    {&F::GoToPPE2, {4, 1, 1}, &F::Bairon, &F::PPE2, &F::Image133, "PPE2.jpg"},
    {&F::GoToPPE3, {4, 1, 2}, &F::Bairon, &F::PPE3, &F::Image134, "PPE3.jpg"},
    {&F::GoToHolmElfov, {4, 2}, &F::Bairon, &F::HolmElfov, &F::Image135, "HolmElfov.jpg"},
    {&F::GoToKM, {4, 3}, &F::Bairon, &F::KM, &F::Image136, "KM.jpg"},
    {&F::GoToPDP1, {4, 4}, &F::Bairon, &F::PDP1, &F::Image137, "PDP1.jpg"},
    {&F::GoToPDP2, {4, 4, 1}, &F::Bairon, &F::PDP2, &F::Image138, "PDP2.jpg"},
    {&F::GoToPE1, {4, 5}, &F::Bairon, &F::PE1, &F::Image139, "PE1.jpg"},
    {&F::GoToPE2, {4, 5, 1}, &F::Bairon, &F::PE2, &F::Image140, "PE2.jpg"},
    {&F::GoToAlleiaDjaratan, {5}, &F::Roden, &F::AlleiaDjaratan, &F::Image117, "AlleiaDjaratan.jpg"},
    {&F::GoToZabroshDerevnia, {5, 1}, &F::Roden, &F::ZabroshDerevnia, &F::Image127, "ZabroshDerevnia.jpg"},
    {&F::GoToBezimPesher, {5, 2}, &F::Roden, &F::BezimPesher, &F::Image118, "BezimPesher.jpg"},
    {&F::GoToLD1, {5, 3}, &F::Roden, &F::LD1, &F::Image122, "LD1.jpg"},
    {&F::GoToLD2, {5, 3, 1}, &F::Roden, &F::LD2, &F::Image123, "LD2.jpg"},
    {&F::GoToLD3, {5, 3, 2}, &F::Roden, &F::LD3, &F::Image124, "LD3.jpg"},
    {&F::GoToSvatZemIlum, {5, 4}, &F::Roden, &F::SvatZemIlum, &F::Image125, "SvatZemIlum.jpg"},
    {&F::GoToZabitRavnin, {5, 5}, &F::Roden, &F::ZabitRavnin, &F::Image126, "ZabitRavnin.jpg"},
    {&F::GoToHA1, {5, 6}, &F::Roden, &F::HA1, &F::Image119, "HA1.jpg"},
    {&F::GoToHA2, {5, 6, 1}, &F::Roden, &F::HA2, &F::Image120, "HA2.jpg"},
    {&F::GoToHA3, {5, 6, 2}, &F::Roden, &F::HA3, &F::Image121, "HA31.jpg"},
    {&F::GoToHA4, {5, 6, 3}, &F::Roden, &F::HA4, &F::Image376, "VishiiKrug.jpg"},
    {&F::GoToHA5, {5, 6, 4}, &F::Roden, &F::HA5, &F::Image555, "chist.jpg"},
};
constexpr int kLocationCount = 81;
static_assert(std::size(kDestinations) == 3 + kLocationCount);

// Steps in this order: what comes before, the music, the screens, the pictures, the command. A
// picture that fails to load never keeps the command back: the server must place the player where
// the screens show him.
void Travel(TForm1& f, const TDestination& d) {
    if (d.Before) d.Before(f);
    if (d.Music) f.StartMusic(QString::fromLatin1(d.Music));
    TLayout* area = f.*d.Area;
    f.ShowScreen(f.ActionView, area);
    f.ShowScreen(area, f.*d.Screen);
    if (d.Inner) f.ShowScreen(f.*d.Screen, f.*d.Inner);
    if (d.Background) LoadPicture(f.*d.Background, d.BackgroundFile);
    for (const TBoss& boss : BossList)
        if (boss.Action == d.Action) LoadPicture(f.*boss.Picture, boss.File);
    Net::SendCommand(Commands::Location(d.Where));
}

// The bag over the current area; the player stays where he is. The settings screen lies above
// the bag, so it closes first.
void GoToInventoryExecute(TForm1& f) {
    f.Settings->SetVisible(false);
    f.Inventory->SetVisible(true);
}

}  // namespace

void BindTravelScreens(TForm1& f) {
    for (const TDestination& d : kDestinations)
        (f.*d.Action)->OnExecute = [&f, &d](TObject*) { Travel(f, d); };
    f.GoToInventory->OnExecute = [&f](TObject*) { GoToInventoryExecute(f); };
}

std::vector<TAction*> TravelActions(TForm1& f) {
    std::vector<TAction*> out;
    for (const TDestination& d : kDestinations) out.push_back(f.*d.Action);
    out.push_back(f.GoToInventory);
    return out;
}
