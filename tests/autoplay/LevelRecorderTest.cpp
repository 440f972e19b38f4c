// The per-level line of a headless run: its wording is what scripts and the README compare.

#include "autoplay/LevelRecorder.h"

#include <gtest/gtest.h>

// Compares whole lines for a win and for a loss derived from it. Between them they show both forms
// of the boss part: one boss of one down gives the hp alone, while 0 of 2 down adds the count in
// brackets.
TEST(LevelRecorder, FormatsTheLineWithTheSquadAtTheBossAfterTheWindow) {
    LevelRecorder::Report won;
    won.Level = 2;
    won.Recruited = 8;
    won.Lost = 4;
    won.Killed = 3;
    won.Bosses = 1;
    won.BossesKilled = 1;
    won.Window = "FinishUI";
    won.SquadAtBoss = 11;
    // Printed with one decimal, so 19.66 must come out as 19.7, rounded and not cut off.
    won.RunSeconds = 19.66f;
    won.BossSeconds = 8.5f;

    // Fields not set again below, such as Recruited and RunSeconds, carry over into the second
    // line.
    LevelRecorder::Report lostEarly = won; // never reached the boss: nobody stood there
    lostEarly.Level = 6;
    lostEarly.Bosses = 2;
    lostEarly.BossesKilled = 0;
    lostEarly.BossHp = 8000;
    lostEarly.Window = "FailUI";
    lostEarly.SquadAtBoss = 0;
    lostEarly.BossSeconds = 0;

    const struct {
        const LevelRecorder::Report& Report;
        const char* Line;
    } cases[] = {
        {won, "level 2: recruited 8, lost 4, killed 3, boss hp 0, window FinishUI, squad at boss 11 "
              "(run 19.7 s, boss 8.5 s)"},
        {lostEarly,
         "level 6: recruited 8, lost 4, killed 3, boss hp 8000 (0 of 2 bosses down), window FailUI, "
         "squad at boss 0 (run 19.7 s, boss 0.0 s)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelRecorder::Format(c.Report), c.Line);
}
