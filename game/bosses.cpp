#include "game/bosses.h"

#include <iterator>

namespace {
using F = TForm1Components;
}  // namespace

// No name occurs inside another, so a message acts on the rows it names only. Row 34 begins with
// the Latin capital O, as the server sends it.
const TBoss BossList[] = {
    {"Чабон", &F::Image298, "ChabonLoc.png", &F::GoToLesGremlinov, "dead_chab"},
    {"Шрам", &F::Image85, "Shram.png", &F::GoToOplotGnollov, "dead_shram"},
    {"Огненный демон", &F::Image86, "Demon.png", &F::GoToBO3, "dead_ogn"},
    {"Кабалло", &F::Image299, "KaballoLoc.png", &F::GoToPoleGoblinov, "dead_cabal"},
    {"Гигантский тритон", &F::Image302, "TritonLoc.png", &F::GoToBeregTritonov, "dead_trit"},
    {"Руум", &F::Image300, "RuumLoc.png", &F::GoToLagerOrkov, "dead_ruum"},
    {"Виверна", &F::Image349, "Vyvern.png", &F::GoToLagerOrkov, "dead_viv"},
    {"Крепкий скелет", &F::Image381, "KrepkiSkeletLoc.png", &F::GoToGK0, "dead_krskel"},
    {"Капитан рыцарей Рарки", &F::Image350, "CaptainRarki.png", &F::GoToRuiniPolnolunia, "dead_rark"},
    {"Горгулья", &F::Image301, "GorguliaLoc.png", &F::GoToTP3, "dead_garg"},
    {"Гвардеец ада", &F::Image303, "GvardeecAdaLoc.png", &F::GoToTP4, "dead_gvard"},
    {"Хватафорс", &F::Image304, "HvataforsLoc.png", &F::GoToBO4, "dead_hvat"},
    {"Черная виверна", &F::Image305, "ChernaiaVivernaLoc.png", &F::GoToBCHD2, "dead_chviv"},
    {"Бельжевит", &F::Image306, "BelzhevitLoc.png", &F::GoToGK3, "dead_bel"},
    {"Королева гарпий", &F::Image351, "KorolevaGarpii.png", &F::GoToGG, "dead_korgar"},
    {"Черный Единорог", &F::Image352, "Edinorog.png", &F::GoToBCHD1, "dead_edin"},
    {"Наездница на виверне", &F::Image353, "Naezdnica.png", &F::GoToHM1, "dead_naezdviv"},
    {"Куру", &F::Image354, "Kuru.png", &F::GoToBCHD1, "dead_kuru"},
    {"Астарот", &F::Image355, "Astarot.png", &F::GoToGK2, "dead_astar"},
    {"Страж Метеоса", &F::Image356, "StrazshMeteosa.png", &F::GoToHM2, "dead_strazh"},
    {"Властитель земли", &F::Image357, "VlastitelZemli.png", &F::GoToBM1, "dead_vlastz"},
    {"Властитель яда", &F::Image358, "VlastitelIada.png", &F::GoToBM2, "dead_vlastya"},
    {"Огненный тиран", &F::Image359, "OgneniiTiran.png", &F::GoToBM4, "dead_vlastog"},
    {"Паладин Веньо", &F::Image360, "PaladinVenio.png", &F::GoToMZ3, "dead_astar"},
    {"Чернокнижник", &F::Image361, "Chernoknizhnik.png", &F::GoToMZ3, "dead_esk"},
    {"Волшебник Фео", &F::Image362, "VolshebnikFeo.png", &F::GoToMZ3, "dead_lil"},
    {"Лилит", &F::Image363, "Lilit.png", &F::GoToLJ2, "dead_lil"},
    {"Королева горишей", &F::Image364, "KorolevaGorishei.png", &F::GoToLJ3, "dead_gor"},
    {"Гигантский василиск", &F::Image365, "GigVasilisk.png", &F::GoToPPE0, "dead_gigv"},
    {"Огр-маг", &F::Image366, "Ogrmag.png", &F::GoToPPE0, "dead_ogrm"},
    {"Спектр", &F::Image367, "Spektr.png", &F::GoToPPE3, "dead_spec"},
    {"Королева Мав", &F::Image368, "KorolevaMav.png", &F::GoToHolmElfov, "dead_mav"},
    {"Огр-воин", &F::Image369, "OgrVoin.png", &F::GoToKM, "dead_ogrv"},
    {"O"
     "гр",
     &F::Image370, "Ogr.png", &F::GoToKM, "dead_ogr"},
    {"Стальной жук", &F::Image371, "StalnoiZhuk.png", &F::GoToLJ0, "dead_stzh"},
    {"Снежная королева", &F::Image372, "SnezhnaiaKoroleva.png", &F::GoToBezimPesher, "dead_snezh"},
    {"Урук-хай", &F::Image373, "UrukHai.png", &F::GoToLD3, "dead_uruk"},
    {"Эскуланус", &F::Image374, "Eskulanus.png", &F::GoToZabitRavnin, "dead_esk"},
    {"Дьявол", &F::Image375, "Diavol.png", &F::GoToHA3, "dead_vlastz"},
    {"Валакас", &F::Image377, "Valakas.png", &F::GoToHA4, "dead_bel"},
    {"Асмодей", &F::Image378, "Asmodei.png", &F::GoToHA4, "dead_hvat"},
    {"Спезион", &F::Image379, "Spezion.png", &F::GoToHA4, "dead_gvard"},
    {"Дейман", &F::Image380, "Deiman.png", &F::GoToHA4, "dead_garg"},
    {"Асуарт", &F::Image556, "chistm1.png", &F::GoToHA5, "dead_bel"},
    {"Адрамалех", &F::Image557, "chistm2.png", &F::GoToHA5, "dead_hvat"},
    {"Дагон", &F::Image558, "chistm3.png", &F::GoToHA5, "dead_gvard"},
    {"Данталиан", &F::Image559, "chistm4.png", &F::GoToHA5, "dead_garg"},
};
static_assert(std::size(BossList) == kBossCount);

// Two names hold a Latin small o among Cyrillic letters, as the server writes them; one of them
// also stands all in Cyrillic.
const TMobDeathSound MobDeathSounds[] = {
    {"Gremlin", {"Гремлин", "Хобгремлин"}},
    {"dead_female_1",
     {"Лучница света", "Гарпия", "Танцующая с мечом", "Демонесса", "Королева вампиров", "Рейнджер Метеоса"}},
    {"dead_female_2",
     {"Колдунья", "Странствующая колдунья", "Каспер", "Мудрая колдунья", "Мудрая ведьма", "Лучник Хванчон"}},
    {"Zhuki",
     {"Жук-носорог",
      "Жук-н"
      "o"
      "сорог",
      "Жук-мутант", "Астралодон", "Лангуст", "Мантис-убийца", "Ящер воды", "Тритон Тиропс", "Тритон Локсар"}},
    {"dead_kril",
     {"Стражник ада", "Призрак Акры", "Хонок", "Кукловод", "Седрах", "Детеныш дракона", "Стражник Метеоса"}},
    {"dead_small",
     {"Гоблин", "Камень чакры", "Болотный гремлин", "Личинка", "Замаскированный наблюдатель",
      "Рогатый надзиратель", "Ядовитый вредитель", "Боггарт", "Пикси", "Снимил", "Карлик"}},
    {"dead_male",
     {"Хобгоблин", "Гнолл-лучник", "Гнолл-воин", "Тритон", "Туранка-командир", "Кровожадный людоед", "Людоед",
      "Пазузу", "Рыцарь Бельжевита", "Король вампиров", "Снежный человек", "Берсерк Метеоса", "Спайк",
      "Тролль-воин", "Могучий орк", "Командир снежных орков", "Бывалый вояка"}},
    {"dead_liz",
     {"Пещерный паук", "Молодой тарантул", "Огненная саламандра", "Рак-отшельник", "Троглодит", "Гидра",
      "Алластиро", "Тень Метеоса", "Ящер", "Красношипый Фэнсер", "Пироман", "Глубоководная рыба", "Химера",
      "Молодой древень", "Могучий орк-лучник", "Рейвен", "Драконид", "Драконид-воин"}},
    {"dead_skelet",
     {"Скелет-уничтожитель", "Скелет-охотник", "Огненный скелет-охотник", "Огненный скелет-лучник",
      "Скелетон ада", "Огненный скелет-воин", "Наемный Убийца Танатоса", "Кровавый скелет-рыцарь",
      "Кровавый скелет", "Скелет-лучник", "Скелет-рыцарь", "Опытный скелет-рыцарь", "Скелетон",
      "Скелет-ох"
      "o"
      "тник",
      "Скелет", "Рыцарь Бельжевита", "Хранитель медной двери", "Рыцарский скелет-лучник",
      "Привратник каменных врат Драграм"}},
    {"dead_male_2",
     {"Страж древности", "Рыцарь Хванчон", "Сильный вурдалак", "Вурдалак", "Йети", "Блэр", "Огр-охотник",
      "Вождь троллей", "Разрушитель Метеоса", "Шаман созданий", "Огненная голова", "Проклятый вампир",
      "Туранка-командир", "Старший офицер Рарки", "Страж древности"}},
    {"dead_ork",
     {"Орк", "Орк-воин", "Вепрь-воин", "Копейщик Танатоса", "Повелитель боли", "Воин огня", "Призрак зимы"}},
    {"dead_pauk", {"Древопаук", "Собиратель рун", "Кошмар тьмы", "Кровожадный скорпион"}},
    {"dead_zombi", {"Зомби", "Лучник Танатоса", "Циклоп хаоса", "Живучий циклоп", "Циклоп-разрушитель"}},
    {"dead_kuk", {"Джаратан", "Кукла", "Шут"}},
    {"dead_onik", {"Онокентавр", "Онокентавр-хаоса", "Шут"}},
    {"dead_kuru", {"Маг света"}},
    {"dead_ogrv", {"Драконоборец"}},
};
static_assert(std::size(MobDeathSounds) == kMobDeathSoundCount);

QList<const TBoss*> BossesNamedIn(const QString& text) {
    QList<const TBoss*> named;
    for (const TBoss& boss : BossList)
        if (text.contains(QString::fromUtf8(boss.Name))) named << &boss;
    return named;
}

QStringList MobDeathSoundsOf(const QString& mob) {
    QStringList sounds;
    for (const TMobDeathSound& group : MobDeathSounds) {
        for (const char* name : group.Names) {
            if (!name) break;
            if (mob.contains(QString::fromUtf8(name))) {
                sounds << QString::fromLatin1(group.Sound);
                break;
            }
        }
    }
    return sounds;
}
