/*
 * Builds a scene with one object per service and checks how the services behave across scene
 * loads, dependency checks, sounds and adverts. The tests reach the services through their static
 * instance accessors, which give null until a scene holding them has loaded. The analytics backend
 * answers its dependency check on another thread and handles the answer in a later frame, so tests
 * wait for the thread first and then run a frame. Sent events, played sounds and log lines are
 * read back from the fixture's recorders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AdvertisementManager.h"
#include "game/AnalyticsBackendManager.h"
#include "game/AnalyticsManager.h"
#include "game/AudioManager.h"
#include "game/InterstitialsManager.h"
#include "frontend/SocialSdk.h"
#include "frontend/SocialSdkManager.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::GameObject;

// A scene holding one of each service, like the main menu, plus an object that belongs to the scene.
void BuildServices(platform::Engine& engine) {
    engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    engine.CreateObject("AnalyticsBackend")->AddComponent<AnalyticsBackendManager>();
    engine.CreateObject("SocialSdk")->AddComponent<SocialSdkManager>();
    engine.CreateObject("Adverts")->AddComponent<AdvertisementManager>();
    engine.CreateObject("Interstitials")->AddComponent<InterstitialsManager>();
    // The audio manager shares its object with an AudioSource, which is added first, and gets the
    // clip name that the sound test later expects from PlayPunchSfx.
    GameObject* audio = engine.CreateObject("Audio");
    audio->AddComponent<platform::AudioSource>();
    audio->AddComponent<AudioManager>()->punchSfx = "punch";
    engine.CreateObject("SceneOnly");
}

class ServicesTest : public test::FrontendTest {
protected:
    ServicesTest() {
        // Scenes are registered by name with a function that fills them, so loading "Services"
        // twice runs BuildServices twice and makes a second set of objects.
        engine().RegisterScene("Services", BuildServices);
        engine().RegisterScene("Other", [](platform::Engine& engine) { engine.CreateObject("OtherScene"); });
    }

    void Load(const char* scene) {
        engine().LoadScene(scene);
        Frames(1);
    }

    // Looks at root objects only, so a service counts here only while its object stands at the top
    // of the scene tree.
    int Count(const std::string& name) {
        int count = 0;
        for (const auto& root : engine().Roots())
            if (root->name == name) ++count;
        return count;
    }

    // Waits for the check's thread, then gives the backend a frame to take the answer. With no
    // backend instance it just runs the frame.
    void Settle() {
        if (auto* backend = AnalyticsBackendManager::Instance()) backend->WaitForCheck();
        Frames(1);
    }
};

TEST_F(ServicesTest, ServicesSurviveSceneLoadsAndLaterCopiesRemoveThemselves) {
    Load("Services");
    AnalyticsManager* analyticsInstance = AnalyticsManager::Instance();
    AudioManager* audioInstance = AudioManager::Instance();
    AdvertisementManager* advertsInstance = AdvertisementManager::instance();
    ASSERT_NE(analyticsInstance, nullptr);
    ASSERT_NE(audioInstance, nullptr);
    EXPECT_EQ(SocialSdk::Current().Activations(), 1);

    // SceneOnly goes with its scene while the analytics instance stays the same object, which
    // tells a service that is kept from one that is made anew.
    Load("Other");
    EXPECT_EQ(Count("SceneOnly"), 0);
    EXPECT_EQ(AnalyticsManager::Instance(), analyticsInstance);

    Load("Services");  // a second copy of every service for one frame
    // Load already ran one frame with the copies in place; this second frame is the one after
    // which a single object of each name must be left.
    Frames(1);
    for (const char* name : {"Analytics", "AnalyticsBackend", "SocialSdk", "Adverts", "Interstitials", "Audio"})
        EXPECT_EQ(Count(name), 1) << name;
    EXPECT_EQ(AnalyticsManager::Instance(), analyticsInstance);
    EXPECT_EQ(AudioManager::Instance(), audioInstance);
    EXPECT_EQ(AdvertisementManager::instance(), advertsInstance);
    // The social SDK's copy reports its activation before it goes.
    EXPECT_EQ(SocialSdk::Current().Activations(), 2);
    EXPECT_TRUE(SocialSdk::Current().IsInitialized());
    Settle();
}

TEST_F(ServicesTest, NoInstanceMeansNothingIsSent) {
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
    Load("Services");
    // The event is sent only once the scene has provided an instance, and the record must hold
    // that one event and nothing from the loading itself.
    AnalyticsManager::Instance()->SendEvent("Roll");
    EXPECT_EQ(Events(), std::vector<std::string>{"Roll"});
    Settle();
}

TEST_F(ServicesTest, DependencyCheckRunsInTheBackgroundAndItsAnswerIsHandledInAFrame) {
    Load("Services");
    auto* backend = AnalyticsBackendManager::Instance();
    Frames(1);  // Start: the check begins on its thread
    backend->WaitForCheck();
    // The thread has finished by now, yet the answer still counts as not given: it is taken over
    // in a frame, not on the thread.
    EXPECT_FALSE(backend->CheckAnswered());
    EXPECT_FALSE(world.log().Contains("Enabling data collection."));
    Frames(1);
    EXPECT_TRUE(backend->CheckAnswered());
    EXPECT_EQ(backend->GetDependencyStatus(), AnalyticsClient::DependencyStatus::Available);
    EXPECT_TRUE(world.log().Contains("Enabling data collection."));
    EXPECT_TRUE(analytics->CollectionEnabled());
}

TEST_F(ServicesTest, AFailedDependencyCheckIsLoggedAndEventsStillGoOut) {
    analytics = std::make_shared<AnalyticsClient>(analyticsLines,
                                                  [] { return AnalyticsClient::DependencyStatus::UnavailablePermission; });
    // The replacement client is set before the scene loads, so that the backend's check meets the
    // one that reports UnavailablePermission.
    AnalyticsClient::SetCurrent(analytics);
    Load("Services");
    // Settling twice is needed: the first frame after the load has not begun the check, so the
    // first call's frame starts it, and the second call waits for it and lets a frame handle the
    // answer.
    Settle();
    Settle();
    auto* backend = AnalyticsBackendManager::Instance();
    EXPECT_EQ(backend->GetDependencyStatus(), AnalyticsClient::DependencyStatus::UnavailablePermission);
    EXPECT_FALSE(world.log().Contains("Enabling data collection."));
    bool reported = false;
    // Level and text must match on the same entry; the right text at another level would not
    // count.
    for (const auto& entry : world.log().entries)
        reported |= entry.level == platform::LogLevel::Error &&
                    entry.text == "Could not resolve all analytics dependencies: UnavailablePermission";
    EXPECT_TRUE(reported);
    AnalyticsManager::Instance()->SendEvent("Win");
    EXPECT_EQ(Events(), std::vector<std::string>{"Win"});
}

// Without a backend's device, as in every headless command, nothing is kept per clip: a session of
// thousands of runs once grew by every sound they played.
TEST(AudioDeviceTest, TheHeadlessDefaultKeepsNoClip) {
    platform::AudioDevice::SetCurrent(nullptr);
    // A dynamic_cast on a pointer gives null for another type, so null here means the default
    // device is not the recording one.
    EXPECT_EQ(dynamic_cast<platform::RecordingAudio*>(&platform::AudioDevice::Current()), nullptr);
}

TEST_F(ServicesTest, TwoHitsInOneFrameBothSoundAtTheVolumeAsked) {
    Load("Services");
    AudioManager::Instance()->PlayPunchSfx();
    AudioManager::Instance()->PlaySfx("coin", 0.5f);
    AudioManager::Instance()->PlayPunchSfx();
    // No frame has run since the first sound, so all three must already be recorded. The size is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(audio->played.size(), 3u);
    EXPECT_EQ(audio->played[0].clip, "punch");
    EXPECT_EQ(audio->played[0].volume, 1);
    EXPECT_EQ(audio->played[1].volume, 0.5f);
    EXPECT_EQ(audio->played[2].clip, "punch");
    EXPECT_EQ(audio->played[2].volume, 1);
    Settle();
}

TEST_F(ServicesTest, InterstitialTimerCountsScaledTimeAndRewardedVideoEndResetsIt) {
    Load("Services");
    engine().clock.timeScale = 2;
    // Half a second of real time at time scale 2 makes 0.5 * 2 = 1.0 on the timer; the tolerance
    // allows for adding up many small frame times.
    world.RunFor(0.5);
    auto* interstitials = InterstitialsManager::instance();
    EXPECT_NEAR(interstitials->Timer(), 1.0, 1e-4);
    AdvertisementManager::instance()->RewardedVideoAdEnded();
    // Read with no frame in between, so the timer is exactly 0 here.
    EXPECT_EQ(interstitials->Timer(), 0);
    Settle();
}

TEST_F(ServicesTest, TheVideoIsNeverAvailable) {
    Load("Services");
    auto* adverts = AdvertisementManager::instance();
    EXPECT_FALSE(adverts->IsVideoAvailable());
    // The callbacks of a video that starts and is clicked must not make one available either.
    adverts->OnRewardedVideoStarted();
    adverts->OnRewardedVideoClicked();
    EXPECT_FALSE(adverts->IsVideoAvailable());
    Settle();
}

}  // namespace
