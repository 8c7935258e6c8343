#pragma once
// The bosses, in the order in which every boss message tests them: the name as the server sends
// it, the picture over its location (opacity 1 alive, 0 dead) and the file it is loaded from, the
// travel action that loads it, and the death sound.
#include "form1_components.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct TBoss {
    const char* Name;  // UTF-8, compared exactly
    TImage* TForm1Components::*Picture;
    const char* File;
    TAction* TForm1Components::*Action;
    const char* DeathSound;
};

constexpr int kBossCount = 47;
extern const TBoss BossList[kBossCount];

// The bosses whose names occur in text (case-sensitive), in table order: a line may name several.
QList<const TBoss*> BossesNamedIn(const QString& text);

// The mobs' death sounds: a group's sound plays when any of its names occurs in the mob's name
// (case-sensitive). A name may stand in two groups, or hold a name of another group: such a mob
// plays every group's sound.
constexpr int kMobNamesMax = 19;
struct TMobDeathSound {
    const char* Sound;
    std::array<const char*, kMobNamesMax> Names;  // UTF-8; the places after the last are null
};

constexpr int kMobDeathSoundCount = 17;
extern const TMobDeathSound MobDeathSounds[kMobDeathSoundCount];

// The sounds of the groups that name mob, in table order, each group once.
QStringList MobDeathSoundsOf(const QString& mob);
