#!/usr/bin/env python3
"""Writes the game's own short sound clips as 44100 Hz mono 16-bit WAV files.

Every sound is synthesised here (tones, envelopes and seeded noise), so no outside asset is needed and a
run always writes the same files. Usage: make_clips.py [OUTPUT_DIR] (default: content/audio of the repo).
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100


def envelope(i, n, attack=0.005, release=0.05):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq_start, freq_end, seconds, volume=0.6, harmonics=(1.0,), attack=0.005, release=0.05, decay=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq_start + (freq_end - freq_start) * i / max(1, n - 1)
        phase += 2 * math.pi * f / RATE
        s = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics)) / sum(harmonics)
        fade = math.exp(-decay * i / RATE) if decay > 0 else 1.0
        out.append(s * volume * envelope(i, n, attack, release) * fade)
    return out


def noise(seconds, volume, seed, lowpass=0.2, attack=0.01, release=0.1, decay=0.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1.0, 1.0) - y)
        fade = math.exp(-decay * i / RATE) if decay > 0 else 1.0
        out.append(y * volume * envelope(i, n, attack, release) * fade * 3.0)
    return out


def partials(freqs, seconds, volume, decay):
    n = int(seconds * RATE)
    return [
        volume * envelope(i, n, 0.001, 0.05) * math.exp(-decay * i / RATE)
        * sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs)
        for i in range(n)
    ]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def music(seconds=8.0):
    # Four bars of soft chords over a bass, made to loop.
    chords = [(261.6, 329.6, 392.0), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7)]
    bar = seconds / len(chords)
    out = []
    for root in chords:
        pad = mix(*[tone(f, f, bar, 0.12, (1.0, 0.3), 0.05, 0.1) for f in root])
        bass = tone(root[0] / 2, root[0] / 2, bar, 0.2, (1.0, 0.5), 0.01, 0.1)
        out.extend(mix(pad, bass))
    return out


def boss_music(seconds=8.0):
    # The shooting levels' tune: minor chords and a driving bass, made to loop.
    chords = [(220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7), (164.8, 207.7, 246.9)]
    bar = seconds / len(chords)
    out = []
    for root in chords:
        pad = mix(*[tone(f, f, bar, 0.1, (1.0, 0.4), 0.02, 0.1) for f in root])
        pulse = concat(*[tone(root[0] / 2, root[0] / 2, bar / 4, 0.22, (1.0, 0.6), 0.005, 0.05) for _ in range(4)])
        out.extend(mix(pad, pulse))
    return out


def voice(freq_start, freq_end, seconds, volume=0.45, vibrato=6.0, depth=0.04, seed=0):
    # A cartoon voice: a falling or rising tone with vibrato, a few harmonics and a breath of noise.
    n = int(seconds * RATE)
    rng = random.Random(seed)
    out = []
    phase = 0.0
    breath = 0.0
    for i in range(n):
        t = i / RATE
        f = (freq_start + (freq_end - freq_start) * i / max(1, n - 1)) * (1.0 + depth * math.sin(2 * math.pi * vibrato * t))
        phase += 2 * math.pi * f / RATE
        s = (math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)) / 1.75
        breath += 0.1 * (rng.uniform(-1.0, 1.0) - breath)
        out.append((s * 0.85 + breath * 0.6) * volume * envelope(i, n, 0.02, 0.08))
    return out


def laugh(pitch, pulses, seed):
    # "Ha-ha-ha": short voiced pulses, each a little lower.
    out = []
    for k in range(pulses):
        f = pitch * (1.0 - 0.04 * k)
        out.extend(voice(f * 1.1, f, 0.09, 0.45, 9.0, 0.03, seed + k))
        out.extend(silence(0.05))
    return out


def sob(pitch, seed):
    # A whimper: two falling cries with a breath between.
    return concat(voice(pitch, pitch * 0.8, 0.35, 0.4, 7.0, 0.05, seed), noise(0.12, 0.12, seed + 1, 0.05, 0.02, 0.06),
                  voice(pitch * 0.95, pitch * 0.7, 0.45, 0.35, 7.0, 0.06, seed + 2))


def glass(base, seed):
    return mix(partials((base, base * 1.52, base * 2.31, base * 3.07), 0.7, 0.45, 7.0),
               noise(0.25, 0.35, seed, 0.7, 0.001, 0.15, 18.0))


CLIPS = {
    "Pop": lambda: tone(900, 500, 0.08, 0.7, (1.0, 0.2), 0.002, 0.03),
    "DrawingMove": lambda: noise(0.35, 0.35, 1, 0.08, 0.02, 0.2),
    "Click": lambda: tone(1500, 1200, 0.03, 0.5, (1.0,), 0.001, 0.02),
    "ButtonTap": lambda: tone(1100, 900, 0.05, 0.5, (1.0, 0.3), 0.001, 0.03),
    "Win": lambda: concat(*[tone(f, f, 0.14, 0.5, (1.0, 0.4, 0.2), 0.005, 0.06) for f in (523.3, 659.3, 784.0, 1046.5)]),
    "LevelWin2": lambda: concat(*[tone(f, f, 0.12, 0.5, (1.0, 0.3), 0.005, 0.05) for f in (659.3, 784.0, 1046.5)]),
    "Fail": lambda: concat(*[tone(f, f * 0.97, 0.22, 0.5, (1.0, 0.5), 0.01, 0.08) for f in (392.0, 349.2, 293.7)]),
    "TakeTarget": lambda: partials((1318.5, 1975.5, 2637.0), 0.4, 0.5, 8.0),
    "Metall": lambda: partials((523.0, 1183.0, 1907.0, 2753.0), 0.6, 0.5, 6.0),
    "Shoot": lambda: noise(0.25, 0.6, 2, 0.5, 0.001, 0.1, 12.0),
    "CoinsStart": lambda: partials((1568.0, 2093.0), 0.25, 0.45, 10.0),
    "CoinsFly": lambda: tone(1800, 2400, 0.06, 0.35, (1.0,), 0.002, 0.03),
    # The win screen: the cheer after levels 1, 4, 7, ..., the free-ink chime, one collected coin.
    "Wow": lambda: mix(voice(420, 760, 0.45, 0.4, seed=61), tone(840, 1520, 0.45, 0.15, (1.0,), 0.02, 0.15)),
    "FreeRefill": lambda: concat(*[tone(f, f, 0.1, 0.45, (1.0, 0.5), 0.004, 0.05) for f in (784.0, 988.0, 1175.0, 1568.0)]),
    "Coin": lambda: partials((2093.0, 3136.0), 0.12, 0.3, 18.0),
    # The ink-refill overlay: the bottle's whoosh in, one glug of the fill (repeated at a falling pitch).
    "BottleMove": lambda: mix(noise(0.4, 0.35, 71, 0.05, 0.05, 0.2, 4.0), tone(300, 900, 0.35, 0.2, (1.0,), 0.02, 0.1)),
    "InkRefill": lambda: tone(520, 300, 0.12, 0.45, (1.0, 0.4), 0.004, 0.05),
    # Rewards: the popups' paid reward, a level icon or challenge opening, the two chests, the stars taken.
    "GetPopupReward": lambda: mix(concat(*[tone(f, f, 0.09, 0.4, (1.0, 0.4), 0.003, 0.04) for f in (1046.5, 1318.5, 1568.0)]),
                                  partials((2093.0, 3136.0), 0.5, 0.2, 6.0)),
    "OpenLevelIcon": lambda: concat(noise(0.12, 0.25, 91, 0.3, 0.02, 0.05), partials((1318.5, 1975.5), 0.45, 0.45, 7.0)),
    "OpenHatChest": lambda: concat(tone(140, 220, 0.25, 0.35, (1.0, 0.6, 0.3), 0.01, 0.05),
                                   *[tone(f, f, 0.12, 0.45, (1.0, 0.5, 0.25), 0.004, 0.05) for f in (523.3, 659.3, 784.0, 1046.5)]),
    "OpenCoinsChest": lambda: concat(tone(140, 220, 0.25, 0.35, (1.0, 0.6, 0.3), 0.01, 0.05),
                                     *[partials((f, f * 1.5), 0.09, 0.4, 14.0) for f in (1568.0, 1760.0, 2093.0, 2349.3, 2637.0)]),
    "TakeStars": lambda: mix(tone(880, 1760, 0.3, 0.35, (1.0, 0.3), 0.005, 0.1), partials((2637.0, 3520.0), 0.4, 0.25, 9.0)),
    "GameMusic": music,
    "BossMusic": boss_music,
    # Eggs: the crack, the splat, the pain cry, idle sobs, laughs.
    "SmashEgg": lambda: mix(noise(0.18, 0.7, 21, 0.6, 0.001, 0.08, 20.0), tone(2600, 1200, 0.03, 0.4, (1.0,), 0.001, 0.02)),
    "Sliz_2": lambda: noise(0.3, 0.45, 22, 0.04, 0.01, 0.12, 8.0),
    "Sliz_3": lambda: mix(noise(0.35, 0.4, 23, 0.03, 0.02, 0.15, 6.0), tone(180, 90, 0.25, 0.25, (1.0, 0.4), 0.01, 0.1)),
    "Bol_1": lambda: voice(620, 330, 0.4, seed=31),
    "Bol_2": lambda: voice(700, 380, 0.35, seed=32),
    "Bol_3": lambda: voice(560, 300, 0.45, seed=33),
    "Bol_4": lambda: voice(760, 420, 0.3, seed=34),
    "Dyh_1": lambda: sob(520, 41),
    "Dyh_2": lambda: sob(470, 42),
    "Dyh_3": lambda: sob(580, 43),
    "Dyh_4": lambda: sob(440, 44),
    "Smeh_1": lambda: laugh(520, 4, 51),
    "Smeh_2": lambda: laugh(600, 5, 52),
    "Smeh_3": lambda: laugh(470, 4, 53),
    "Smeh_4": lambda: laugh(650, 3, 54),
    "Smeh_5": lambda: laugh(420, 5, 55),
    "Smeh_6": lambda: laugh(560, 6, 56),
    "Smeh_7": lambda: laugh(700, 4, 57),
    "Smeh_8": lambda: laugh(500, 3, 58),
    # Ragdolls: seven cries, taken in turn.
    "Pain_1": lambda: voice(300, 180, 0.45, 0.45, seed=81),
    "Pain_2": lambda: voice(340, 200, 0.4, 0.45, seed=82),
    "Pain_3": lambda: voice(260, 160, 0.5, 0.45, seed=83),
    "Pain_4": lambda: voice(380, 220, 0.35, 0.45, seed=84),
    "Pain_5": lambda: voice(280, 150, 0.55, 0.45, seed=85),
    "Pain_6": lambda: voice(320, 240, 0.4, 0.45, seed=86),
    "Pain_7": lambda: voice(360, 170, 0.45, 0.45, seed=87),
    # Glass panes breaking, five variants.
    "Steklo_1": lambda: glass(2100, 61),
    "Steklo_2": lambda: glass(2350, 62),
    "Steklo_3": lambda: glass(1900, 63),
    "Steklo_4": lambda: glass(2600, 64),
    "Steklo_5": lambda: glass(2250, 65),
    # Tap-to-wake items: the tap and the item setting off.
    "Wakeup": lambda: tone(420, 980, 0.18, 0.5, (1.0, 0.3), 0.005, 0.06),
    # A burning fuse: a crackling hiss that loops; a bomb: a deep boom with a rumbling tail.
    "Fuse": lambda: mix(noise(1.0, 0.3, 81, 0.6, 0.02, 0.02), noise(1.0, 0.15, 82, 0.05, 0.02, 0.02)),
    "Bomb": lambda: mix(noise(1.2, 0.9, 83, 0.03, 0.002, 0.6, 3.5), tone(90, 35, 0.9, 0.6, (1.0, 0.5, 0.25), 0.002, 0.4, 3.0)),
    "WakeupMove": lambda: mix(noise(0.5, 0.25, 71, 0.1, 0.05, 0.15), tone(110, 160, 0.5, 0.25, (1.0, 0.5, 0.25), 0.05, 0.15)),
}


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CLIPS.items():
        write(os.path.join(out_dir, name + ".wav"), make())
    print(f"make_clips: {len(CLIPS)} clips in {out_dir}")


if __name__ == "__main__":
    main()
