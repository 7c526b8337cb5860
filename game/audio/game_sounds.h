#pragma once
// The game's sounds, synthesised at start-up: every pack the game plays by key ("Music",
// "CoinDing", "Win", "Fail", "Clean", "Wash", "UIClick", and the step sounds "Whoosh" and
// "Pop"). One-shots sit at about -18 dBFS RMS with peaks at most -1 dBFS, the tap ("UIClick")
// 6 dB over the music; the music is made so that it is heard at about -20 dBFS RMS; loops
// ("Music", "Wash") join end to start without a seam, and every other clip fades in and out
// over a few milliseconds. The same bytes come out on every run.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/audio/sound_pack.h"

namespace dabble {

// The audio device mixes a mono clip to both stereo channels 4.5 dB down (measured on the
// captured mix), so the music is made that much louder than it is meant to be heard.
constexpr float kMixLossDb = 4.5f;
constexpr float kMusicRmsDb = -20.0f + kMixLossDb;  // heard at -20 dBFS RMS
constexpr float kTapRmsDb = kMusicRmsDb + 6.0f;

// Track 0 is cheerful (116 BPM), track 1 calmer (100 BPM); each loops.
std::shared_ptr<AudioClip> MakeMusicTrack(int index);
// Variants per pack: CoinDing 2, Win 2, Fail 2, Clean 1, Wash 1, UIClick 1, Whoosh 2, Pop 2.
std::shared_ptr<AudioClip> MakeCoinDing(int variant);
std::shared_ptr<AudioClip> MakeWin(int variant);
std::shared_ptr<AudioClip> MakeFail(int variant);
std::shared_ptr<AudioClip> MakeClean();
std::shared_ptr<AudioClip> MakeWash();
std::shared_ptr<AudioClip> MakeUIClick();
std::shared_ptr<AudioClip> MakeWhoosh(int variant);
std::shared_ptr<AudioClip> MakePop(int variant);

// Every pack, music included.
std::vector<SoundPack> MakeGameSoundPacks();

}  // namespace dabble
