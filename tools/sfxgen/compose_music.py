#!/usr/bin/env python3
"""Writes the music loops as sound parameter files for sfxgen: one loop per map and one for boss
fights, each exactly four bars long so that it repeats without a seam.

    python3 tools/sfxgen/compose_music.py      # rewrites assets/sounds/music_*.json

A tune is a tempo, a lead line, a bass line, chords for a soft pad and a drum pattern, written
as note names in sixteenths ("C5:2" is C5 held two sixteenths, "-:4" four sixteenths of rest).
The loops are mixed well below the effects (peak_dbfs) so that jumps and pick-ups stay clear.
"""

import json
import os

NOTES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def hz(name):
    pitch, octave = name[:-1], int(name[-1])
    return round(440.0 * 2 ** ((NOTES[pitch] + 12 * (octave + 1) - 69) / 12), 2)


def line(text, sixteenth):
    """(start seconds, length seconds, note) for every note of a line."""
    t, out = 0.0, []
    for token in text.split():
        name, steps = token.split(":")
        if name != "-":
            out.append((round(t, 4), steps and int(steps) * sixteenth, name))
        t += int(steps) * sixteenth
    return out


def voices_of(tune):
    bpm = tune["bpm"]
    sixteenth = 60.0 / bpm / 4
    length = round(16 * 4 * sixteenth, 4)
    voices = []
    for start, dur, name in line(tune["lead"], sixteenth):
        voices.append({"wave": tune["lead_wave"], "start": start, "volume": 0.5, "frequency": hz(name),
                       "duty": 0.35, "vibrato": {"depth": 0.02, "speed": 5.5},
                       "envelope": {"attack": 0.01, "sustain": max(0.01, dur * 0.55), "punch": 0.2,
                                    "decay": dur * 0.6, "decay_shape": 1.5},
                       "filters": [{"type": "lowpass", "cutoff": tune["lead_cutoff"], "q": 0.7}]})
    for start, dur, name in line(tune["bass"], sixteenth):
        voices.append({"wave": "triangle", "start": start, "volume": 0.8, "frequency": hz(name),
                       "envelope": {"attack": 0.005, "sustain": dur * 0.6, "decay": dur * 0.4, "decay_shape": 2}})
    bar = 16 * sixteenth
    for i, chord in enumerate(tune["chords"]):
        for name in chord.split():
            voices.append({"wave": "saw", "start": round(i * bar, 4), "volume": 0.12, "frequency": hz(name),
                           "envelope": {"attack": 0.25, "sustain": bar - 0.45, "decay": 0.3, "decay_shape": 1},
                           "filters": [{"type": "lowpass", "cutoff": 900, "q": 0.5}]})
    for step, hit in enumerate(tune["drums"] * 4):
        start = round(step * sixteenth, 4)
        if hit == "k":
            voices.append({"wave": "sine", "start": start, "volume": 0.9, "frequency": 120, "slide": -4,
                           "envelope": {"attack": 0.001, "sustain": 0.02, "decay": 0.14, "decay_shape": 2}})
        elif hit == "s":
            voices.append({"wave": "noise", "start": start, "volume": 0.35,
                           "envelope": {"attack": 0.001, "sustain": 0.01, "decay": 0.12, "decay_shape": 2},
                           "filters": [{"type": "bandpass", "cutoff": 1800, "q": 0.8}]})
        elif hit == "h":
            voices.append({"wave": "noise", "start": start, "volume": 0.12,
                           "envelope": {"attack": 0.001, "sustain": 0.0, "decay": 0.04, "decay_shape": 2},
                           "filters": [{"type": "highpass", "cutoff": 7000, "q": 0.7}]})
    return length, voices


TUNES = {
    "music_map1": {
        "description": "Meadow loop: a bright, skipping tune in C major over a walking bass.",
        "seed": 201, "bpm": 120, "lead_wave": "square", "lead_cutoff": 3200,
        "lead": "E5:2 G5:2 C6:2 G5:2 A5:2 G5:2 E5:4  F5:2 A5:2 D6:2 A5:2 G5:4 -:4 "
                "E5:2 G5:2 C6:2 E6:2 D6:2 C6:2 A5:4  G5:2 F5:2 E5:2 D5:2 C5:4 -:4",
        "bass": "C3:4 G3:4 C3:4 G3:4  F3:4 C4:4 G3:4 D3:4  A2:4 E3:4 A2:4 E3:4  F3:4 G3:4 C3:8",
        "chords": ["C4 E4 G4", "F4 A4 C5", "A3 C4 E4", "G3 B3 D4"],
        "drums": "k-h-s-h-k-h-s-hh",
    },
    "music_map2": {
        "description": "Cliffs loop: a windy minor tune in A over a rocking bass.",
        "seed": 202, "bpm": 112, "lead_wave": "saw", "lead_cutoff": 1800,
        "lead": "A4:3 C5:1 E5:4 D5:2 C5:2 B4:4  C5:3 D5:1 E5:4 G5:4 E5:4 "
                "F5:3 E5:1 D5:4 C5:2 B4:2 A4:4  B4:2 C5:2 B4:2 G4:2 A4:8",
        "bass": "A2:6 A2:2 E3:4 A2:4  C3:6 C3:2 G3:4 C3:4  D3:6 D3:2 A3:4 D3:4  E3:6 E3:2 G#3:4 E3:4",
        "chords": ["A3 C4 E4", "C4 E4 G4", "D4 F4 A4", "E4 G#4 B4"],
        "drums": "k--hs--hk-k-s--h",
    },
    "music_map3": {
        "description": "Peaks loop: a climbing tune in D dorian with a driving bass.",
        "seed": 203, "bpm": 128, "lead_wave": "square", "lead_cutoff": 2600,
        "lead": "D5:2 E5:2 F5:2 A5:2 G5:2 F5:2 E5:2 C5:2  D5:2 F5:2 A5:2 C6:2 B5:4 A5:4 "
                "G5:2 A5:2 B5:2 D6:2 C6:2 A5:2 G5:2 E5:2  F5:2 E5:2 D5:2 C5:2 D5:8",
        "bass": "D3:2 D3:2 A3:2 D3:2 D3:2 D3:2 C4:2 D3:2  F3:2 F3:2 C4:2 F3:2 G3:2 G3:2 A3:2 B3:2 "
                "G3:2 G3:2 D4:2 G3:2 C3:2 C3:2 G3:2 C3:2  A2:2 A2:2 E3:2 A2:2 D3:8",
        "chords": ["D4 F4 A4", "F4 A4 C5", "G4 B4 D5", "A3 C4 E4"],
        "drums": "k-hhs-hhk-hks-hh",
    },
    "music_boss": {
        "description": "Boss loop: a fast, tense riff in E minor with pounding drums.",
        "seed": 204, "bpm": 150, "lead_wave": "saw", "lead_cutoff": 2200,
        "lead": "E5:1 -:1 E5:1 G5:1 E5:1 -:1 A#5:2 B5:2 -:2 G5:2 F#5:2  E5:1 -:1 E5:1 G5:1 E5:1 -:1 D6:2 C6:2 B5:2 A5:2 G5:2 "
                "E5:1 -:1 E5:1 G5:1 E5:1 -:1 A#5:2 B5:2 -:2 D6:2 E6:2  D6:2 B5:2 A5:2 G5:2 F#5:2 D5:2 E5:4",
        "bass": "E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D3:2 E2:2  E2:2 E2:2 E3:2 E2:2 C3:2 C3:2 D3:2 D3:2 "
                "E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D3:2 E2:2  C3:2 C3:2 C3:2 C3:2 B2:2 B2:2 B2:2 B2:2",
        "chords": ["E4 G4 B4", "C4 E4 G4", "E4 G4 B4", "B3 D#4 F#4"],
        "drums": "k-hkk-s-k-hkk-ss",
    },
}


def main():
    out_dir = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")
    for name, tune in TUNES.items():
        length, voices = voices_of(tune)
        params = {"description": tune["description"], "seed": tune["seed"], "peak_dbfs": -9.0, "length": length,
                  "voices": voices}
        with open(os.path.join(out_dir, name + ".json"), "w") as f:
            json.dump(params, f, indent=0)
            f.write("\n")
        print(name, length, "s,", len(voices), "voices")


if __name__ == "__main__":
    main()
