#include "platform/Audio.h"

namespace platform {

namespace {
std::shared_ptr<AudioDevice>& Device() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<RecordingAudio>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return *Device(); }
void AudioDevice::SetCurrent(std::shared_ptr<AudioDevice> device) {
    Device() = device ? std::move(device) : std::make_shared<RecordingAudio>();
}

namespace {
std::shared_ptr<Vibrator>& CurrentVibrator() {
    static std::shared_ptr<Vibrator> vibrator = std::make_shared<Vibrator>();
    return vibrator;
}
}  // namespace

Vibrator& Vibrator::Current() { return *CurrentVibrator(); }
void Vibrator::SetCurrent(std::shared_ptr<Vibrator> vibrator) {
    CurrentVibrator() = vibrator ? std::move(vibrator) : std::make_shared<Vibrator>();
}

}  // namespace platform
