/*
 * Gives each screen event its own mp3 and plays it once, without looping, through one helper that
 * fixes the playback settings.
 */
#include "ScreenSounds.h"

#include "engine/audio/AudioEngine.h"

namespace ScreenSounds {
namespace {

void play(const char* file) { sky::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

void button() { play("button.mp3"); }
void purchase() { play("purchase.mp3"); }
void revive() { play("revive.mp3"); }
void playerDown() { play("playerDown.mp3"); }
void bossArrives() { play("bossWarning.mp3"); }

}  // namespace ScreenSounds
