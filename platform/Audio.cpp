/*
 * Routes the static accessors of AudioDevice and Vibrator through one CurrentService holder each.
 */
#include "platform/Audio.h"

#include "platform/CurrentService.h"

namespace platform {

using CurrentDevice = CurrentService<AudioDevice, SilentAudio>;
AudioDevice& AudioDevice::Current() { return CurrentDevice::Get(); }
void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) { CurrentDevice::Set(std::move(device)); }

using CurrentVibrator = CurrentService<Vibrator, Vibrator>;
// Vibrator can fill both template arguments because it is not abstract; AudioDevice is, hence
// SilentAudio.
Vibrator& Vibrator::Current() { return CurrentVibrator::Get(); }
void Vibrator::SetCurrent(std::shared_ptr<Vibrator> vibrator) { CurrentVibrator::Set(std::move(vibrator)); }

}  // namespace platform
