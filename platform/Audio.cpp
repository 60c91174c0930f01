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

}  // namespace platform
