#!/usr/bin/env python3
"""Writes the music loops as sound parameter files for sfxgen: one loop per map and one for boss
fights, each a minute or more, arranged from a few sections so that it goes somewhere before it
comes round again.

    python3 tools/sfxgen/compose_music.py      # rewrites assets/sounds/music_*.json

A tune is a tempo and its sections, each four bars: a lead line, a bass line, chords for a soft
pad and a drum pattern, written as note names in sixteenths ("C5:2" is C5 held two sixteenths,
"-:4" four sixteenths of rest). The arrangement plays the sections in order, each in one of
these forms:

    intro  bass, pad and a thin beat: no lead yet
    full   everything
    lift   everything, and the chords broken into sixteenths an octave up over it
    break  pad, bass held long, the lead on a soft triangle and only a kick
    fill   everything, the last bar's beat a drum fill that leads back to the top

The loops are mixed well below the effects (peak_dbfs) so that jumps and pick-ups stay clear,
and are kept at 22050 Hz in IMA ADPCM: a minute of music in about 0.7 MB for the web download.
"""

import json
import os

NOTES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
BAR = 16  # sixteenths


def hz(name):
    pitch, octave = name[:-1], int(name[-1])
    return round(440.0 * 2 ** ((NOTES[pitch] + 12 * (octave + 1) - 69) / 12), 3)


def line(text, where):
    """(start sixteenth, length in sixteenths, note) for every note of a four-bar line."""
    t, out = 0, []
    for token in text.split():
        name, steps = token.split(":")
        if name != "-":
            out.append((t, int(steps), name))
        t += int(steps)
    if t != 4 * BAR:
        raise ValueError(f"{where}: {t} sixteenths, not four bars of {BAR}")
    return out


def repeated(*bars):
    """A bass line of steady eighths: one note a bar, eight times over."""
    return "  ".join(" ".join([note + ":2"] * 8) for note in bars)


class Loop:
    def __init__(self, bpm):
        self.sixteenth = 60.0 / bpm / 4
        self.voices = []

    def at(self, step):
        return round(step * self.sixteenth, 6)

    def lead(self, origin, text, wave, cutoff, where, soft=False):
        for start, steps, name in line(text, where):
            dur = steps * self.sixteenth
            voice = {"wave": "triangle" if soft else wave, "start": self.at(origin + start),
                     "volume": 0.45 if soft else 0.5, "frequency": hz(name),
                     "vibrato": {"depth": 0.02 if not soft else 0.1, "speed": 5.5},
                     "envelope": {"attack": 0.03 if soft else 0.01, "sustain": round(max(0.01, dur * 0.55), 4),
                                  "punch": 0.0 if soft else 0.2, "decay": round(dur * 0.6, 4), "decay_shape": 1.5},
                     "filters": [{"type": "lowpass", "cutoff": cutoff, "q": 0.7}]}
            if voice["wave"] == "square":
                voice["duty"] = 0.35
            self.voices.append(voice)

    def bass(self, origin, text, where, held=False):
        for start, steps, name in line(text, where):
            dur = steps * self.sixteenth
            self.voices.append({"wave": "triangle", "start": self.at(origin + start), "volume": 0.8, "frequency": hz(name),
                                "envelope": {"attack": 0.005, "sustain": round(dur * (0.8 if held else 0.6), 4),
                                             "decay": round(dur * 0.4, 4), "decay_shape": 2}})

    def pad(self, origin, chords):
        bar = BAR * self.sixteenth
        for i, chord in enumerate(chords):
            for name in chord.split():
                self.voices.append({"wave": "saw", "start": self.at(origin + i * BAR), "volume": 0.12,
                                    "frequency": hz(name),
                                    "envelope": {"attack": 0.25, "sustain": round(bar - 0.45, 4), "decay": 0.3,
                                                 "decay_shape": 1},
                                    "filters": [{"type": "lowpass", "cutoff": 900, "q": 0.5}]})

    def arpeggio(self, origin, chords):
        """The chord tones an octave up, one a sixteenth: up, up, down, and round again."""
        for i, chord in enumerate(chords):
            tones = [hz(n) * 2 for n in chord.split()]
            order = [tones[0], tones[1], tones[2], tones[1]]
            for step in range(BAR):
                self.voices.append({"wave": "square", "duty": 0.25, "start": self.at(origin + i * BAR + step),
                                    "volume": 0.16, "frequency": round(order[step % 4], 3),
                                    "envelope": {"attack": 0.002, "sustain": 0.01, "decay": 0.07, "decay_shape": 2},
                                    "filters": [{"type": "lowpass", "cutoff": 3000, "q": 0.7}]})

    def drums(self, origin, bars):
        for b, pattern in enumerate(bars):
            if len(pattern) != BAR:
                raise ValueError(f"drum bar {pattern!r} is not {BAR} steps")
            for step, hit in enumerate(pattern):
                start = self.at(origin + b * BAR + step)
                if hit == "k":
                    self.voices.append({"wave": "sine", "start": start, "volume": 0.9, "frequency": 120, "slide": -4,
                                        "envelope": {"attack": 0.001, "sustain": 0.02, "decay": 0.14, "decay_shape": 2}})
                elif hit == "s":
                    self.voices.append({"wave": "noise", "start": start, "volume": 0.35,
                                        "envelope": {"attack": 0.001, "sustain": 0.01, "decay": 0.12, "decay_shape": 2},
                                        "filters": [{"type": "bandpass", "cutoff": 1800, "q": 0.8}]})
                elif hit == "h":
                    self.voices.append({"wave": "noise", "start": start, "volume": 0.12,
                                        "envelope": {"attack": 0.001, "sustain": 0.0, "decay": 0.04, "decay_shape": 2},
                                        "filters": [{"type": "highpass", "cutoff": 7000, "q": 0.7}]})
                elif hit != "-":
                    raise ValueError(f"unknown drum hit {hit!r}")


def beat(pattern, form):
    """The four bars of drums a section plays in its form."""
    if form == "intro":
        thin = "".join(c if c == "h" else "-" for c in pattern)
        return ["k" + thin[1:]] * 4
    if form == "break":
        return ["k" + "-" * 15] * 4
    if form == "fill":
        return [pattern] * 3 + ["k-s-k-s-ssss-sss"]
    return [pattern] * 4


def compose(tune):
    loop = Loop(tune["bpm"])
    origin = 0
    for name, form in tune["arrangement"]:
        section = tune["sections"][name]
        where = f"{tune['name']} {name}"
        loop.pad(origin, section["chords"])
        loop.bass(origin, section["bass"], where, held=form == "break")
        if form != "intro":
            loop.lead(origin, section["lead"], tune["lead_wave"], tune["lead_cutoff"], where, soft=form == "break")
        if form == "lift":
            loop.arpeggio(origin, section["chords"])
        loop.drums(origin, beat(section.get("drums", tune["drums"]), form))
        origin += 4 * BAR
    return origin * loop.sixteenth, loop.voices


TUNES = [
    {
        "name": "music_map1",
        "description": "Meadow: a bright, skipping tune in C major over a walking bass; a second theme and a quiet "
                       "bridge before it comes round.",
        "seed": 201, "bpm": 120, "lead_wave": "square", "lead_cutoff": 3200, "drums": "k-h-s-h-k-h-s-hh",
        "sections": {
            "A": {"lead": "E5:2 G5:2 C6:2 G5:2 A5:2 G5:2 E5:4  F5:2 A5:2 D6:2 A5:2 G5:4 -:4 "
                          "E5:2 G5:2 C6:2 E6:2 D6:2 C6:2 A5:4  G5:2 F5:2 E5:2 D5:2 C5:4 -:4",
                  "bass": "C3:4 G3:4 C3:4 G3:4  F3:4 C4:4 G3:4 D3:4  A2:4 E3:4 A2:4 E3:4  F3:4 G3:4 C3:8",
                  "chords": ["C4 E4 G4", "F4 A4 C5", "A3 C4 E4", "G3 B3 D4"]},
            "B": {"lead": "A5:4 G5:2 F5:2 E5:4 C5:4  D5:2 E5:2 F5:2 G5:2 A5:4 G5:4 "
                          "G5:4 E5:2 D5:2 C5:4 E5:4  A5:2 G5:2 E5:2 D5:2 C5:8",
                  "bass": "F2:4 C3:4 F2:4 C3:4  G2:4 D3:4 G2:4 D3:4  E2:4 B2:4 E2:4 B2:4  A2:4 E3:4 A2:4 G2:4",
                  "chords": ["F3 A3 C4", "G3 B3 D4", "E3 G3 B3", "A3 C4 E4"]},
            "C": {"lead": "E5:8 D5:4 C5:4  C5:8 A4:8  G4:8 C5:4 E5:4  D5:12 -:4",
                  "bass": "A2:16 F2:16 C3:16 G2:16",
                  "chords": ["A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4"]},
        },
        "arrangement": [("A", "intro"), ("A", "full"), ("B", "full"), ("A", "lift"), ("C", "break"), ("B", "lift"),
                        ("A", "full"), ("B", "fill")],
    },
    {
        "name": "music_map2",
        "description": "Cliffs: a windy minor tune in A over a rocking bass; a rising second theme and a hushed "
                       "bridge.",
        "seed": 202, "bpm": 112, "lead_wave": "saw", "lead_cutoff": 1800, "drums": "k--hs--hk-k-s--h",
        "sections": {
            "A": {"lead": "A4:3 C5:1 E5:4 D5:2 C5:2 B4:4  C5:3 D5:1 E5:4 G5:4 E5:4 "
                          "F5:3 E5:1 D5:4 C5:2 B4:2 A4:4  B4:2 C5:2 B4:2 G4:2 A4:8",
                  "bass": "A2:6 A2:2 E3:4 A2:4  C3:6 C3:2 G3:4 C3:4  D3:6 D3:2 A3:4 D3:4  E3:6 E3:2 G#3:4 E3:4",
                  "chords": ["A3 C4 E4", "C4 E4 G4", "D4 F4 A4", "E4 G#4 B4"]},
            "B": {"lead": "C5:4 A4:4 F5:4 E5:4  D5:4 B4:4 G5:4 F5:4  E5:2 D5:2 C5:2 E5:2 G5:4 C6:4  B5:4 G#5:4 E5:8",
                  "bass": "F2:6 F2:2 C3:4 F2:4  G2:6 G2:2 D3:4 G2:4  C3:6 C3:2 G3:4 C3:4  E2:6 E2:2 B2:4 E2:4",
                  "chords": ["F3 A3 C4", "G3 B3 D4", "C4 E4 G4", "E3 G#3 B3"]},
            "C": {"lead": "D5:8 F5:4 E5:4  C5:8 E5:8  F5:4 E5:4 D5:4 C5:4  B4:12 -:4",
                  "bass": "D2:16 A2:16 F2:16 E2:16",
                  "chords": ["D4 F4 A4", "A3 C4 E4", "F3 A3 C4", "E3 G#3 B3"]},
        },
        "arrangement": [("A", "intro"), ("A", "full"), ("B", "full"), ("A", "lift"), ("C", "break"), ("B", "lift"),
                        ("A", "full"), ("B", "fill")],
    },
    {
        "name": "music_map3",
        "description": "Peaks: a climbing tune in D dorian with a driving bass; a brighter second theme and a "
                       "bridge that builds back up.",
        "seed": 203, "bpm": 128, "lead_wave": "square", "lead_cutoff": 2600, "drums": "k-hhs-hhk-hks-hh",
        "sections": {
            "A": {"lead": "D5:2 E5:2 F5:2 A5:2 G5:2 F5:2 E5:2 C5:2  D5:2 F5:2 A5:2 C6:2 B5:4 A5:4 "
                          "G5:2 A5:2 B5:2 D6:2 C6:2 A5:2 G5:2 E5:2  F5:2 E5:2 D5:2 C5:2 D5:8",
                  "bass": "D3:2 D3:2 A3:2 D3:2 D3:2 D3:2 C4:2 D3:2  F3:2 F3:2 C4:2 F3:2 G3:2 G3:2 A3:2 B3:2 "
                          "G3:2 G3:2 D4:2 G3:2 C3:2 C3:2 G3:2 C3:2  A2:2 A2:2 E3:2 A2:2 D3:8",
                  "chords": ["D4 F4 A4", "F4 A4 C5", "G4 B4 D5", "A3 C4 E4"]},
            "B": {"lead": "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4  D5:2 G5:2 B5:4 A5:2 G5:2 F5:4 "
                          "F5:2 A5:2 D6:4 C6:2 A5:2 F5:4  E5:2 C#5:2 E5:2 A5:2 G5:4 E5:4",
                  "bass": repeated("C3", "G2", "D3", "A2"),
                  "chords": ["C4 E4 G4", "G3 B3 D4", "D4 F4 A4", "A3 C#4 E4"]},
            "C": {"lead": "B4:4 D5:4 G5:8  A5:4 F5:4 D5:8  E5:4 G5:4 C6:8  C#6:12 -:4",
                  "bass": "G2:16 D2:16 C3:16 A2:16",
                  "chords": ["G3 B3 D4", "D4 F4 A4", "C4 E4 G4", "A3 C#4 E4"]},
        },
        "arrangement": [("A", "intro"), ("A", "full"), ("B", "full"), ("A", "lift"), ("C", "break"), ("C", "full"),
                        ("B", "lift"), ("A", "full"), ("A", "fill")],
    },
    {
        "name": "music_boss",
        "description": "Boss fight: a fast, tense riff in E minor with pounding drums; a second riff that climbs "
                       "and a stabbing bridge.",
        "seed": 204, "bpm": 150, "lead_wave": "saw", "lead_cutoff": 2200, "drums": "k-hkk-s-k-hkk-ss",
        "sections": {
            "A": {"lead": "E5:1 -:1 E5:1 G5:1 E5:1 -:1 A#5:2 B5:2 -:2 G5:2 F#5:2  "
                          "E5:1 -:1 E5:1 G5:1 E5:1 -:1 D6:2 C6:2 B5:2 A5:2 G5:2 "
                          "E5:1 -:1 E5:1 G5:1 E5:1 -:1 A#5:2 B5:2 -:2 D6:2 E6:2  D6:2 B5:2 A5:2 G5:2 F#5:2 D5:2 E5:4",
                  "bass": "E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D3:2 E2:2  E2:2 E2:2 E3:2 E2:2 C3:2 C3:2 D3:2 D3:2 "
                          "E2:2 E2:2 E3:2 E2:2 E2:2 E2:2 D3:2 E2:2  C3:2 C3:2 C3:2 C3:2 B2:2 B2:2 B2:2 B2:2",
                  "chords": ["E4 G4 B4", "C4 E4 G4", "E4 G4 B4", "B3 D#4 F#4"]},
            "B": {"lead": "G5:2 G5:1 -:1 A5:2 B5:2 C6:4 B5:2 A5:2  F#5:2 F#5:1 -:1 G5:2 A5:2 D6:4 C6:2 B5:2 "
                          "B5:2 A5:2 G5:2 E5:2 G5:2 B5:2 E6:4  D#6:4 B5:4 F#5:4 D#5:4",
                  "bass": repeated("C3", "D3", "E2", "B2"),
                  "chords": ["C4 E4 G4", "D4 F#4 A4", "E4 G4 B4", "B3 D#4 F#4"]},
            "C": {"lead": "E5:4 -:4 G5:4 -:4  F#5:4 -:4 D#5:4 -:4  E5:4 G5:4 C6:4 B5:4  A#5:8 B5:8",
                  "bass": repeated("E2", "E2", "C3", "B2"),
                  "chords": ["E4 G4 B4", "E4 G4 B4", "C4 E4 G4", "B3 D#4 F#4"]},
        },
        "arrangement": [("A", "intro"), ("A", "full"), ("B", "full"), ("A", "lift"), ("C", "break"), ("C", "full"),
                        ("B", "lift"), ("A", "full"), ("B", "full"), ("A", "fill")],
    },
]


def main():
    out_dir = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")
    for tune in TUNES:
        length, voices = compose(tune)
        params = {"description": tune["description"], "seed": tune["seed"], "peak_dbfs": -9.0, "length": length,
                  "loop": True, "sample_rate": 22050, "encoding": "ima_adpcm", "voices": voices}
        # One voice a line: compact for the download, and a change of a note is a change of a line.
        head = json.dumps({k: v for k, v in params.items() if k != "voices"}, separators=(",", ":"))
        body = ",\n".join(json.dumps(v, separators=(",", ":")) for v in voices)
        with open(os.path.join(out_dir, tune["name"] + ".json"), "w") as f:
            f.write(head[:-1] + ',"voices":[\n' + body + "\n]}\n")
        print(tune["name"], round(length, 2), "s,", len(voices), "voices")


if __name__ == "__main__":
    main()
