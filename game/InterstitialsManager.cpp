#include "game/InterstitialsManager.h"

#include <fmt/format.h>

#include "game/ServiceSingleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"

void InterstitialsManager::Awake() { ClaimInstance(current, this); }

void InterstitialsManager::Update() { timer += gameObject().engine().clock.DeltaTime(); }

void InterstitialsManager::ShowInterstitial(std::string_view plac) {
    platform::Debug::Log(fmt::format("Interstitial \"{}\": no advert network, nothing shown", plac));
}
