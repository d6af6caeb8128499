#include "core/SoundMgr.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace Game {

bool SoundMgr::IsSoundMuted() const {
    return SaveMgr::GetInt(PlayerDataKey::MuteSound) != 0;
}

bool SoundMgr::PlaySound(AudioName name, float minInterval, float volume) {
    if (name == AudioName::None || !Engine::HasContext()) return false;
    if (IsSoundMuted()) return false;
    const ResMgr* res = ResMgr::Instance();
    if (res == nullptr) return false;
    const auto clip = res->GetAudio(name);
    if (!clip) {
        Log::Error("SoundMgr.PlayAudio failed, audio:{0}", static_cast<int>(name));
        return false;
    }
    auto& ctx = Engine::Ctx();
    const double now = ctx.clock->RealTime();
    Engine::IAudioDevice* device = ctx.audio->Device();
    auto last = lastStarts.find(name);
    if (last != lastStarts.end() && last->second.voice >= 0 && device->IsPlaying(last->second.voice)) {
        const double age = now - last->second.realTime;
        // A negative guard: never while the earlier start still plays. A negative age is a start under an
        // earlier clock (a restarted app) and does not count.
        if (age >= 0 && (last->second.minInterval < 0 || age < last->second.minInterval)) return false;
    }
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    const int voice = device->Play(*clip, false, v);
    lastStarts[name] = LastStart{now, minInterval, voice};
    return voice >= 0;
}

} // namespace Game
