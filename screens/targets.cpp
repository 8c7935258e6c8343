// Target tap zones: invisible rectangles over the monsters and bosses drawn on a location's
// picture. A tap asks the server to make that monster or boss the target; its answer fills the
// target panel. A zone carries its target's name in its TagString; a zone named after a boss of
// BossList is that boss's and works only while the boss's picture is opaque (the boss is alive).
#include "screens/screens.h"

#include "form/form1.h"
#include "game/bosses.h"
#include "net/commands.h"
#include "net/connection.h"
#include "ui/image.h"
#include "ui/text.h"

#include <iterator>

namespace {

using F = TForm1Components;

// Every zone, location by location; within a location from bottom to top (the later lies above
// and takes a tap where two overlap).
// clang-format off
constexpr TLayout* F::*kZones[] = {
    // VA1
    &F::Layout333, &F::Layout337,
    // VA2
    &F::Layout339, &F::Layout340, &F::Layout341,
    // SP1
    &F::Layout322, &F::Layout311,
    // SP2
    &F::Layout328, &F::Layout329, &F::Layout330,
    // RDB1
    &F::Layout316, &F::Layout320,
    // RDB2
    &F::Layout323, &F::Layout324,
    // OA1
    &F::Layout313, &F::Layout314, &F::Layout315,
    // OA2
    &F::Layout317, &F::Layout318,
    // LN1
    &F::Layout319,
    // LN2
    &F::Layout325, &F::Layout326, &F::Layout310,
    // BK1
    &F::Layout331, &F::Layout332,
    // BK2
    &F::Layout334, &F::Layout335, &F::Layout336,
    // LT1
    &F::Layout304, &F::Layout305, &F::Layout306,
    // LT2
    &F::Layout307, &F::Layout308, &F::Layout309,
    // LJ0
    &F::Layout90, &F::Layout294,
    // LJ2
    &F::Layout91, &F::Layout286,
    // LJ3
    &F::Layout92, &F::Layout93, &F::Layout287,
    // LJ1
    &F::Layout95, &F::Layout89,
    // PPE0
    &F::Layout94, &F::Layout96, &F::Layout288, &F::Layout289,
    // PPE2
    &F::Layout97, &F::Layout99,
    // PPE3
    &F::Layout98, &F::Layout290,
    // HolmElfov
    &F::Layout101, &F::Layout291,
    // KM
    &F::Layout292, &F::Layout293, &F::Layout102,
    // PDP1
    &F::Layout103, &F::Layout100, &F::Layout105,
    // PDP2
    &F::Layout104, &F::Layout106, &F::Layout107,
    // PE1
    &F::Layout109, &F::Layout108, &F::Layout111,
    // PE2
    &F::Layout110, &F::Layout112, &F::Layout113,
    // HR
    &F::Layout115, &F::Layout114,
    // PN1
    &F::Layout117, &F::Layout118, &F::Layout116,
    // PN2
    &F::Layout119, &F::Layout120, &F::Layout123,
    // PN3
    &F::Layout121, &F::Layout122,
    // GG
    &F::Layout126, &F::Layout274,
    // BCHD1
    &F::Layout125, &F::Layout275, &F::Layout277, &F::Layout128,
    // BCHD2
    &F::Layout124, &F::Layout127, &F::Layout129, &F::Layout267,
    // GK0
    &F::Layout131, &F::Layout132, &F::Layout299,
    // GK1
    &F::Layout134, &F::Layout135, &F::Layout136,
    // GK2
    &F::Layout137, &F::Layout139, &F::Layout278,
    // GK3
    &F::Layout140, &F::Layout141, &F::Layout142, &F::Layout268,
    // HM1
    &F::Layout130, &F::Layout133, &F::Layout138, &F::Layout145, &F::Layout146, &F::Layout147, &F::Layout148, &F::Layout276,
    // HM2
    &F::Layout143, &F::Layout144, &F::Layout149, &F::Layout279,
    // BM1
    &F::Layout150, &F::Layout151, &F::Layout153, &F::Layout280,
    // BM2
    &F::Layout152, &F::Layout154, &F::Layout155, &F::Layout281,
    // BM4
    &F::Layout157, &F::Layout158, &F::Layout159, &F::Layout282,
    // MG1
    &F::Layout160, &F::Layout156, &F::Layout162,
    // MG2
    &F::Layout161, &F::Layout163,
    // MZ1
    &F::Layout257, &F::Layout258,
    // MZ2
    &F::Layout259, &F::Layout260,
    // MZ3
    &F::Layout283, &F::Layout284, &F::Layout285,
    // LesGremlinov
    &F::Layout11, &F::Layout7, &F::Layout256,
    // PoleGoblinov
    &F::Layout15, &F::Layout16, &F::Layout261,
    // OplotGnollov
    &F::Layout17, &F::Layout18, &F::Layout270,
    // BeregTritonov
    &F::Layout21, &F::Layout262,
    // LagerOrkov
    &F::Layout23, &F::Layout24, &F::Layout263, &F::Layout272,
    // TP3
    &F::Layout26, &F::Layout27, &F::Layout264,
    // TP4
    &F::Layout29, &F::Layout30, &F::Layout265,
    // BO2
    &F::Layout32, &F::Layout33,
    // TP2
    &F::Layout19, &F::Layout22, &F::Layout43,
    // BO3
    &F::Layout36, &F::Layout44, &F::Layout271, &F::Layout35,
    // BO4
    &F::Layout38, &F::Layout39, &F::Layout45, &F::Layout266,
    // PodzemVallefora
    &F::Layout41, &F::Layout42, &F::Layout20, &F::Layout40,
    // RuiniPolnolunia
    &F::Layout14, &F::Layout25, &F::Layout28, &F::Layout31, &F::Layout34, &F::Layout37, &F::Layout273,
    // AlleiaDjaratan
    &F::Layout47, &F::Layout48,
    // ZabroshDerevnia
    &F::Layout52, &F::Layout53,
    // BezimPesher
    &F::Layout50, &F::Layout51, &F::Layout49, &F::Layout295,
    // LD1
    &F::Layout54, &F::Layout55, &F::Layout56, &F::Layout57, &F::Layout58,
    // LD2
    &F::Layout59, &F::Layout60, &F::Layout61, &F::Layout62,
    // LD3
    &F::Layout63, &F::Layout64, &F::Layout65, &F::Layout66, &F::Layout67, &F::Layout296,
    // SvatZemIlum
    &F::Layout68, &F::Layout69, &F::Layout70, &F::Layout71, &F::Layout72, &F::Layout73, &F::Layout74,
    // ZabitRavnin
    &F::Layout75, &F::Layout76, &F::Layout77, &F::Layout78, &F::Layout79, &F::Layout297,
    // HA1
    &F::Layout80, &F::Layout81,
    // HA2
    &F::Layout82, &F::Layout83, &F::Layout84, &F::Layout85,
    // HA3
    &F::Layout86, &F::Layout87, &F::Layout88, &F::Layout298,
    // HA4
    &F::Layout300, &F::Layout301, &F::Layout302, &F::Layout303,
    // HA5
    &F::Layout350, &F::Layout351, &F::Layout352, &F::Layout349,
};
// clang-format on
static_assert(std::size(kZones) == 236);

const TBoss* BossNamed(const QString& name) {
    for (const TBoss& boss : BossList)
        if (name == QString::fromUtf8(boss.Name)) return &boss;
    return nullptr;
}

// boss: the zone's row of BossList, or none for a monster's zone. A dead boss's zone does nothing;
// a living one's tap also empties the target panel's name until the server names the target.
void TapZone(TForm1& f, const TLayout& zone, const TBoss* boss) {
    if (!boss) return Net::SendCommand(Commands::Target(zone.TagString(), Commands::TTargetKind::Mob));
    if ((f.*boss->Picture)->Opacity() <= 0) return;
    Net::SendCommand(Commands::Target(zone.TagString(), Commands::TTargetKind::Boss));
    f.Text20->SetText(QString());
}

}  // namespace

// Each zone gets its own click handler (Layout7's is Layout7Click), bound to that zone alone.
void BindTargetZones(TForm1& f) {
    for (TLayout* F::*member : kZones) {
        TLayout* zone = f.*member;
        const TBoss* boss = BossNamed(zone->TagString());
        zone->OnClick = [&f, zone, boss](TObject*) { TapZone(f, *zone, boss); };
    }
}
