#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/Pool.h"

using namespace platform;

namespace {

#ifdef TAVRINEL_POOL_HEAP
struct Payload : Component {
    std::uint64_t value = 0;
    char bulk[200] = {};
};

Routine Holding(int** local) {
    int held = 7;
    *local = &held;  // lives in the routine's frame
    for (;;) co_await NextFrame{};
}
#endif

}  // namespace

// Blocks of every size class, taken and given back in a mixed order, never overlap and keep what
// was written into them.
TEST(PoolTest, BlocksOfEverySizeStayApartThroughReuse) {
    struct Taken {
        unsigned char* block;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Taken> taken;
    unsigned char mark = 0;
    const auto take = [&](std::size_t size) {
        auto* block = static_cast<unsigned char*>(pool::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        ++mark;
        for (std::size_t i = 0; i < size; ++i) block[i] = mark;
        taken.push_back({block, size, mark});
    };
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size = 1; size <= pool::Largest + 100; size += 7) take(size);
        // Give back every other block; the next round takes them again.
        for (std::size_t i = taken.size(); i-- > 0;)
            if (i % 2 == 0) {
                pool::Free(taken[i].block, taken[i].size);
                taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }
    for (const Taken& t : taken)
        for (std::size_t i = 0; i < t.size; ++i) ASSERT_EQ(t.block[i], t.mark) << "block of " << t.size << " bytes";
    for (const Taken& t : taken) pool::Free(t.block, t.size);
}

// The sanitizer build takes objects, components and routine frames from the heap one by one, so a
// use after free of any of them is still reported.
TEST(PoolTest, TheSanitizerStillCatchesAUseAfterFree) {
#ifndef TAVRINEL_POOL_HEAP
    GTEST_SKIP() << "only the sanitizer build can tell";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto afterDestroy = [](auto&& read) {
        Engine engine;
        backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
        GameObject* object = engine.CreateObject("doomed");
        Payload* payload = object->AddComponent<Payload>();
        int* local = nullptr;
        payload->StartRoutine(Holding(&local));
        backend.Frame();
        object->Destroy();
        backend.Frame();
        read(object, payload, local);
    };
    EXPECT_DEATH(afterDestroy([](GameObject* o, Payload*, int*) { std::printf("%d\n", o->activeSelf()); }),
                 "heap-use-after-free");
    EXPECT_DEATH(afterDestroy([](GameObject*, Payload* p, int*) { std::printf("%llu\n", static_cast<unsigned long long>(p->value)); }),
                 "heap-use-after-free");
    EXPECT_DEATH(afterDestroy([](GameObject*, Payload*, int* local) { std::printf("%d\n", *local); }), "heap-use-after-free");
#endif
}
