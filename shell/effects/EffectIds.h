// SoundId and EffectId: the identifiers of the pooled one-shot sounds and effects (the same 24 names and
// values). HitС ends in the Cyrillic capital Es (U+0421), as the name has always been spelt.
#pragma once

#include <platform/data/FieldVisitor.h>

#include <cstdint>

#define GAME_ONE_SHOT_IDS(X)                                                                                  \
    X(None, 0) X(AttackA, 1) X(AttackB, 2) X(AttackC, 3) X(FireA, 4) X(FireB, 5) X(FireC, 6) X(ActionA, 7)   \
    X(ActionB, 8) X(ActionC, 9) X(LevelUp, 10) X(Explosion, 11) X(StateChanged, 12) X(Kill, 13) X(Healing, 14) \
    X(Revive, 15) X(Pickup, 16) X(Drop, 17) X(HitA, 18) X(HitB, 19) X(HitС, 20) X(Step, 21) X(Jump, 22)       \
    X(Landing, 23)

#define GAME_ONE_SHOT_ENUM(name, value) name = value,
#define GAME_ONE_SHOT_ENTRY(name, value) {#name, T::name},

enum class SoundId : int32_t
{
    GAME_ONE_SHOT_IDS(GAME_ONE_SHOT_ENUM)
};

enum class EffectId : int32_t
{
    GAME_ONE_SHOT_IDS(GAME_ONE_SHOT_ENUM)
};

template <class T> struct OneShotIdNames
{
    static constexpr platform::EnumEntry<T> Table[] = {GAME_ONE_SHOT_IDS(GAME_ONE_SHOT_ENTRY)};
};

#undef GAME_ONE_SHOT_ENTRY
#undef GAME_ONE_SHOT_ENUM
