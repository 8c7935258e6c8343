#include "tools/gameserver/character.h"

#include "tools/gameserver/lines.h"

#include <QSet>
#include <QStringList>

#include <climits>

namespace Character {

static_assert(kFields == 1890);

namespace {

enum class Kind { Int, Int64, Volume, Flag };

struct Value {
    int Field;  // from 1
    const char16_t* Key;
    Kind Type;
};

// Fields 16, 17, 19 and 22 to 24 are unused: always "0".
constexpr Value kValues[] = {
    {1, u"class", Kind::Int},
    {2, u"level", Kind::Int},
    {3, u"experience", Kind::Int64},
    {4, u"health", Kind::Int},
    {5, u"mana", Kind::Int},
    {6, u"silver", Kind::Int64},
    {7, u"premium_coins", Kind::Int},
    {8, u"transformation_seconds", Kind::Int},
    {9, u"premium_seconds", Kind::Int},
    {10, u"chat_ban_seconds", Kind::Int64},
    {11, u"speed_potion_seconds", Kind::Int},
    {12, u"fighting_spirit_seconds", Kind::Int},
    {13, u"rating", Kind::Int},
    {14, u"music", Kind::Volume},
    {15, u"sounds", Kind::Volume},
    {18, u"refuse_groups", Kind::Flag},
    {20, u"no_animation", Kind::Flag},
    {21, u"refuse_trades", Kind::Flag},
    {kFields, u"next_level_experience", Kind::Int64},
};

bool IsInt(const QString& text, int min = INT_MIN) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= min;
}

// An empty text for a value the client reads as its kind.
QString CheckValue(Kind kind, const QString& text) {
    bool ok = false;
    switch (kind) {
        case Kind::Int:
            ok = IsInt(text);
            break;
        case Kind::Int64:
            text.toLongLong(&ok);
            break;
        case Kind::Volume:
            ok = text == u"10" || text == u"0";
            if (!ok) return QStringLiteral("needs 10 (on) or 0 (off)");
            break;
        case Kind::Flag:
            for (const char16_t* f : {u"True", u"False", u"0", u"1"})
                ok = ok || text.compare(QStringView(f), Qt::CaseInsensitive) == 0;
            if (!ok) return QStringLiteral("needs True, False, 1 or 0");
            break;
    }
    return ok ? QString() : QStringLiteral("needs a whole number");
}

// The index of the i-th field of a slot (both from 0 in the list of fields).
int SlotField(int slot, int i) {
    return kFirstSlotField - 1 + slot * kFieldsPerSlot + i;
}

// "NAME | ITEM | COUNT | ENCHANT | DESCRIPTION" into the slot's five fields.
QString ParseSlot(const QString& text, QStringList& record) {
    record = text.split(u'|');
    if (record.size() != kFieldsPerSlot)
        return QStringLiteral("a slot needs name | item | count | enchant | description");
    for (QString& f : record) f = f.trimmed();
    if (!IsInt(record[1], 1)) return QStringLiteral("a slot's item needs a number from 1");
    if (!IsInt(record[2], 1)) return QStringLiteral("a slot's count needs a number from 1");
    if (!IsInt(record[3], 0)) return QStringLiteral("a slot's enchant needs a number from 0");
    return QString();
}

}  // namespace

bool Load(const QString& path, QString& payload, QString& error) {
    QStringList fields(kFields, QStringLiteral("0"));
    for (int slot = 0; slot < kSlots; ++slot) {
        fields[SlotField(slot, 0)].clear();                   // name
        fields[SlotField(slot, kFieldsPerSlot - 1)].clear();  // description
    }
    QSet<QString> given;
    const auto parse = [&](int, const QString& line) -> QString {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) return QStringLiteral("needs KEY = VALUE");
        QString key = line.left(eq).simplified();
        const QString value = line.mid(eq + 1).trimmed();
        int slot = 0;
        if (key.startsWith(QStringLiteral("slot "))) {
            bool ok = false;
            slot = key.mid(5).toInt(&ok);
            if (!ok || slot < 1 || slot > kSlots)
                return QStringLiteral("slot needs a number from 1 to %1").arg(kSlots);
            key = QStringLiteral("slot %1").arg(slot);  // "slot 07" is slot 7
        }
        if (given.contains(key)) return QStringLiteral("%1 given twice").arg(key);
        given.insert(key);
        if (slot > 0) {
            QStringList record;
            const QString why = ParseSlot(value, record);
            if (!why.isEmpty()) return why;
            for (int i = 0; i < kFieldsPerSlot; ++i) fields[SlotField(slot - 1, i)] = record[i];
            return QString();
        }
        for (const Value& v : kValues) {
            if (key != QStringView(v.Key)) continue;
            const QString why = CheckValue(v.Type, value);
            if (!why.isEmpty()) return key + u' ' + why;
            fields[v.Field - 1] = value;
            return QString();
        }
        return QStringLiteral("unknown key \"%1\"").arg(key);
    };
    if (!ReadLines(path, parse, error)) return false;
    payload = QStringLiteral("STATS|") + fields.join(u'|') + u'|';
    return true;
}

}  // namespace Character
