/*
 * Type-erased callable holder: a fixed byte buffer plus a pointer to a static table of functions
 * that know the stored type. The converting constructor decides at compile time whether the
 * callable sits in the buffer or on the heap, with only its pointer in the buffer, and picks the
 * matching table. Calling, copying, moving and destroying then go through that table, so the rest
 * of the class needn't know which case holds. The table pointer doubles as the empty flag, so it
 * must be non-null exactly while the buffer holds something to destroy.
 */
#pragma once

// A std::function with room for a bigger callable inside it. libstdc++'s std::function keeps only 16
// bytes in place, so any lambda that captures a Ref (24 bytes) goes to the heap; callbacks set every few
// frames (a swing restarting its tween, a voice's next delay) then allocate in steady frames. This one
// keeps up to Capacity bytes in place and falls back to the heap beyond that, so it takes whatever a
// std::function takes. Copyable like std::function; calling an empty one throws std::bad_function_call.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform
{

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

namespace detail
{
// Lets the constructor compile its emptiness test only for types that have an empty state; a plain
// lambda with captures has no operator!.
template <class T>
struct IsStdFunction : std::false_type
{
};
template <class R, class... Args>
struct IsStdFunction<std::function<R(Args...)>> : std::true_type
{
};
template <class T>
struct IsInlineFunction : std::false_type
{
};
template <class S, std::size_t C>
struct IsInlineFunction<InlineFunction<S, C>> : std::true_type
{
};
} // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity>
{
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // The class's own type is excluded, otherwise copying a non-const InlineFunction would prefer
    // this template over the copy constructor. Move-only callables are rejected at compile time
    // because both tables need a copy entry.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...> &&
                 std::is_copy_constructible_v<std::decay_t<F>>)
    InlineFunction(F&& aCallable)
    {
        using D = std::decay_t<F>;
        // A null pointer or an empty wrapper, including an InlineFunction of another capacity,
        // gives an empty object. Wrapping it would make operator bool report true for something
        // that cannot be called.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>::value ||
                      detail::IsInlineFunction<D>::value)
        {
            if (!aCallable)
                return;
        }
        if constexpr (kFits<D>)
        {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(aCallable));
            _ops = &kInlineOps<D>;
        }
        else
        {
            *reinterpret_cast<D**>(_storage) = new D(std::forward<F>(aCallable));
            _ops = &kHeapOps<D>;
        }
    }

    InlineFunction(const InlineFunction& aOther)
    {
        if (aOther._ops)
        {
            aOther._ops->copy(aOther._storage, _storage);
            _ops = aOther._ops;
        }
    }

    InlineFunction(InlineFunction&& aOther) noexcept
    {
        if (aOther._ops)
        {
            aOther._ops->move(aOther._storage, _storage);
            _ops = aOther._ops;
            // The table's move has already destroyed the source's callable or handed over its heap
            // pointer, so the source must become empty or its destructor would release it a second
            // time.
            aOther._ops = nullptr;
        }
    }

    ~InlineFunction() { Reset(); }

    InlineFunction& operator=(const InlineFunction& aOther)
    {
        if (this != &aOther)
        {
            // The copy is made first, so if it throws, the current callable is still intact; the
            // move that follows cannot throw.
            InlineFunction copy(aOther);
            *this = std::move(copy);
        }
        return *this;
    }

    InlineFunction& operator=(InlineFunction&& aOther) noexcept
    {
        // Without this test, Reset would destroy the very callable about to be moved.
        if (this != &aOther)
        {
            Reset();
            if (aOther._ops)
            {
                aOther._ops->move(aOther._storage, _storage);
                _ops = aOther._ops;
                aOther._ops = nullptr;
            }
        }
        return *this;
    }

    InlineFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...> &&
                 std::is_copy_constructible_v<std::decay_t<F>>)
    InlineFunction& operator=(F&& aCallable)
    {
        *this = InlineFunction(std::forward<F>(aCallable));
        return *this;
    }

    // The callable is invoked as a non-const lvalue, so a mutable lambda keeps its changed state
    // between calls even through a const reference.
    R operator()(Args... aArgs) const
    {
        if (_ops == nullptr)
            throw std::bad_function_call();
        return _ops->call(const_cast<unsigned char*>(_storage), std::forward<Args>(aArgs)...);
    }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    friend bool operator==(const InlineFunction& aFunction, std::nullptr_t) noexcept { return !aFunction; }

private:
    struct Ops
    {
        R (*call)(void*, Args&&...);
        void (*copy)(const void*, void*);
        void (*move)(void*, void*) noexcept; // leaves the source destroyed
        void (*destroy)(void*) noexcept;
    };

    // Nothrow move is required because moving an InlineFunction is noexcept. With Capacity 64, a
    // 24-byte capture stays in place and an 80-byte one goes to the heap, where a move just passes
    // the pointer.
    template <class D>
    static constexpr bool kFits = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                  std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* aAt, Args&&... aArgs) -> R { return std::invoke(*static_cast<D*>(aAt), std::forward<Args>(aArgs)...); },
        [](const void* aFrom, void* aTo) { ::new (aTo) D(*static_cast<const D*>(aFrom)); },
        [](void* aFrom, void* aTo) noexcept
        {
            ::new (aTo) D(std::move(*static_cast<D*>(aFrom)));
            static_cast<D*>(aFrom)->~D();
        },
        [](void* aAt) noexcept { static_cast<D*>(aAt)->~D(); },
    };

    template <class D>
    static constexpr Ops kHeapOps{
        [](void* aAt, Args&&... aArgs) -> R { return std::invoke(**static_cast<D**>(aAt), std::forward<Args>(aArgs)...); },
        [](const void* aFrom, void* aTo) { *static_cast<D**>(aTo) = new D(**static_cast<D* const*>(aFrom)); },
        [](void* aFrom, void* aTo) noexcept { *static_cast<D**>(aTo) = *static_cast<D**>(aFrom); },
        [](void* aAt) noexcept { delete *static_cast<D**>(aAt); },
    };

    void Reset() noexcept
    {
        if (_ops)
        {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }

    // Holds a D or a D*, and only _ops tells which; the bytes are meaningless while _ops is null.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

} // namespace platform
