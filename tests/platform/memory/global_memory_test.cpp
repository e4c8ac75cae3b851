// Global memory: handles, locking, reallocation, GlobalHandle, the
// allocation faults and the count of live blocks across sessions.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "platform/session.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

class GlobalMemoryTest : public ::testing::Test {
  protected:
    TempWorkstation workstation;
};

bool allZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TEST_F(GlobalMemoryTest, HandlesAreDistinctNonZeroAndCounted) {
    std::set<HGLOBAL> handles;
    for (const UINT flags :
         std::initializer_list<UINT>{GMEM_FIXED, GMEM_MOVEABLE, GHND, GHND | GMEM_DDESHARE}) {
        const HGLOBAL block = GlobalAlloc(flags, 100);
        ASSERT_NE(block, 0);
        EXPECT_TRUE(handles.insert(block).second) << "handle " << block << " given twice";
        EXPECT_EQ(GlobalSize(block), 100u);
    }
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 4);
    for (HGLOBAL block : handles) {
        EXPECT_EQ(GlobalFree(block), 0);
    }
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
}

TEST_F(GlobalMemoryTest, FreeingAnUnknownHandleFailsAndChangesNothing) {
    const HGLOBAL block = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(GlobalFree(block), block) << "freed twice";
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE), 0);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
}

TEST_F(GlobalMemoryTest, ZeroInitClearsTheBlock) {
    const HGLOBAL block = GlobalAlloc(GHND, 1536);
    const void* data = GlobalLock(block);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(allZero(data, 1536));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, LockCountDecidesWhatUnlockAnswers) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 32);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalUnlock(block), TRUE) << "still locked once";
    EXPECT_EQ(GlobalUnlock(block), FALSE) << "now unlocked";
    EXPECT_EQ(GlobalUnlock(block), FALSE) << "unlocking an unlocked block";
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(GlobalMemoryTest, AnEmptyBlockHasAHandleButNoMemory) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    ASSERT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    const void* data = GlobalLock(block);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(allZero(data, 10));
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, GlobalHandleFindsTheBlockOfAnyAddressInside) {
    const HGLOBAL a = GlobalAlloc(GHND, 64);
    const HGLOBAL b = GlobalAlloc(GHND, 64);
    auto* first = static_cast<char*>(GlobalLock(a));
    auto* second = static_cast<char*>(GlobalLock(b));
    struct Case {
        const void* address;
        HGLOBAL expected;
    };
    const char outside = 0;
    const Case cases[] = {
        {first, a},       {first + 1, a}, {first + 63, a}, {second, b},
        {second + 63, b}, {nullptr, 0},   {&outside, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalHandle(c.address), c.expected) << c.address;
    }
    GlobalFree(a);
    EXPECT_EQ(GlobalHandle(first), 0) << "freed";
    EXPECT_EQ(GlobalHandle(second), b);
    GlobalFree(b);
}

TEST_F(GlobalMemoryTest, GrowingKeepsTheContentsAndZeroFillsOnRequest) {
    // 3 MB: a block that the heap takes from the system on its own.
    for (const DWORD grown : {DWORD{588}, DWORD{3 * 1024 * 1024}}) {
        for (const UINT flags : std::initializer_list<UINT>{GHND, GMEM_MOVEABLE}) {
            SCOPED_TRACE(testing::Message() << grown << " bytes, flags " << flags);
            const HGLOBAL block = GlobalAlloc(GHND, 294);
            std::memset(GlobalLock(block), 'x', 294);
            GlobalUnlock(block);
            ASSERT_EQ(GlobalReAlloc(block, grown, flags), block);
            EXPECT_EQ(GlobalSize(block), grown);
            const auto* data = static_cast<const char*>(GlobalLock(block));
            EXPECT_EQ(std::string(data, 294), std::string(294, 'x'));
            EXPECT_EQ(allZero(data + 294, grown - 294), (flags & GMEM_ZEROINIT) != 0);
            EXPECT_EQ(GlobalHandle(data + grown - 1), block) << "the new part belongs to the block";
            EXPECT_EQ(GlobalHandle(data + grown), 0) << "past its end";
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// A block is no longer than asked for, small or large (which the heap takes
// from the system on its own): a byte written past its end shows under the
// address sanitizer.
TEST_F(GlobalMemoryTest, AByteWrittenPastTheEndShowsUnderTheSanitizer) {
    for (const DWORD bytes : {DWORD{0x1010}, DWORD{0x200010}}) {
        EXPECT_DEATH(
            {
                const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
                static_cast<volatile char*>(GlobalLock(block))[bytes] = 1;
            },
            "heap-buffer-overflow")
            << bytes << " bytes";
    }
}
#endif

TEST_F(GlobalMemoryTest, ShrinkingKeepsTheFrontOfTheBlock) {
    const HGLOBAL block = GlobalAlloc(GHND, 100);
    std::memcpy(GlobalLock(block), "keep", 4);
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 4, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 4u);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(data, 4), "keep");
    EXPECT_EQ(GlobalHandle(data + 10), 0) << "past the new end";
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, TheNextAllocationsFailThenAllocationWorksAgain) {
    const HGLOBAL kept = GlobalAlloc(GHND, 10);
    std::memcpy(GlobalLock(kept), "contents", 9);
    platform::faults::failNextAllocations(2);
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0);
    EXPECT_EQ(GlobalReAlloc(kept, 20, GMEM_MOVEABLE), 0) << "reallocations count";
    EXPECT_EQ(GlobalSize(kept), 10u) << "a failed reallocation leaves the block";
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(kept)), "contents");
    const HGLOBAL later = GlobalAlloc(GHND, 10);
    EXPECT_NE(later, 0);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 2);
    GlobalFree(later);
    GlobalFree(kept);
}

TEST_F(GlobalMemoryTest, AFaultCanWaitForSomeAllocationsToSucceedFirst) {
    platform::faults::failNextAllocations(1, 2);
    const HGLOBAL first = GlobalAlloc(GHND, 10);
    const HGLOBAL second = GlobalAlloc(GHND, 10);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 10), 0) << "the third one fails";
    const HGLOBAL fourth = GlobalAlloc(GHND, 10);
    EXPECT_NE(fourth, 0) << "only one was to fail";
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 3);
    for (HGLOBAL block : {first, second, fourth}) {
        GlobalFree(block);
    }
}

TEST_F(GlobalMemoryTest, AllocationsAboveASizeFailUntilTurnedOff) {
    platform::faults::failAllocationsAbove(1536);
    const HGLOBAL fits = GlobalAlloc(GHND, 1536);
    EXPECT_NE(fits, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 1537), 0);
    EXPECT_EQ(GlobalReAlloc(fits, 1537, GMEM_MOVEABLE), 0);
    platform::faults::failAllocationsAbove(0);
    EXPECT_EQ(GlobalReAlloc(fits, 1537, GMEM_MOVEABLE), fits);
    GlobalFree(fits);
}

TEST_F(GlobalMemoryTest, ClearTurnsOffEveryAllocationFault) {
    platform::faults::failNextAllocations(5);
    platform::faults::failAllocationsAbove(1);
    platform::faults::clear();
    const HGLOBAL block = GlobalAlloc(GHND, 100);
    EXPECT_NE(block, 0);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, BlocksLargerThanTheGlobalHeapAllowsFail) {
    EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFF), 0);
    EXPECT_EQ(GlobalAlloc(GHND, 0x1000000), 0);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
}

TEST(GlobalMemorySessionTest, ALeakStaysCountedUntilTheNextSessionStarts) {
    HGLOBAL leaked = 0;
    {
        TempWorkstation first;
        leaked = GlobalAlloc(GHND | GMEM_DDESHARE, 1536);
        ASSERT_NE(leaked, 0);
        platform::endSession();
        EXPECT_EQ(platform::observe::liveGlobalBlocks(), 1) << "the end of a session frees nothing";
    }
    TempWorkstation second;
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
    const HGLOBAL fresh = GlobalAlloc(GHND, 8);
    EXPECT_NE(fresh, leaked);
    EXPECT_EQ(GlobalSize(leaked), 1536u) << "the old block is still valid";
    EXPECT_EQ(GlobalFree(leaked), 0);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 1) << "freeing an old block leaves the count";
    GlobalFree(fresh);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), 0);
}

} // namespace
