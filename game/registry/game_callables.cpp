/*
 * Binds type and operation names found in scene files to calls on the game's services and
 * components. Each class is registered once and its operations are chained onto that registration.
 * MoneyService, SoundHolder and LevelManager also give a function returning their default
 * instance, which is how a call without a target reaches them; the other classes are registered
 * without one. Where a method takes more than an event supplies, a lambda sits between and fills
 * in the rest.
 */
#include "game/registry/game_callables.h"

#include "engine/core/transform.h"
#include "game/audio/sound_holder.h"
#include "game/economy/money_animation.h"
#include "game/economy/money_bank_flight.h"
#include "game/economy/money_service.h"
#include "game/frame/level_manager.h"
#include "game/ui/ui_gallery.h"

namespace dabble {

void RegisterGameCallables(CallableTypes& c) {
  c.Register<MoneyService>("MoneyService", [] { return MoneyService::Default(); })
      .Operation("AddMoney", &MoneyService::AddMoney)
      .Operation("SpendMoney", &MoneyService::SpendMoney)
      .Operation("AddBank", &MoneyService::AddBank)
      .Operation("ReleaseBank", [](MoneyService& m, uint64_t count) { m.ReleaseBank(count); })
      // Nothing when the bank is empty: no store write and no event for nothing.
      .Operation("ReleaseWholeBank", [](MoneyService& m) {
        if (m.GetBank() > 0) m.ReleaseBank();
      });
  // No default instance is given here, so an event has to name the MoneyAnimation it means.
  c.Register<MoneyAnimation>("MoneyAnimation")
      .Operation("PlayMoneyUpAnim",
                 [](MoneyAnimation& a, float x, float y, float z, float scale, bool worldPosition,
                    bool arcTrajectory) {
                   // The position arrives as three plain floats and is joined here; the empty
                   // braces fill the one parameter that events do not offer.
                   a.PlayMoneyUpAnim(Vec3(x, y, z), scale, {}, worldPosition, arcTrajectory);
                 })
      // From an object's place: a UI object's is its screen position, a world object's is
      // projected through the main camera.
      .Operation("PlayFrom", [](MoneyAnimation& a, Transform* from, float scale, bool worldPosition,
                                bool arcTrajectory) {
        // An event whose object is null plays nothing.
        if (from) a.PlayMoneyUpAnim(from->Position(), scale, {}, worldPosition, arcTrajectory);
      });
  c.Register<MoneyBankFlight>("MoneyBankFlight").Operation("Play", &MoneyBankFlight::Play);
  // Events choose the pack and the id; the last argument is fixed to false for them.
  c.Register<SoundHolder>("SoundHolder", [] { return SoundHolder::Default(); })
      .Operation("PlayFromSoundPack", [](SoundHolder& h, Scene& scene, std::string_view pack,
                                         int id) { h.PlayFromSoundPack(scene, pack, id, false); });
  c.Register<UIGallery>("UIGallery")
      .Operation("Open", &UIGallery::Open)
      .Operation("Close", &UIGallery::Close)
      .Operation("OpenPicture", [](UIGallery& g, uint32_t index) { g.OpenPicture(index); })
      .Operation("CloseViewer", &UIGallery::CloseViewer);
  c.Register<LevelManager>("LevelManager", [] { return LevelManager::Default(); })
      .Operation("StartLevel", &LevelManager::StartLevel)
      .Operation("RestartLevel", &LevelManager::RestartLevel)
      .Operation("NextLevel", &LevelManager::NextLevel);
}

}  // namespace dabble
