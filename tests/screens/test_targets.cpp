// Target tap zones: a tap at the centre of each of the 236 zones on its shown location sends the
// zone's target command, byte for byte on the wire; a dead boss's zone does nothing; where two
// zones overlap the one above takes the tap; the zones follow their location when the window is
// resized.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/local_game_server.h"
#include "ui/image.h"
#include "ui/text.h"

#include <QTest>

#include <iterator>
#include <stdexcept>

namespace {

struct ZoneRow {
    const char* area;
    const char* location;
    const char* zone;
    const char* name;            // as sent
    const char* picture;         // a boss's zone: the boss's picture; empty for a monster's zone
    double x, y, width, height;  // in the location's 356 x 232 design units
};

// Location by location in the order of the screen tree; within a location from bottom to top.
const ZoneRow kZones[] = {
    {"VA", "VA1", "Layout333", "Слуга Аида", "", 238, 64, 83, 129},
    {"VA", "VA1", "Layout337", "Младший Советник Аида", "", 72, 48, 105, 129},
    {"VA", "VA2", "Layout339", "Конь Царства Мертвых", "", 64, 72, 57, 81},
    {"VA", "VA2", "Layout340", "Личный конь Аида", "", 208, 80, 57, 89},
    {"VA", "VA2", "Layout341", "Аид", "", 128, 32, 73, 161},
    {"SP", "SP1", "Layout322", "Пурсон", "", 238, 64, 91, 113},
    {"SP", "SP1", "Layout311", "Велиал", "", 6, 40, 107, 161},
    {"SP", "SP2", "Layout328", "Ямауба", "", 6, 48, 107, 145},
    {"SP", "SP2", "Layout329", "Белет", "", 248, 40, 105, 153},
    {"SP", "SP2", "Layout330", "Абаддон", "", 144, 48, 89, 121},
    {"RDB", "RDB1", "Layout316", "Тромедналов", "", 54, 64, 67, 81},
    {"RDB", "RDB1", "Layout320", "Искательница сокровищ", "", 182, 80, 83, 81},
    {"RDB", "RDB2", "Layout323", "Горгона", "", 6, 56, 99, 137},
    {"RDB", "RDB2", "Layout324", "Тот", "", 230, 32, 123, 161},
    {"OA", "OA1", "Layout313", "Кагуцути", "", 56, 72, 81, 97},
    {"OA", "OA1", "Layout314", "Рарог", "", 136, 88, 65, 89},
    {"OA", "OA1", "Layout315", "Адран", "", 200, 72, 65, 97},
    {"OA", "OA2", "Layout317", "Иблис", "", 94, 64, 91, 113},
    {"OA", "OA2", "Layout318", "Атар", "", 206, 64, 67, 97},
    {"LN", "LN1", "Layout319", "Даханавар", "", 174, 72, 91, 113},
    {"LN", "LN2", "Layout325", "Анку", "", 6, 56, 107, 137},
    {"LN", "LN2", "Layout326", "Мавка", "", 248, 56, 105, 137},
    {"LN", "LN2", "Layout310", "Нахцерер", "", 131, 32, 105, 137},
    {"BK", "BK1", "Layout331", "Стражник Крумы", "", 230, 56, 83, 145},
    {"BK", "BK1", "Layout332", "Суккуб Крумы", "", 128, 64, 81, 145},
    {"BK", "BK2", "Layout334", "Прорицательница Крумы", "", 40, 64, 81, 137},
    {"BK", "BK2", "Layout335", "Рубик Крумы", "", 240, 80, 97, 121},
    {"BK", "BK2", "Layout336", "Хранительница Кристражей Крумы", "", 128, 32, 105, 121},
    {"LT", "LT1", "Layout304", "Адамастор", "", 6, 56, 99, 137},
    {"LT", "LT1", "Layout305", "Тёмный рыцарь", "", 110, 72, 75, 113},
    {"LT", "LT1", "Layout306", "Призрачный властелин", "", 190, 56, 75, 113},
    {"LT", "LT2", "Layout307", "Страж Хозяина Карибу", "", 6, 32, 91, 113},
    {"LT", "LT2", "Layout308", "Приспешник Хозяина Карибу", "", 102, 88, 99, 97},
    {"LT", "LT2", "Layout309", "Хозяин Карибу", "", 246, 48, 91, 137},
    {"Bairon", "LJ0", "Layout90", "Жук-носорог", "", 75, 116, 102, 108.2},
    {"Bairon", "LJ0", "Layout294", "Стальной жук", "Image371", 219, 84, 142, 149},
    {"Bairon", "LJ2", "Layout91", "Призрак зимы", "", 67, 71.4, 70, 152.8},
    {"Bairon", "LJ2", "Layout286", "Лилит", "Image363", 195, 31, 102, 194},
    {"Bairon", "LJ3", "Layout92", "Жук-мутант", "", 280, 116, 57, 90.3},
    {"Bairon", "LJ3", "Layout93", "Спайк", "", 19, 98.2, 102, 99.3},
    {"Bairon", "LJ3", "Layout287", "Королева горишей", "Image364", 155, 34, 102, 99},
    {"Bairon", "LJ1", "Layout95", "Гигантская оса", "", 43, 56, 142, 113},
    {"Bairon", "LJ1", "Layout89",
     "Жук-н"
     "o"
     "сорог",
     "", 256, 120, 89, 73},  // Latin o
    {"Bairon", "PPE0", "Layout94", "Вождь троллей", "", 240, 124.9, 65, 108.2},
    {"Bairon", "PPE0", "Layout96", "Тролль-воин", "", 144, 98.2, 65, 108.2},
    {"Bairon", "PPE0", "Layout288", "Гигантский василиск", "Image365", 16, 74, 97, 127},
    {"Bairon", "PPE0", "Layout289", "Огр-маг", "Image366", 304, 26, 49, 95},
    {"Bairon", "PPE2", "Layout97", "Рыцарский скелет-лучник", "", 83, 64, 70, 113},
    {"Bairon", "PPE2", "Layout99", "Боггарт", "", 219, 104, 70, 89},
    {"Bairon", "PPE3", "Layout98", "Астралодон", "", 280, 107.1, 73, 108.2},
    {"Bairon", "PPE3", "Layout290", "Спектр", "Image367", 163, 19, 78, 126},
    {"Bairon", "HolmElfov", "Layout101", "Пикси", "", 240, 124.9, 73, 81.4},
    {"Bairon", "HolmElfov", "Layout291", "Королева Мав", "Image368", 88, 125, 73, 81},
    {"Bairon", "KM", "Layout292", "Огр-воин", "Image369", 104, 83, 97, 108},
    {"Bairon", "KM", "Layout293",
     "O"
     "гр",
     "Image370", 272, 27, 81, 126},  // Latin O
    {"Bairon", "KM", "Layout102", "Огр-охотник", "", 200, 107.1, 97, 108.2},
    {"Bairon", "PDP1", "Layout103", "Лангуст", "", 56, 112, 97, 97},
    {"Bairon", "PDP1", "Layout100", "Глубоководная рыба", "", 192, 79, 73, 97},
    {"Bairon", "PDP1", "Layout105", "Снимил", "", 272, 79, 73, 97},
    {"Bairon", "PDP2", "Layout104", "Химера", "", 24, 80, 97, 105},
    {"Bairon", "PDP2", "Layout106", "Каспер", "", 136, 48, 65, 97},
    {"Bairon", "PDP2", "Layout107", "Блэр", "", 224, 24, 89, 129},
    {"Bairon", "PE1", "Layout109", "Беглый отступник", "", 120, 72, 65, 97},
    {"Bairon", "PE1", "Layout108", "Аксис", "", 192, 72, 65, 97},
    {"Bairon", "PE1", "Layout111", "Ниопрокс", "", 264, 96, 65, 73},
    {"Bairon", "PE2", "Layout110", "Ренегат", "", 40, 80, 105, 121},
    {"Bairon", "PE2", "Layout112", "Нимрода", "", 152, 96, 105, 104},
    {"Bairon", "PE2", "Layout113", "Гузун", "", 264, 104, 57, 104},
    {"CHZ", "HR", "Layout115", "Кровавый скелет-рыцарь", "", 32, 80, 81, 97},
    {"CHZ", "HR", "Layout114", "Троглодит", "", 128, 72, 65, 81},
    {"CHZ", "PN1", "Layout117", "Кровавый скелет", "", 8, 88, 81, 97},
    {"CHZ", "PN1", "Layout118", "Скелет-лучник", "", 120, 88, 65, 89},
    {"CHZ", "PN1", "Layout116", "Скелет-рыцарь", "", 216, 88, 65, 89},
    {"CHZ", "PN2", "Layout119", "Опытный скелет-рыцарь", "", 8, 48, 81, 161},
    {"CHZ", "PN2", "Layout120", "Скелетон", "", 136, 72, 89, 129},
    {"CHZ", "PN2", "Layout123",
     "Скелет-ох"
     "o"
     "тник",
     "", 248, 55, 89, 154},  // Latin o
    {"CHZ", "PN3", "Layout121", "Кукловод", "", 136, 56, 81, 97},
    {"CHZ", "PN3", "Layout122", "Людоед", "", 272, 64, 81, 105},
    {"CHZ", "GG", "Layout126", "Гарпия", "", 264, 124.9, 65, 90.3},
    {"CHZ", "GG", "Layout274", "Королева гарпий", "Image351", 120, 101, 65, 108},
    {"CHZ", "BCHD1", "Layout125", "Ящер", "", 40, 89.2, 81, 135},
    {"CHZ", "BCHD1", "Layout275", "Черный Единорог", "Image352", 272, 9, 81, 135},
    {"CHZ", "BCHD1", "Layout277", "Куру", "Image354", 171, 57, 54, 88},
    {"CHZ", "BCHD1", "Layout128", "Болотный гремлин", "", 208, 116, 65, 99.3},
    {"CHZ", "BCHD2", "Layout124", "Колдунья", "", 312, 89.2, 49, 99.3},
    {"CHZ", "BCHD2", "Layout127", "Пазузу", "", 8, 71.4, 89, 161.7},
    {"CHZ", "BCHD2", "Layout129", "Гидра", "", 104, 89.2, 65, 99.3},
    {"CHZ", "BCHD2", "Layout267", "Черная виверна", "Image305", 171, 9, 134, 184},
    {"CHZ", "GK0", "Layout131", "Зомби", "", 56, 133.8, 57, 99.3},
    {"CHZ", "GK0", "Layout132", "Скелет", "", 136, 133.8, 65, 99.3},
    {"CHZ", "GK0", "Layout299", "Крепкий скелет", "Image381", 280, 96, 81, 136},
    {"CHZ", "GK1", "Layout134", "Рыцарь Бельжевита", "", 24, 32, 81, 137},
    {"CHZ", "GK1", "Layout135", "Танцующая с мечом", "", 168, 16, 65, 105},
    {"CHZ", "GK1", "Layout136", "Демонесса", "", 264, 64, 73, 145},
    {"CHZ", "GK2", "Layout137", "Король вампиров", "", 40, 89.2, 81, 126},
    {"CHZ", "GK2", "Layout139", "Королева вампиров", "", 272, 89.2, 65, 135},
    {"CHZ", "GK2", "Layout278", "Астарот", "Image355", 128, 1, 89, 232},
    {"CHZ", "GK3", "Layout140", "Седрах", "", 0, 124.9, 81, 108.2},
    {"CHZ", "GK3", "Layout141", "Алластиро", "", 136, 107.1, 65, 99.3},
    {"CHZ", "GK3", "Layout142", "Странствующая колдунья", "", 224, 116, 65, 99.3},
    {"CHZ", "GK3", "Layout268", "Бельжевит", "Image306", 288, 48, 65, 119},
    {"CHZ", "HM1", "Layout130", "Личинка", "", 104, 169.5, 57, 53.5},
    {"CHZ", "HM1", "Layout133", "Стражник Метеоса", "", 8, 89.2, 81, 135},
    {"CHZ", "HM1", "Layout138", "Снежный человек", "", 176, 133.8, 65, 99.3},
    {"CHZ", "HM1", "Layout145", "Тень Метеоса", "", 296, 151.7, 65, 80.3},
    {"CHZ", "HM1", "Layout146", "Детеныш дракона", "", 243, 124.9, 46, 54.7},
    {"CHZ", "HM1", "Layout147", "Древопаук", "", 264, 62.5, 57, 63.6},
    {"CHZ", "HM1", "Layout148", "Мантис-убийца", "", 323, 62.5, 46, 81.4},
    {"CHZ", "HM1", "Layout276", "Наездница на виверне", "Image353", 96, 38, 89, 107},
    {"CHZ", "HM2", "Layout143", "Разрушитель Метеоса", "", -8, 107.1, 81, 72.5},
    {"CHZ", "HM2", "Layout144", "Рейнджер Метеоса", "", 208, 116, 65, 99.3},
    {"CHZ", "HM2", "Layout149", "Берсерк Метеоса", "", 280, 53.5, 73, 161.7},
    {"CHZ", "HM2", "Layout279", "Страж Метеоса", "Image356", 107, 22, 94, 195},
    {"CHZ", "BM1", "Layout150", "Шаман созданий", "", 72, 26.8, 49, 72.5},
    {"CHZ", "BM1", "Layout151", "Хранитель медной двери", "", -8, 53.5, 73, 99.3},
    {"CHZ", "BM1", "Layout153", "Собиратель рун", "", 264, 44.6, 73, 99.3},
    {"CHZ", "BM1", "Layout280", "Властитель земли", "Image357", 128, -3, 129, 188},
    {"CHZ", "BM2", "Layout152", "Рогатый надзиратель", "", 216, 133.8, 41, 63.6},
    {"CHZ", "BM2", "Layout154", "Замаскированный наблюдатель", "", -8, 98.2, 73, 99.3},
    {"CHZ", "BM2", "Layout155", "Ядовитый вредитель", "", 264, 98.2, 81, 99.3},
    {"CHZ", "BM2", "Layout281", "Властитель яда", "Image358", 64, 2, 137, 207},
    {"CHZ", "BM4", "Layout157", "Огненная голова", "", 0, 71.4, 73, 99.3},
    {"CHZ", "BM4", "Layout158", "Воин огня", "", 256, 44.6, 105, 135},
    {"CHZ", "BM4", "Layout159", "Пироман", "", 200, 53.5, 49, 72.5},
    {"CHZ", "BM4", "Layout282", "Огненный тиран", "Image359", 91, 5, 94, 135},
    {"CHZ", "MG1", "Layout160", "Гниющая ведьма", "", 104, 88, 57, 89},
    {"CHZ", "MG1", "Layout156", "Чумной зомби", "", 168, 80, 49, 89},
    {"CHZ", "MG1", "Layout162", "Лич", "", 224, 64, 49, 105},
    {"CHZ", "MG2", "Layout161",
     "Асс"
     "a"
     "син тьмы",
     "", 40, 40, 73, 153},  // Latin a
    {"CHZ", "MG2", "Layout163",
     "Рыц"
     "a"
     "рь тьмы",
     "", 200, 40, 73, 153},  // Latin a
    {"CHZ", "MZ1", "Layout257", "Дамэджер", "", 88, 46, 105, 179},
    {"CHZ", "MZ1", "Layout258", "Тэйтан", "", 200, 63, 97, 130},
    {"CHZ", "MZ2", "Layout259", "Эраникус", "", 8, 38, 161, 115},
    {"CHZ", "MZ2", "Layout260", "Изира", "", 168, 160, 105, 68},
    {"CHZ", "MZ3", "Layout283", "Паладин Веньо", "Image360", 8, 62, 81, 155},
    {"CHZ", "MZ3", "Layout284", "Чернокнижник", "Image361", 104, -2, 97, 187},
    {"CHZ", "MZ3", "Layout285", "Волшебник Фео", "Image362", 208, 54, 81, 155},
    {"Furie", "LesGremlinov", "Layout11", "Гремлин", "", 259, 64, 58, 118},
    {"Furie", "LesGremlinov", "Layout7", "Хобгремлин", "", 115.9, 67.4, 78, 158.5},
    {"Furie", "LesGremlinov", "Layout256", "Чабон", "Image298", 20, 33, 69, 88},
    {"Furie", "PoleGoblinov", "Layout15", "Гоблин", "", 16.1, 62.5, 85, 152.8},
    {"Furie", "PoleGoblinov", "Layout16", "Хобгоблин", "", 129.7, 63.6, 100.2, 160.6},
    {"Furie", "PoleGoblinov", "Layout261", "Кабалло", "Image299", 272, 64, 62, 96},
    {"Furie", "OplotGnollov", "Layout17", "Гнолл-лучник", "", 23.3, 0, 85, 135},
    {"Furie", "OplotGnollov", "Layout18", "Гнолл-воин", "", 172.6, 89.2, 100.2, 135},
    {"Furie", "OplotGnollov", "Layout270", "Шрам", "Image85", 208, 0, 65, 73},
    {"Furie", "BeregTritonov", "Layout21", "Тритон", "", 186.9, 45.7, 164.6, 178.5},
    {"Furie", "BeregTritonov", "Layout262", "Гигантский тритон", "Image302", 63, 48, 98, 97},
    {"Furie", "LagerOrkov", "Layout23", "Орк", "", 16.1, 116, 77.8, 99.3},
    {"Furie", "LagerOrkov", "Layout24", "Орк-воин", "", 236.1, 71.4, 65.3, 99.3},
    {"Furie", "LagerOrkov", "Layout263", "Руум", "Image300", 132, 79, 65, 100},
    {"Furie", "LagerOrkov", "Layout272", "Виверна", "Image349", 296, -1, 61, 82},
    {"Furie", "TP3", "Layout26", "Молодой тарантул", "", 258.5, 98.2, 71.6, 90.3},
    {"Furie", "TP3", "Layout27", "Проклятый вампир", "", 129.7, 107.1, 71.6, 90.3},
    {"Furie", "TP3", "Layout264", "Горгулья", "Image301", 2, 3, 119, 214},
    {"Furie", "TP4", "Layout29", "Огненный скелет-охотник", "", 66.2, 142.8, 70.7, 90.3},
    {"Furie", "TP4", "Layout30", "Мудрая колдунья", "", 208.4, 116, 64.4, 99.3},
    {"Furie", "TP4", "Layout265", "Гвардеец ада", "Image303", 24, 4, 89, 125},
    {"Furie", "BO2", "Layout32", "Огненный скелет-лучник", "", 114, 72, 95, 137},
    {"Furie", "BO2", "Layout33", "Вепрь-воин", "", 312, 57, 81, 104},
    {"Furie", "TP2", "Layout19", "Пещерный паук", "", 32, 104, 105, 97},
    {"Furie", "TP2", "Layout22", "Скелет-уничтожитель", "", 169, 57, 72, 88},
    {"Furie", "TP2", "Layout43", "Скелет-охотник", "", 321, 57, 72, 88},
    {"Furie", "BO3", "Layout36", "Стражник ада", "", 172.6, 72.5, 64.4, 89.2},
    {"Furie", "BO3", "Layout44", "Огненная саламандра", "", 280, 99.3, 71.6, 89.2},
    {"Furie", "BO3", "Layout271", "Огненный демон", "Image86", 85, 32, 84, 121},
    {"Furie", "BO3", "Layout35", "Скелетон ада", "", 23.3, 133.8, 85, 99.3},
    {"Furie", "BO4", "Layout38", "Туранка-командир", "", 102, 44.6, 63.5, 90.3},
    {"Furie", "BO4", "Layout39", "Мудрая ведьма", "", 250.5, 35.7, 51, 72.5},
    {"Furie", "BO4", "Layout45", "Огненный скелет-воин", "", 307.7, 44.6, 51, 72.5},
    {"Furie", "BO4", "Layout266", "Хватафорс", "Image304", 182, 13, 63, 140},
    {"Furie", "PodzemVallefora", "Layout41", "Хонок", "", 2, 0, 55, 57},
    {"Furie", "PodzemVallefora", "Layout42", "Рак-отшельник", "", 185, 57, 112, 144},
    {"Furie", "PodzemVallefora", "Layout20", "Камень чакры", "", 58, 56, 119, 113},
    {"Furie", "PodzemVallefora", "Layout40", "Призрак Акры", "", 298, 48, 47, 57},
    {"Furie", "RuiniPolnolunia", "Layout14", "Кровожадный людоед", "", 35.8, 62.5, 43.8, 63.6},
    {"Furie", "RuiniPolnolunia", "Layout25", "Кошмар тьмы", "", 1.8, 124.9, 106.4, 108.2},
    {"Furie", "RuiniPolnolunia", "Layout28", "Наемный Убийца Танатоса", "", 129.7, 124.9, 136, 108.2},
    {"Furie", "RuiniPolnolunia", "Layout31", "Старший офицер Рарки", "", 85.9, 26.8, 58.1, 99.3},
    {"Furie", "RuiniPolnolunia", "Layout34", "Лучник Танатоса", "", 143.1, 26.8, 43.8, 99.3},
    {"Furie", "RuiniPolnolunia", "Layout37", "Копейщик Танатоса", "", 200.4, 26.8, 72.5, 99.3},
    {"Furie", "RuiniPolnolunia", "Layout273", "Капитан рыцарей Рарки", "Image350", 272, 67, 89, 166},
    {"Roden", "AlleiaDjaratan", "Layout47", "Джаратан", "", 24, 96, 129, 89},
    {"Roden", "AlleiaDjaratan", "Layout48", "Молодой древень", "", 224, 128, 89, 57},
    {"Roden", "ZabroshDerevnia", "Layout52", "Могучий орк", "", 123, 88, 86, 113},
    {"Roden", "ZabroshDerevnia", "Layout53", "Могучий орк-лучник", "", 243, 87, 86, 113},
    {"Roden", "BezimPesher", "Layout50", "Ящер воды", "", 112, 80.3, 65, 45.7},
    {"Roden", "BezimPesher", "Layout51", "Йети", "", 272, 89.2, 81, 126},
    {"Roden", "BezimPesher", "Layout49", "Командир снежных орков", "", 64, 124.9, 81, 81.4},
    {"Roden", "BezimPesher", "Layout295", "Снежная королева", "Image372", 184, 80, 57, 70},
    {"Roden", "LD1", "Layout54", "Рейвен", "", 27, 63, 86, 113},
    {"Roden", "LD1", "Layout55", "Кукла", "", 123, 88, 46, 65},
    {"Roden", "LD1", "Layout56", "Шут", "", 171, 88, 46, 81},
    {"Roden", "LD1", "Layout57", "Драконид", "", 219, 88, 78, 89},
    {"Roden", "LD1", "Layout58", "Циклоп хаоса", "", 299, 112, 54, 64},
    {"Roden", "LD2", "Layout59", "Повелитель боли", "", 3, 47, 86, 113},
    {"Roden", "LD2", "Layout60", "Онокентавр", "", 99, 47, 86, 90},
    {"Roden", "LD2", "Layout61", "Живучий циклоп", "", 192, 112, 57, 80},
    {"Roden", "LD2", "Layout62", "Вурдалак", "", 267, 63, 86, 113},
    {"Roden", "LD3", "Layout63", "Драконид-воин", "", 134, 70.3, 59, 73.6},
    {"Roden", "LD3", "Layout64", "Онокентавр-хаоса", "", 190, 132.7, 59, 73.6},
    {"Roden", "LD3", "Layout65", "Карлик", "", 222, 61.3, 51, 73.6},
    {"Roden", "LD3", "Layout66", "Циклоп-разрушитель", "", 286, 43.5, 59, 73.6},
    {"Roden", "LD3", "Layout67", "Сильный вурдалак", "", 270, 123.8, 59, 109.3},
    {"Roden", "LD3", "Layout296", "Урук-хай", "Image373", 14, 51, 83, 142},
    {"Roden", "SvatZemIlum", "Layout68", "Тритон Тиропс", "", 14, 111, 59, 66},
    {"Roden", "SvatZemIlum", "Layout69", "Привратник каменных врат Драграм", "", 78, 103, 59, 66},
    {"Roden", "SvatZemIlum", "Layout70", "Тритон Локсар", "", 150, 95, 59, 66},
    {"Roden", "SvatZemIlum", "Layout71", "Кровожадный скорпион", "", 206, 80, 43, 49},
    {"Roden", "SvatZemIlum", "Layout72", "Лучник Хванчон", "", 246, 79, 43, 66},
    {"Roden", "SvatZemIlum", "Layout73", "Рыцарь Хванчон", "", 286, 71, 59, 66},
    {"Roden", "SvatZemIlum", "Layout74", "Красношипый Фэнсер", "", 206, 160, 59, 49},
    {"Roden", "ZabitRavnin", "Layout75", "Бывалый вояка", "", 0, 79.2, 59, 73.6},
    {"Roden", "ZabitRavnin", "Layout76", "Лучница света", "", 56, 107.4, 65, 103.1},
    {"Roden", "ZabitRavnin", "Layout77", "Драконоборец", "", 312, 79, 44, 74},
    {"Roden", "ZabitRavnin", "Layout78", "Маг света", "", 174, 97, 59, 127.2},
    {"Roden", "ZabitRavnin", "Layout79", "Страж древности", "", 118, 79.2, 59, 73.6},
    {"Roden", "ZabitRavnin", "Layout297", "Эскуланус", "Image374", 246, 17, 59, 184},
    {"Roden", "HA1", "Layout80", "Шаман преисподней", "", 126, 63, 67, 74},
    {"Roden", "HA1", "Layout81", "Страж врат ада", "", 198, 111, 59, 66},
    {"Roden", "HA2", "Layout82", "Демоник", "", 46, 47, 67, 122},
    {"Roden", "HA2", "Layout83", "Алистар", "", 110, 88, 59, 97},
    {"Roden", "HA2", "Layout84", "Падшая душа", "", 168, 80, 49, 105},
    {"Roden", "HA2", "Layout85", "Архивариус", "", 216, 48, 41, 105},
    {"Roden", "HA3", "Layout86", "Всадник Ада", "", -2, -1.1, 155, 234.2},
    {"Roden", "HA3", "Layout87", "Дракон Преисподней", "", 158, 124.9, 99, 107.1},
    {"Roden", "HA3", "Layout88", "Номед", "", 254, 71.4, 115, 152.8},
    {"Roden", "HA3", "Layout298", "Дьявол", "Image375", 176, 21, 73, 92},
    {"Roden", "HA4", "Layout300", "Валакас", "Image377", 6, 8, 99, 73},
    {"Roden", "HA4", "Layout301", "Спезион", "Image379", 96, 112, 57, 72},
    {"Roden", "HA4", "Layout302", "Дейман", "Image380", 184, 32, 169, 184},
    {"Roden", "HA4", "Layout303", "Асмодей", "Image378", 8, 85, 73, 140},
    {"Roden", "HA5", "Layout350", "Адрамалех", "Image557", 129, 130, 66, 77},
    {"Roden", "HA5", "Layout351", "Дагон", "Image558", 150, 50, 83, 72},
    {"Roden", "HA5", "Layout352", "Данталиан", "Image559", 241, 57, 114, 167},
    {"Roden", "HA5", "Layout349", "Асуарт", "Image556", 2, 52, 86, 185},
};
static_assert(std::size(kZones) == 236);

const ZoneRow& Row(const char* zone) {
    for (const ZoneRow& z : kZones)
        if (qstrcmp(z.zone, zone) == 0) return z;
    throw std::invalid_argument(zone);
}

constexpr QSizeF kDesign{356, 232};
const QString kFormerTarget = QStringLiteral("Прежняя цель");

class TargetZones : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        form->LoadScreen->SetVisible(false);
        form->MainMenu->SetVisible(true);
        form->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        FitWindow({400, 700});
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        for (const ZoneRow& z : kZones)
            if (*z.picture) Named<TImage>(QString::fromLatin1(z.picture))->SetOpacity(0);
        form->SetVisible(false);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // The window at that size and the main view fitted to it by the status refresh. The main
    // view's overlays (target panel, buffs, quick slots, menu buttons, silver line) lie above the
    // zones: they are hidden, so that every zone's centre can be reached.
    static void FitWindow(QSize size) {
        form->SetClientWidth(size.width());
        form->SetClientHeight(size.height());
        QCoreApplication::sendPostedEvents();
        form->Timer2Timer(form->Timer2);
        for (TFmxObject* child : form->ActionView->ChildList())
            if (auto* c = dynamic_cast<TControl*>(child); c && !IsArea(c->Name())) c->SetVisible(false);
        QCoreApplication::sendPostedEvents();
    }
    static bool IsArea(const QString& name) {
        for (const ZoneRow& z : kZones)
            if (name == QLatin1String(z.area)) return true;
        return name == u"Village";
    }
    static void ShowLocation(const ZoneRow& z) {
        auto* area = Named<TLayout>(QString::fromLatin1(z.area));
        form->ShowScreen(form->ActionView, area);
        form->ShowScreen(area, Named<TLayout>(QString::fromLatin1(z.location)));
        QCoreApplication::sendPostedEvents();
    }
    // A rectangle of a location's design space where it lies on the form now.
    static QRectF OnForm(const QRectF& design) {
        const QRectF view = form->ActionView->AbsoluteRect();
        const double sx = view.width() / kDesign.width(), sy = view.height() / kDesign.height();
        return {view.x() + design.x() * sx, view.y() + design.y() * sy, design.width() * sx,
                design.height() * sy};
    }
    static QRectF Design(const ZoneRow& z) { return {z.x, z.y, z.width, z.height}; }
    // The middle of the zone's part that lies on its location.
    static QPointF Centre(const ZoneRow& z) { return (Design(z) & QRectF({0, 0}, kDesign)).center(); }
    // A tap at a design point of the shown location.
    static void TapAt(QPointF design) {
        const QPoint p = OnForm({design, QSizeF()}).topLeft().toPoint();
        // Through the window, as the platform delivers it: the window finds the control at the point.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, p);
    }
    static QString Command(const ZoneRow& z) {
        return QStringLiteral("Target|") + QString::fromUtf8(z.name) +
               (*z.picture ? QStringLiteral("|BOSS|") : QStringLiteral("|MOB|"));
    }
    static TImage* Picture(const ZoneRow& z) {
        return *z.picture ? Named<TImage>(QString::fromLatin1(z.picture)) : nullptr;
    }
};

// The names with a Latin letter go out as they are: they are other names than their Cyrillic
// look-alikes. A monster's tap leaves the target's name; a boss's empties it.
TEST_F(TargetZones, ATapOnEveryZoneSendsItsTargetCommandAndADeadBossesZoneNothing) {
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    // The game start would end the loading screen; the status refresh runs here by hand.
    form->Timer2->SetEnabled(false);
    form->LoadScreen->SetVisible(false);
    FitWindow({800, 500});
    qsizetype seen = server.Received().size();
    int bosses = 0;

    for (const ZoneRow& z : kZones) {
        SCOPED_TRACE(z.zone);
        ShowLocation(z);
        form->Text20->SetText(kFormerTarget);
        TImage* picture = Picture(z);
        if (*z.picture) {
            ASSERT_NE(picture, nullptr) << z.picture;
            ++bosses;
            // Dead from the game start until reported alive: the tap is lost.
            picture->SetOpacity(0);
            TapAt(Centre(z));
            EXPECT_EQ(form->Text20->Text(), kFormerTarget);
            picture->SetOpacity(1);
        }
        TapAt(Centre(z));
        EXPECT_EQ(form->Text20->Text(), picture ? QString() : kFormerTarget);
        if (picture) picture->SetOpacity(0);

        // A frame from the dead boss's tap would have come first.
        ASSERT_TRUE(WaitFor([&] { return server.Received().size() > seen; }));
        const QStringList arrived = server.Received().mid(seen);
        EXPECT_EQ(arrived, QStringList{SentFrame(Command(z))});
        seen += arrived.size();
    }
    EXPECT_EQ(bosses, 47);
}

TEST_F(TargetZones, TapsAreNotCountedOrLimited) {
    CommandSink sent;
    for (const char* zone : {"Layout7", "Layout256"}) {
        const ZoneRow& z = Row(zone);
        if (TImage* picture = Picture(z)) picture->SetOpacity(1);
        ShowLocation(z);
        TapAt(Centre(z));
        TapAt(Centre(z));
        EXPECT_EQ(sent.Take(), QStringList({Command(z), Command(z)})) << zone;
    }
}

// A tap where two zones overlap goes to the one listed above; a dead boss's zone above a monster's
// still takes the tap and does nothing with it.
TEST_F(TargetZones, WhereZonesOverlapTheUpperOneTakesTheTap) {
    struct Case {
        const char* below;
        const char* above;
        QPointF at;
        bool alive;  // the bosses of the location
        const char* sent;
    } cases[] = {
        {"Layout293", "Layout102", {285, 130}, true, "Target|Огр-охотник|MOB|"},
        {"Layout271", "Layout35", {95, 143}, true, "Target|Скелетон ада|MOB|"},
        {"Layout87", "Layout88", {255.5, 170}, false, "Target|Номед|MOB|"},
        {"Layout70", "Layout71", {207.5, 110}, false, "Target|Кровожадный скорпион|MOB|"},
        {"Layout138", "Layout276", {180.5, 139.4}, true, "Target|Наездница на виверне|BOSS|"},
        {"Layout138", "Layout276", {180.5, 139.4}, false, ""},
    };
    FitWindow({640, 900});
    CommandSink sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        const ZoneRow &below = Row(c.below), &above = Row(c.above);
        ASSERT_TRUE(Design(below).contains(c.at) && Design(above).contains(c.at)) << "not in both";
        for (const ZoneRow* z : {&below, &above})
            if (TImage* picture = Picture(*z)) picture->SetOpacity(c.alive ? 1 : 0);
        ShowLocation(above);
        TapAt(c.at);
        EXPECT_EQ(sent.Take(), *c.sent ? QStringList{QString::fromUtf8(c.sent)} : QStringList());
    }
}

// Every zone keeps its place on its location's picture at any window size, also at the location
// the player is at while the window changes.
TEST_F(TargetZones, ZonesFollowTheirLocationWhenTheWindowIsResized) {
    auto expectInPlace = [](const ZoneRow& z) {
        auto* zone = Named<TLayout>(QString::fromLatin1(z.zone));
        ASSERT_NE(zone, nullptr) << z.zone;
        const QRectF want = OnForm(Design(z)), got = zone->AbsoluteRect();
        EXPECT_NEAR(got.x(), want.x(), 0.01) << z.zone;
        EXPECT_NEAR(got.y(), want.y(), 0.01) << z.zone;
        EXPECT_NEAR(got.width(), want.width(), 0.01) << z.zone;
        EXPECT_NEAR(got.height(), want.height(), 0.01) << z.zone;
    };
    const ZoneRow& here = Row("Layout7");
    ShowLocation(here);
    CommandSink sent;
    for (QSize window : {QSize(400, 700), QSize(800, 450), QSize(500, 500), QSize(356, 599)}) {
        SCOPED_TRACE(window.width());
        FitWindow(window);
        for (const ZoneRow& z : kZones)
            if (qstrcmp(z.location, here.location) == 0) expectInPlace(z);
        TapAt(Centre(here));
        EXPECT_EQ(sent.Take(), QStringList{Command(here)});
    }
    FitWindow({700, 450});
    for (const ZoneRow& z : kZones) {
        ShowLocation(z);
        expectInPlace(z);
    }
}

}  // namespace
