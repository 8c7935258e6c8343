#pragma once
// The bosses, in the order in which every boss message tests them: the name as the server sends
// it, the picture over its location (opacity 1 alive, 0 dead) and the file it is loaded from, the
// travel action that loads it, and the death sound.
#include "form1_components.h"

struct TBoss {
    const char* Name;  // UTF-8, compared exactly
    TImage* TForm1Components::*Picture;
    const char* File;
    TAction* TForm1Components::*Action;
    const char* DeathSound;
};

constexpr int kBossCount = 47;
extern const TBoss BossList[kBossCount];
