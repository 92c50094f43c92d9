#!/usr/bin/env python3
"""Writes the sound parameter files of the effects that come in series or share one design:
the pick-ups (a step of a rising scale for each quick pick-up after another), a life lost,
the boss's attack releases, the revive countdown's tick and the lost game.

    python3 tools/sfxgen/compose_effects.py      # rewrites assets/sounds/<name>.json for these

The clips are plain sfxgen parameters (see sound_params.h); the hand-written effects beside them
are left alone.
"""

import json
import os

# Semitones above the first step of each pick-up streak: a major scale up to the octave.
MAJOR_SCALE = [0, 2, 4, 5, 7, 9, 11, 12]


def semitones(hz, steps):
    return round(hz * 2 ** (steps / 12), 2)


def star(step):
    """A bright two-note chime: a sine with a glassy square an octave over it."""
    base = semitones(1046.5, MAJOR_SCALE[step])
    return {
        "description": f"Star picked up, step {step + 1} of a quick streak: a bright chime a scale step higher each time.",
        "seed": 301 + step,
        "voices": [
            {"comment": "the chime", "wave": "sine", "frequency": base, "arpeggio": [{"time": 0.045, "semitones": 7}],
             "envelope": {"attack": 0.002, "sustain": 0.03, "punch": 0.3, "decay": 0.2, "decay_shape": 1.8}},
            {"comment": "the glint an octave over it", "wave": "square", "duty": 0.25, "volume": 0.25,
             "frequency": base * 2, "arpeggio": [{"time": 0.045, "semitones": 7}],
             "envelope": {"attack": 0.001, "sustain": 0.015, "decay": 0.1, "decay_shape": 2.0},
             "filters": [{"type": "lowpass", "cutoff": 7000, "q": 0.7}]},
        ],
    }


def heart(step):
    """A warm rising triad on a soft triangle: a life gained."""
    base = semitones(523.25, MAJOR_SCALE[step * 2])
    return {
        "description": f"Heart picked up, step {step + 1} of a quick streak: a warm rising triad.",
        "seed": 321 + step,
        "voices": [
            {"comment": "the triad", "wave": "triangle", "frequency": base,
             "arpeggio": [{"time": 0.06, "semitones": 4}, {"time": 0.12, "semitones": 7}, {"time": 0.18, "semitones": 12}],
             "vibrato": {"depth": 0.15, "speed": 6},
             "envelope": {"attack": 0.005, "sustain": 0.22, "punch": 0.2, "decay": 0.22, "decay_shape": 1.5}},
            {"comment": "a square an octave up, for sparkle", "wave": "square", "duty": 0.5, "volume": 0.18,
             "frequency": base * 2,
             "arpeggio": [{"time": 0.06, "semitones": 4}, {"time": 0.12, "semitones": 7}, {"time": 0.18, "semitones": 12}],
             "envelope": {"attack": 0.005, "sustain": 0.2, "decay": 0.15, "decay_shape": 2.0},
             "filters": [{"type": "lowpass", "cutoff": 3500, "q": 0.7}]},
        ],
    }


def energy(step):
    """A short coin-like blip with a shimmer of noise: a bonus star reaching the energy counter."""
    base = semitones(784.0, MAJOR_SCALE[step])
    return {
        "description": f"Energy collected, step {step + 1} of a quick streak: a coin blip a scale step higher each time.",
        "seed": 341 + step,
        "voices": [
            {"comment": "the blip", "wave": "square", "duty": 0.5, "frequency": base,
             "arpeggio": [{"time": 0.035, "semitones": 5}],
             "envelope": {"attack": 0.001, "sustain": 0.04, "punch": 0.4, "decay": 0.12, "decay_shape": 2.0},
             "filters": [{"type": "lowpass", "cutoff": 5000, "q": 0.7}]},
            {"comment": "the shimmer", "wave": "noise", "frequency": 44100, "volume": 0.12,
             "envelope": {"attack": 0.0, "sustain": 0.01, "decay": 0.06, "decay_shape": 2.0},
             "filters": [{"type": "highpass", "cutoff": 6000, "q": 0.7}]},
        ],
    }


SINGLES = {
    "LifeLost": {
        "description": "A life lost: a bump and a square sliding down, wobbling as it falls.",
        "seed": 361,
        "voices": [
            {"comment": "the fall", "wave": "square", "duty": 0.4, "frequency": 520, "slide": -1.6,
             "vibrato": {"depth": 0.8, "speed": 11},
             "envelope": {"attack": 0.004, "sustain": 0.25, "punch": 0.2, "decay": 0.3, "decay_shape": 1.4},
             "filters": [{"type": "lowpass", "cutoff": 2400, "q": 0.8}]},
            {"comment": "the bump", "wave": "sine", "frequency": 140, "slide": -3, "volume": 0.9,
             "envelope": {"attack": 0.001, "sustain": 0.02, "decay": 0.16, "decay_shape": 2.0}},
        ],
    },
    "BossShot": {
        "description": "The boss lets a bullet go: a short laser zap dropping fast.",
        "seed": 371,
        "voices": [
            {"comment": "the zap", "wave": "saw", "frequency": 1400, "slide": -5.5,
             "envelope": {"attack": 0.001, "sustain": 0.04, "punch": 0.5, "decay": 0.14, "decay_shape": 1.8},
             "filters": [{"type": "lowpass", "cutoff": 4000, "q": 1.5}]},
            {"comment": "the puff", "wave": "noise", "frequency": 9000, "volume": 0.3,
             "envelope": {"attack": 0.0, "sustain": 0.01, "decay": 0.08, "decay_shape": 2.0},
             "filters": [{"type": "bandpass", "cutoff": 2500, "q": 0.9}]},
        ],
    },
    "BossLunge": {
        "description": "The boss lunges: a rising rush of air with a growl under it.",
        "seed": 372,
        "voices": [
            {"comment": "the rush", "wave": "noise", "frequency": 30000,
             "envelope": {"attack": 0.12, "sustain": 0.08, "decay": 0.22, "decay_shape": 1.5},
             "filters": [{"type": "bandpass", "cutoff": [[0, 500], [0.3, 2600], [0.42, 900]], "q": 1.2}]},
            {"comment": "the growl", "wave": "saw", "frequency": 70, "slide": 0.8, "volume": 0.6,
             "vibrato": {"depth": 0.6, "speed": 18},
             "envelope": {"attack": 0.05, "sustain": 0.15, "decay": 0.2, "decay_shape": 1.5},
             "filters": [{"type": "lowpass", "cutoff": 700, "q": 0.9}]},
        ],
    },
    "BossMace": {
        "description": "The boss throws its maces: a heavy whoosh that swings past.",
        "seed": 373,
        "voices": [
            {"comment": "the swing", "wave": "noise", "frequency": 25000,
             "envelope": {"attack": 0.06, "sustain": 0.06, "decay": 0.25, "decay_shape": 1.6},
             "filters": [{"type": "bandpass", "cutoff": [[0, 1800], [0.15, 700], [0.37, 300]], "q": 1.4}]},
            {"comment": "a chain's rattle", "wave": "square", "frequency": 2200, "volume": 0.2, "crackle": {"density": 90, "grain": 0.006},
             "envelope": {"attack": 0.0, "sustain": 0.12, "decay": 0.12, "decay_shape": 1.5},
             "filters": [{"type": "highpass", "cutoff": 1500, "q": 0.7}]},
        ],
    },
    "CountdownTick": {
        "description": "One second of the revive countdown: a clock's wooden tock.",
        "seed": 381,
        "voices": [
            {"comment": "the tock", "wave": "sine", "frequency": 1250, "slide": -1.0,
             "envelope": {"attack": 0.0, "sustain": 0.005, "punch": 0.5, "decay": 0.07, "decay_shape": 2.5}},
            {"comment": "the wood", "wave": "noise", "frequency": 20000, "volume": 0.35,
             "envelope": {"attack": 0.0, "sustain": 0.002, "decay": 0.025, "decay_shape": 2.0},
             "filters": [{"type": "bandpass", "cutoff": 2400, "q": 2.0}]},
        ],
    },
    "GameLost": {
        "description": "The game is lost: three falling notes and a low, sagging last one.",
        "seed": 391,
        "voices": [
            {"comment": "G4", "wave": "square", "duty": 0.5, "start": 0.0, "frequency": 392.0, "volume": 0.7,
             "envelope": {"attack": 0.01, "sustain": 0.16, "decay": 0.1, "decay_shape": 1.5},
             "filters": [{"type": "lowpass", "cutoff": 2200, "q": 0.7}]},
            {"comment": "F#4", "wave": "square", "duty": 0.5, "start": 0.28, "frequency": 369.99, "volume": 0.7,
             "envelope": {"attack": 0.01, "sustain": 0.16, "decay": 0.1, "decay_shape": 1.5},
             "filters": [{"type": "lowpass", "cutoff": 2200, "q": 0.7}]},
            {"comment": "F4", "wave": "square", "duty": 0.5, "start": 0.56, "frequency": 349.23, "volume": 0.7,
             "envelope": {"attack": 0.01, "sustain": 0.16, "decay": 0.1, "decay_shape": 1.5},
             "filters": [{"type": "lowpass", "cutoff": 2200, "q": 0.7}]},
            {"comment": "E4, sagging with a slow wobble", "wave": "square", "duty": 0.5, "start": 0.84,
             "frequency": 329.63, "slide": -0.25, "vibrato": {"depth": 0.5, "speed": 5}, "volume": 0.8,
             "envelope": {"attack": 0.01, "sustain": 0.7, "decay": 0.5, "decay_shape": 1.3},
             "filters": [{"type": "lowpass", "cutoff": 1800, "q": 0.7}]},
            {"comment": "a soft bass under the last note", "wave": "triangle", "start": 0.84, "frequency": 82.41,
             "volume": 0.6, "envelope": {"attack": 0.02, "sustain": 0.6, "decay": 0.5, "decay_shape": 1.3}},
        ],
    },
}


def clips():
    out = {}
    for step in range(len(MAJOR_SCALE)):
        out[f"PickStar{step + 1}"] = star(step)
        out[f"PickEnergy{step + 1}"] = energy(step)
    for step in range(4):
        out[f"PickHeart{step + 1}"] = heart(step)
    out.update(SINGLES)
    return out


def main():
    out_dir = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")
    for name, params in clips().items():
        with open(os.path.join(out_dir, name + ".json"), "w") as f:
            json.dump(params, f, indent=1)
            f.write("\n")
        print(name)


if __name__ == "__main__":
    main()
