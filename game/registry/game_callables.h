#pragma once
// The game's operations that authored events in its scene files may call.
#include "engine/core/callable_types.h"

namespace dabble {

// MoneyService (AddMoney, SpendMoney, AddBank, ReleaseBank, ReleaseWholeBank), MoneyAnimation
// (PlayMoneyUpAnim, PlayFrom), MoneyBankFlight.Play, SoundHolder.PlayFromSoundPack, UIGallery
// (Open, Close, OpenPicture, CloseViewer) and LevelManager (StartLevel, RestartLevel, NextLevel).
// Services take calls without a target.
void RegisterGameCallables(CallableTypes& callables);

}  // namespace dabble
