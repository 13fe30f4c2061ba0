/*
 * Checks that InlineFunction calls, copies, moves and empties what it holds, both for a callable
 * that sits in place and for one that goes to the heap. A static count of live objects exposes
 * missed or repeated destruction, while a call counter shared between copies makes each result
 * depend on all calls before it.
 */
#include <platform/core/InlineFunction.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace
{
using platform::InlineFunction;

// Counts live copies, so a leak or a double destroy shows in the count.
struct Tracked
{
    static inline int alive = 0;
    // Copies share this counter; a moved-from object is left with null and must not be called.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::array<char, 8> pad{};
    Tracked() { ++alive; }
    Tracked(const Tracked& aOther) : calls(aOther.calls) { ++alive; }
    Tracked(Tracked&& aOther) noexcept : calls(std::move(aOther.calls)) { ++alive; }
    ~Tracked() { --alive; }
    int operator()(int aValue) const { return ++*calls + aValue; }
};

// Too big to sit in place: the heap path.
struct Big : Tracked
{
    std::array<char, 128> more{};
};

template <class T>
class InlineFunctionTest : public ::testing::Test
{
};
using Callables = ::testing::Types<Tracked, Big>;
TYPED_TEST_SUITE(InlineFunctionTest, Callables);

TYPED_TEST(InlineFunctionTest, CopiesMovesAndDestroysItsCallableOnce)
{
    // The count is static and shared by both typed runs, so each starts it from zero.
    Tracked::alive = 0;
    {
        TypeParam callable;
        InlineFunction<int(int)> f(callable);
        // The counter rises before the argument is added: 1 + 10. The later calls go on from
        // there, whichever wrapper makes them.
        EXPECT_EQ(f(10), 11);
        InlineFunction<int(int)> copy = f;
        EXPECT_EQ(copy(10), 12); // one shared counter: a copy of the callable, not a new one
        InlineFunction<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(moved(0), 3);
        f = moved;
        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(f(0), 4);
        copy = std::move(f);
        EXPECT_EQ(copy(0), 5);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(InlineFunction, EmptyOnesStayEmptyAndThrowWhenCalled)
{
    InlineFunction<void()> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none(), std::bad_function_call);

    std::function<void()> emptyStd;
    void (*nullPointer)() = nullptr;
    // Wrapping an empty callable as if it were a real one would make this test true and put off
    // the failure until the call.
    EXPECT_FALSE(InlineFunction<void()>(emptyStd));
    EXPECT_FALSE(InlineFunction<void()>(nullPointer));

    int hits = 0;
    std::function<void()> full = [&hits] { ++hits; };
    InlineFunction<void()> wrapped(full);
    wrapped();
    EXPECT_EQ(hits, 1);
}

TEST(InlineFunction, ArgumentsAndResultsPassThrough)
{
    InlineFunction<bool(std::array<float, 4>&)> fill = [](std::array<float, 4>& aOut) {
        aOut = {1, 2, 3, 4};
        return true;
    };
    std::array<float, 4> value{};
    EXPECT_TRUE(fill(value));
    EXPECT_EQ(value[3], 4.0f);

    auto owned = std::make_unique<int>(7);
    // A move-only argument arrives only if the wrapper forwards it without a copy.
    InlineFunction<int(std::unique_ptr<int>)> take = [](std::unique_ptr<int> aValue) { return *aValue; };
    EXPECT_EQ(take(std::move(owned)), 7);
}

} // namespace
