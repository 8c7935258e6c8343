#include "tools/contentgen/catalog.h"

#include <algorithm>
#include <set>

namespace catalog {

namespace {

// Region hues of the backgrounds: each world area keeps one colour family.
constexpr int kDungeon = 350, kFurie = 100, kChz = 275, kBairon = 185, kRoden = 30;

}  // namespace

std::vector<Location> Locations() {
    const QString entry = QStringLiteral("Вход"), l1 = QStringLiteral("1 уровень"),
                  l2 = QStringLiteral("2 уровень");
    auto level = [](const char* place, const char* lvl) {
        return QString::fromUtf8(place) + QStringLiteral(" — ") + QString::fromUtf8(lvl);
    };
    std::vector<Location> out;
    // The dungeon groups: an entrance and two levels each.
    const std::pair<const char*, const char*> groups[] = {
        {"LT", "Лабиринт тьмы"},        {"OA", "Огненная аллея"},   {"RDB", "Руины древних Богов"},
        {"LN", "Потерянный некрополь"}, {"SP", "Сумрачный портал"}, {"BK", "Башня Крумы"},
        {"VA", "Владения Аида"},
    };
    for (const auto& [code, name] : groups) {
        const QString c = QString::fromLatin1(code), n = QString::fromUtf8(name);
        out.push_back({c + QStringLiteral("E.jpg"), n + QStringLiteral(" — ") + entry, kDungeon});
        out.push_back({c + QStringLiteral("1.jpg"), n + QStringLiteral(" — ") + l1, kDungeon});
        out.push_back({c + QStringLiteral("2.jpg"), n + QStringLiteral(" — ") + l2, kDungeon});
    }
    struct Row {
        const char* file;
        QString title;
        int hue;
        const char* layout = "";
    };
    const Row rows[] = {
        {"LesGremlinov.jpg", QStringLiteral("Лес Гремлинов"), kFurie},
        {"PoleGoblinov.jpg", QStringLiteral("Поле Гоблинов"), kFurie},
        {"OplotGnollov.jpg", QStringLiteral("Оплот Гноллов"), kFurie},
        {"BeregTritonov.jpg", QStringLiteral("Берег Тритонов"), kFurie},
        {"LagerOrkov.jpg", QStringLiteral("Лагерь Орков"), kFurie},
        {"TP2.jpg", level("Темные Пещеры", "Второй уровень"), kFurie},
        {"TP3.jpg", level("Темные Пещеры", "Третий уровень"), kFurie},
        {"TP4.jpg", level("Темные Пещеры", "Четвертый уровень"), kFurie},
        {"BO2.jpg", level("Башня Огня", "Второй уровень"), kFurie},
        {"BO3.jpg", level("Башня Огня", "Третий уровень"), kFurie},
        {"BO4.jpg", level("Башня Огня", "Четвертый уровень"), kFurie},
        {"PodzemVallefora.jpg", QStringLiteral("Подземелье Валлефора"), kFurie},
        {"RuiniPolnolunia.jpg", QStringLiteral("Руины Полнолуния"), kFurie},
        {"HR.jpg", QStringLiteral("Храм раздора"), kChz},
        {"PN1.jpg", level("Подземелье нежити", "Первый уровень"), kChz},
        {"PN2.jpg", level("Подземелье нежити", "Второй уровень"), kChz},
        {"PN3.jpg", level("Подземелье нежити", "Третий уровень"), kChz},
        {"GG.jpg", QStringLiteral("Гнездовье Гарпий"), kChz},
        {"bchd1.jpg", level("Болото Черного Дракона", "Внешний уровень"), kChz, "BCHD1"},
        {"bchd2.jpg", level("Болото Черного Дракона", "Внутренний уровень"), kChz, "BCHD2"},
        {"GK0.jpg", level("Гробница Короля", "Внешний уровень"), kChz},
        {"GK1.jpg", level("Гробница Короля", "Первый уровень"), kChz},
        {"GK2.jpg", level("Гробница Короля", "Второй уровень"), kChz},
        {"GK3.jpg", level("Гробница Короля", "Третий уровень"), kChz},
        {"HM1.jpg", level("Храм Метеоса", "Внешний уровень"), kChz},
        {"HM2.jpg", level("Храм Метеоса", "Внутренний уровень"), kChz},
        {"BM1.jpg", level("Башня Метеоса", "Первый уровень"), kChz},
        {"BM2.jpg", level("Башня Метеоса", "Второй уровень"), kChz},
        {"BM4.jpg", level("Башня Метеоса", "Четвертый уровень"), kChz},
        {"MG1.jpg", level("Мертвый город", "Внешний уровень"), kChz},
        {"MG2.jpg", level("Мертвый город", "Внутренний уровень"), kChz},
        {"MZ1.jpg", level("Мистические земли", "Первый уровень"), kChz},
        {"MZ2.jpg", level("Мистические земли", "Второй уровень"), kChz},
        {"MZ3.jpg", level("Мистические земли", "Третий уровень"), kChz},
        {"LJ0.jpg", level("Логово Жуков", "Внешний уровень"), kBairon},
        {"LJ1.jpg", level("Логово Жуков", "Первый уровень"), kBairon},
        {"LJ2.jpg", level("Логово Жуков", "Второй уровень"), kBairon},
        {"LJ3.jpg", level("Логово Жуков", "Третий уровень"), kBairon},
        {"PPE0.jpg", level("Подводная пещера Эгира", "Внешний уровень"), kBairon},
        {"PPE2.jpg", level("Подводная пещера Эгира", "Второй уровень"), kBairon},
        {"PPE3.jpg", level("Подводная пещера Эгира", "Третий уровень"), kBairon},
        {"HolmElfov.jpg", QStringLiteral("Холм Эльфов"), kBairon},
        {"KM.jpg", QStringLiteral("Каменный молот"), kBairon},
        {"PDP1.jpg", level("Пещера древних пиратов", "Первый уровень"), kBairon},
        {"PDP2.jpg", level("Пещера древних пиратов", "Второй уровень"), kBairon},
        {"PE1.jpg", level("Пристанище еретиков", "Внешний уровень"), kBairon},
        {"PE2.jpg", level("Пристанище еретиков", "Внутренний уровень"), kBairon},
        {"AlleiaDjaratan.jpg", QStringLiteral("Аллея Джаратан"), kRoden},
        {"ZabroshDerevnia.jpg", QStringLiteral("Заброшенная деревня"), kRoden},
        {"BezimPesher.jpg", QStringLiteral("Безымянная пещера"), kRoden},
        {"LD1.jpg", level("Лестница Древних", "Первый уровень"), kRoden},
        {"LD2.jpg", level("Лестница Древних", "Второй уровень"), kRoden},
        {"LD3.jpg", level("Лестница Древних", "Третий уровень"), kRoden},
        {"SvatZemIlum.jpg", QStringLiteral("Святые земли Иллюмина"), kRoden},
        {"ZabitRavnin.jpg", QStringLiteral("Забытая равнина"), kRoden},
        {"HA1.jpg", level("Холмы Ада", "Внешний уровень"), kRoden},
        {"HA2.jpg", level("Холмы Ада", "Внутренний уровень"), kRoden},
        {"HA31.jpg", level("Холмы Ада", "АД"), kRoden, "HA3"},
        {"VishiiKrug.jpg", level("Холмы Ада", "Высший круг"), kRoden, "HA4"},
        {"chist.jpg", level("Холмы Ада", "Чистилище"), kRoden, "HA5"},
    };
    for (const Row& r : rows)
        out.push_back({QString::fromLatin1(r.file), r.title, r.hue, QString::fromLatin1(r.layout)});
    return out;
}

std::vector<Boss> Bosses() {
    const std::pair<const char*, const char*> rows[] = {
        {"ChabonLoc.png", "Чабон"},
        {"Shram.png", "Шрам"},
        {"Demon.png", "Огненный демон"},
        {"KaballoLoc.png", "Кабалло"},
        {"TritonLoc.png", "Гигантский тритон"},
        {"RuumLoc.png", "Руум"},
        {"Vyvern.png", "Виверна"},
        {"KrepkiSkeletLoc.png", "Крепкий скелет"},
        {"CaptainRarki.png", "Капитан рыцарей Рарки"},
        {"GorguliaLoc.png", "Горгулья"},
        {"GvardeecAdaLoc.png", "Гвардеец ада"},
        {"HvataforsLoc.png", "Хватафорс"},
        {"ChernaiaVivernaLoc.png", "Черная виверна"},
        {"BelzhevitLoc.png", "Бельжевит"},
        {"KorolevaGarpii.png", "Королева гарпий"},
        {"Edinorog.png", "Черный Единорог"},
        {"Naezdnica.png", "Наездница на виверне"},
        {"Kuru.png", "Куру"},
        {"Astarot.png", "Астарот"},
        {"StrazshMeteosa.png", "Страж Метеоса"},
        {"VlastitelZemli.png", "Властитель земли"},
        {"VlastitelIada.png", "Властитель яда"},
        {"OgneniiTiran.png", "Огненный тиран"},
        {"PaladinVenio.png", "Паладин Веньо"},
        {"Chernoknizhnik.png", "Чернокнижник"},
        {"VolshebnikFeo.png", "Волшебник Фео"},
        {"Lilit.png", "Лилит"},
        {"KorolevaGorishei.png", "Королева горишей"},
        {"GigVasilisk.png", "Гигантский василиск"},
        {"Ogrmag.png", "Огр-маг"},
        {"Spektr.png", "Спектр"},
        {"KorolevaMav.png", "Королева Мав"},
        {"OgrVoin.png", "Огр-воин"},
        {"Ogr.png",
         "O"
         "гр"},  // a Latin O, as the server and the tap zone write it
        {"StalnoiZhuk.png", "Стальной жук"},
        {"SnezhnaiaKoroleva.png", "Снежная королева"},
        {"UrukHai.png", "Урук-хай"},
        {"Eskulanus.png", "Эскуланус"},
        {"Diavol.png", "Дьявол"},
        {"Valakas.png", "Валакас"},
        {"Asmodei.png", "Асмодей"},
        {"Spezion.png", "Спезион"},
        {"Deiman.png", "Дейман"},
        {"chistm1.png", "Асуарт"},
        {"chistm2.png", "Адрамалех"},
        {"chistm3.png", "Дагон"},
        {"chistm4.png", "Данталиан"},
    };
    std::vector<Boss> out;
    for (const auto& [file, name] : rows) out.push_back({QString::fromLatin1(file), QString::fromUtf8(name)});
    return out;
}

QList<int> ItemIds() {
    const std::set<int> ids = {
        // enchant materials
        21,
        27,
        30,
        31,
        75,
        76,
        421,
        427,
        553,
        // effect icons
        101,
        102,
        178,
        179,
        246,
        248,
        250,
        252,
        254,
        256,
        258,
        306,
        308,
        310,
        312,
        314,
        316,
        319,
        321,
        323,
        325,
        327,
        330,
        332,
        334,
        443,
        445,
        447,
        449,
        508,
        509,
        510,
        511,
        512,
        513,
        555,
        565,
        567,
        569,
        618,
    };
    return QList<int>(ids.begin(), ids.end());
}

QList<int> ItemPictures(const QList<int>& formIds) {
    const QList<int> own = ItemIds();
    std::set<int> all(own.begin(), own.end());
    all.insert(formIds.begin(), formIds.end());
    all.erase(0);
    return QList<int>(all.begin(), all.end());
}

QStringList Sounds() {
    QStringList out = {
        // account, chat and travel
        QStringLiteral("login"),
        QStringLiteral("Announce"),
        QStringLiteral("Teleport"),
        // fight
        QStringLiteral("krit"),
        QStringLiteral("biff"),
        QStringLiteral("Drop_Silver"),
        // items
        QStringLiteral("hills"),
        QStringLiteral("wear_item"),
        QStringLiteral("drop_item"),
        QStringLiteral("roll_enchant"),
        QStringLiteral("enchant"),
        QStringLiteral("fail_enchant"),
        // mob deaths
        QStringLiteral("Gremlin"),
        QStringLiteral("dead_female_1"),
        QStringLiteral("dead_female_2"),
        QStringLiteral("Zhuki"),
        QStringLiteral("dead_kril"),
        QStringLiteral("dead_small"),
        QStringLiteral("dead_male"),
        QStringLiteral("dead_liz"),
        QStringLiteral("dead_skelet"),
        QStringLiteral("dead_male_2"),
        QStringLiteral("dead_ork"),
        QStringLiteral("dead_pauk"),
        QStringLiteral("dead_zombi"),
        QStringLiteral("dead_kuk"),
        QStringLiteral("dead_onik"),
        QStringLiteral("dead_kuru"),
        QStringLiteral("dead_ogrv"),
        // boss deaths
        QStringLiteral("dead_chab"),
        QStringLiteral("dead_shram"),
        QStringLiteral("dead_ogn"),
        QStringLiteral("dead_cabal"),
        QStringLiteral("dead_trit"),
        QStringLiteral("dead_ruum"),
        QStringLiteral("dead_viv"),
        QStringLiteral("dead_krskel"),
        QStringLiteral("dead_rark"),
        QStringLiteral("dead_garg"),
        QStringLiteral("dead_gvard"),
        QStringLiteral("dead_hvat"),
        QStringLiteral("dead_chviv"),
        QStringLiteral("dead_bel"),
        QStringLiteral("dead_korgar"),
        QStringLiteral("dead_edin"),
        QStringLiteral("dead_naezdviv"),
        QStringLiteral("dead_astar"),
        QStringLiteral("dead_strazh"),
        QStringLiteral("dead_vlastz"),
        QStringLiteral("dead_vlastya"),
        QStringLiteral("dead_vlastog"),
        QStringLiteral("dead_esk"),
        QStringLiteral("dead_lil"),
        QStringLiteral("dead_gor"),
        QStringLiteral("dead_gigv"),
        QStringLiteral("dead_ogrm"),
        QStringLiteral("dead_spec"),
        QStringLiteral("dead_mav"),
        QStringLiteral("dead_ogr"),
        QStringLiteral("dead_stzh"),
        QStringLiteral("dead_snezh"),
        QStringLiteral("dead_uruk"),
        // effect starts
        QStringLiteral("begun"),
        QStringLiteral("gnev"),
        QStringLiteral("lovk"),
        QStringLiteral("covering_totem"),
        QStringLiteral("mental"),
        QStringLiteral("provor"),
        QStringLiteral("konc"),
        QStringLiteral("life_totem"),
        QStringLiteral("veter"),
        QStringLiteral("yar"),
        QStringLiteral("iskazh"),
        QStringLiteral("skor"),
        QStringLiteral("sword_master"),
        QStringLiteral("levitation"),
        QStringLiteral("razr"),
        QStringLiteral("zak"),
        QStringLiteral("Totem_Attack"),
        QStringLiteral("ukrep"),
        QStringLiteral("bers"),
        QStringLiteral("vamp"),
        QStringLiteral("ukl"),
    };
    // The hit and miss sounds carry a random digit.
    for (int i = 0; i <= 5; ++i) out << QStringLiteral("hit%1").arg(i);
    for (int i = 0; i <= 8; ++i) out << QStringLiteral("miss%1").arg(i);
    return out;
}

QStringList Music() {
    return {QStringLiteral("inven.mp3"), QStringLiteral("furie.mp3"), QStringLiteral("chz.mp3"),
            QStringLiteral("bai.mp3"), QStringLiteral("roden.mp3")};
}

}  // namespace catalog
