/*
 * Asks for 720 shot sounds within one second and checks that only four start, while another sound
 * starts on each request.
 */
#include "game/actors/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "framework/MusicManager.h"
#include "tests/common/GameFixture.h"

namespace {

class GameSoundsTest : public GameFixture {};

TEST_F(GameSoundsTest, ShotSoundsStartAtMostFourTimesASecondHoweverManyFiguresFire) {
    for (int frame = 0; frame < 60; ++frame) {
        for (int figure = 0; figure < 12; ++figure)
            GameSounds::Current().Shot();
        Frames(1);
    }
    EXPECT_EQ(GameSounds::Current().ShotsPlayed(), 4);
    GameSounds::Current().Play("Hit"); // other sounds are not held back
    GameSounds::Current().Play("Hit");
    int hits = 0;
    // A started sound is a child of the sound root bearing its name, so counting names counts
    // starts.
    for (Node* child : MusicManager::Instance().SoundRoot().Children())
        hits += child->Name() == "Hit";
    EXPECT_EQ(hits, 2);
}

} // namespace
