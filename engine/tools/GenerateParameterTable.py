#!/usr/bin/env python3
"""Writes the engine's parameter table from the list of parameter families.

    GenerateParameterTable.py <output folder>

writes ParameterTable.cpp (names, defaults and kinds in index order) and
ParameterIndex.h (one enumerator per parameter) into the folder. The engine
keeps both files checked in under engine/core/; a test reruns this script and
compares. Only the standard library is used.

Indices are the order of this list. Hosts bind by name, so the order may
change freely; names must not.
"""

import os
import sys

# Parameter kinds, as spelled in ParameterTable.h.
VALUE = "kValue"
CABLE = "kCable"  # selects the source of a patch-cable input
DATA = "kData"
RESERVED = "kReserved"

RESERVED_COUNT = 75

# Neutral defaults (the host pushes its own values when it binds).
OFF = 1.0  # switches that are on below 0.5
CENTRE = 0.5  # bipolar amounts, tunes, ratios of 1, pans
UNITY_DB = 0.75  # 0 dB on the -100..+12 dB level curve
UNITY_GAIN = 0.5  # 0 dB on the -60..+24 dB gain curve
KEY_FOLLOWER_1 = 0.4


def numbered(prefix, first, last, suffix=""):
    return [f"{prefix}{n}{suffix}" for n in range(first, last + 1)]


def per_instance(instances, parameters, template="{p}_{i}", kind=VALUE):
    """For each instance in turn, each (name part, default) of parameters."""
    return [(template.format(p=p, i=i), default, kind) for i in instances for p, default in parameters]


def cables(names):
    return [(name, 0.0, CABLE) for name in names]


def families():
    entries = []

    # Envelopes.
    envelopes = ["VCA1", "VCA2"] + numbered("AUX", 1, 6)
    entries += per_instance(envelopes, [
        ("TEMPS_ATTAQUE", 0.0), ("TEMPS_SLOP", 0.0), ("TEMPS_DECAY", 0.0), ("TEMPS_RELEASE", 0.0),
        ("NIVEAU_SLOP", 1.0), ("NIVEAU_SUSTAIN", 1.0), ("BOUCLAGE", OFF), ("RETRIGG", 0.0)])
    entries += cables(f"IN_TRIGG_ADSR_{e}" for e in envelopes)

    # Oscillators and their three-oscillator controllers.
    oscillators = numbered("OSC", 1, 9)
    entries += per_instance(oscillators, [
        ("WIDTH", 1.0), ("TUNE", CENTRE), ("FREQ", CENTRE), ("ACCORD", CENTRE), ("RANGE", CENTRE),
        ("RANGE_ACCORD", 0.0), ("SYNC_ON", 0.0), ("CHOIX_KEYB", KEY_FOLLOWER_1), ("CHOIX_SEQ", 0.0)]
        + [(f"AMOUNT_FM{n}", CENTRE) for n in range(1, 6)]
        + [("AMOUNT_PWM1", CENTRE), ("AMOUNT_PWM2", CENTRE)])
    entries += per_instance(oscillators,
                            [(f"IN_FM{n}", 0.0) for n in range(1, 6)]
                            + [("IN_PWM1", 0.0), ("IN_PWM2", 0.0), ("IN_SYNC", 0.0)], kind=CABLE)
    entries += per_instance(numbered("VEXA", 1, 3), [
        ("CHOIX_KEYB", KEY_FOLLOWER_1), ("CHOIX_SEQ", 0.0), ("FREQ", CENTRE), ("RANGE_ACCORD", 0.0),
        ("WIDTH", 1.0), ("INPUT_PWM1", 0.0), ("INPUT_PWM2", 0.0)]
        + [(f"INPUT_FM{n}", 0.0) for n in range(1, 4)]
        + [(f"AMOUNT_FM{n}", CENTRE) for n in range(1, 4)]
        + [("AMOUNT_PWM1", CENTRE), ("AMOUNT_PWM2", CENTRE)], template="{p}_OSC_{i}")

    # LFOs.
    lfos = ["LFO1", "LFO2"]
    entries += per_instance(lfos, [
        ("RATE", 0.0), ("SYNC_TEMPO", 0.0), ("WIDTH", 1.0), ("DELAI", 0.0), ("FADE", 0.0),
        ("AMOUNT_FM", CENTRE), ("AMOUNT_PWM", CENTRE)])
    entries += per_instance(lfos, [("INPUT_FM", 0.0), ("INPUT_PWM", 0.0), ("IN_TRIGG", 0.0)], kind=CABLE)

    # Noise.
    entries += [("FREQ_NOISE_PASSE_BAS", 0.0, VALUE), ("FREQ_NOISE_PASSE_HAUT", 0.0, VALUE)]
    entries += cables(["INPUT_NOISE_PASSE_BAS", "INPUT_NOISE_PASSE_HAUT"])

    # Sample and hold.
    sample_holds = ["SAMPLE1", "SAMPLE2"]
    entries += per_instance(sample_holds, [("RATE", 0.0), ("GLIDE", 0.0), ("TRIGG", OFF)], template="{i}_{p}")
    entries += per_instance(sample_holds, [("INPUT", 0.0), ("INPUT_TRIGG", 0.0), ("INPUT_FM", 0.0)],
                            template="{p}_{i}", kind=CABLE)

    # Step sequencer.
    entries += [(f"{p}_SEQUENCEUR", default, VALUE) for p, default in [
        ("RATE_LFO", 0.0), ("SYNC_TEMPO", OFF), ("AMOUNT_FM_LFO", CENTRE)]
        + [(f"LISSAGE{n}", 0.0) for n in range(1, 5)]
        + [("TEMPS_SUSTAIN", 0.0), ("PROGRESSION", 0.0), ("TYPE_SORTIE4", 0.0)]]
    entries += per_instance(numbered("PAS", 1, 8), [
        ("SORTIE1", CENTRE), ("SORTIE2", CENTRE), ("SORTIE3", CENTRE), ("ATTENTE", 0.0),
        ("LIAISON", OFF), ("REPET", OFF), ("SUIVANT", 0.0)], template="{p}_{i}_SEQUENCEUR")
    entries += [(f"{name}_SEQUENCEUR", 0.0, VALUE) for name in
                ["ON_LFO", "OFF_LFO"] + numbered("SET_PAS", 1, 8) + numbered("SET_LIGNE", 1, 3)]
    entries += cables(f"{name}_SEQUENCEUR" for name in
                      ["INPUT_FM_LFO", "INPUT_TRIG_ON_LFO", "INPUT_TRIG_OFF_LFO", "INPUT_TRIG_NEXT"]
                      + numbered("IN_TRIG_LIGNE", 1, 3) + numbered("INPUT_TRIG_SET", 1, 8))

    # Envelope followers.
    entries += per_instance(numbered("SUIVEUR", 1, 4), [("MODE", 0.0), ("TEMPS", 0.0), ("SEUIL", 0.0)],
                            template="{i}_{p}")
    entries += cables(numbered("INPUT_SUIVEUR", 1, 4) + numbered("INPUT_CONTROL_SUIVEUR", 1, 4))

    # Mixer.
    for channel in range(1, 17):
        parameters = [("GAIN", UNITY_DB), ("INV", OFF), ("CLIP", OFF), ("GAIN_AM", CENTRE)]
        if channel > 1:
            parameters.append(("LINK", OFF))
        entries += [(f"{p}{channel}_SUPERMIXE", default, VALUE) for p, default in parameters]
    entries += cables(numbered("INPUT", 1, 16, "_SUPERMIXE") + numbered("IN_AM", 1, 16, "_SUPERMIXE"))

    # Output amplifiers and their paths.
    amplifiers = ["VCA1", "VCA2"]
    entries += per_instance(amplifiers, [
        ("VOLUME", UNITY_DB), ("CLIP", OFF), ("AMOUNT_AM", CENTRE), ("RES", OFF), ("ROUTAGE_PAN", CENTRE)])
    entries += per_instance(amplifiers, [("INPUT", 0.0), ("INPUT_AM", 0.0)], kind=CABLE)

    # Multimode filters.
    filters = numbered("FILTRE", 1, 3)
    entries += per_instance(filters, [
        ("FREQ", 1.0), ("RES", 0.0), ("GAIN", UNITY_GAIN), ("TYPE", 0.0), ("SELECT", 0.0),
        ("CHOIX_KEYB", 0.0), ("CHOIX_SEQ", 0.0), ("AMOUNT_FM1", CENTRE), ("AMOUNT_FM2", CENTRE),
        ("AMOUNT_FM3", CENTRE), ("AMOUNT_RES", CENTRE), ("AMOUNT_GAIN", CENTRE)])
    entries += [("COARSE_BENDER_FILTRE", CENTRE, VALUE), ("DETUNE_VOIES", 0.0, VALUE)]
    entries += per_instance(filters, [("INPUT", 0.0), ("IN_FM1", 0.0), ("IN_FM2", 0.0), ("IN_FM3", 0.0),
                                      ("IN_RM1", 0.0)], kind=CABLE)

    # Formant filter.
    entries += per_instance(numbered("FORMANT", 1, 4), [
        ("FREQ", 0.0), ("GAIN", UNITY_GAIN), ("RES", 0.0), ("FM_AMOUNT", CENTRE), ("GM_AMOUNT", CENTRE),
        ("RM_AMOUNT", CENTRE)], template="{i}_{p}")
    entries += [("FORMANT_VOYELLE", 0.0, VALUE), ("FORMANT_VM_AMOUNT", CENTRE, VALUE)]
    entries += cables(["INPUT_AUDIO_FORMANT", "INPUT_VM_FORMANT"])
    entries += per_instance(range(1, 5), [("FMOD", 0.0), ("GMOD", 0.0), ("RMOD", 0.0)],
                            template="INPUT_{p}{i}_FORMANT", kind=CABLE)

    # Resonator bank.
    entries += [(name, UNITY_GAIN, VALUE) for name in numbered("RES_GAIN_BANDE", 1, 14)]
    entries += [(name, 0.0, VALUE) for name in numbered("RES_QUAL_BANDE", 1, 14)]
    entries += [("RES_VOLUME", UNITY_DB, VALUE)]

    # Frequency shifter.
    entries += [(f"BODSHIFT_{p}", default, VALUE) for p, default in
                [("RANGE", 0.0), ("FREQ", 0.0), ("DEPTH", 0.0)]
                + [(f"FM_AMOUNT{n}", CENTRE) for n in range(1, 4)]]
    entries += cables(["INPUT_BOD_SHIFT"] + numbered("INPUT_FM", 1, 3, "_BOD_SHIFT"))

    # Ring modulator.
    entries += [(f"RINGMOD_{p}", default, VALUE) for p, default in [
        ("FREQ", 0.0), ("DEPTH", 0.0), ("FM_AMOUNT", CENTRE), ("DEPTH_AMOUNT", CENTRE), ("SURECH", OFF)]]
    entries += cables(f"INPUT_{p}_RINGMOD" for p in ["AUDIO", "MULT", "FM", "DEPTH"])

    # Chorus, phaser and the effect slots.
    entries += [(f"CHORUS_{p}", default, VALUE) for p, default in [
        ("TYPE", 0.0), ("PROF", 0.0), ("DELAI", 0.0), ("RATE", 0.0), ("STEREO_RATE", 0.0),
        ("STEREO_PROF", 0.0), ("WET", UNITY_DB), ("DRY", UNITY_DB), ("PHASER_SELECT", 0.0),
        ("VCA1", OFF), ("VCA2", OFF)]]
    entries += [(f"PHASER_{p}", default, VALUE) for p, default in [
        ("TYPE", 0.0), ("SWEEP", 0.0), ("RATE", 0.0), ("AMOUNT", 0.0), ("RES", 0.0), ("STEREO_PROF", 0.0),
        ("WET", UNITY_DB)]]

    # Stereo delay (feedback and cross levels start silent) and trigger delay.
    entries += [(f"DELAI_{p}", default, VALUE) for p, default in [
        ("FREQ0", 0.0), ("FREQ1", 0.0), ("LEVEL0", 0.0), ("LEVEL1", 0.0), ("CROSS0", 0.0), ("CROSS1", 0.0),
        ("DRY", UNITY_DB), ("WET", UNITY_DB), ("SYNC_TEMPO", OFF), ("VCA1", OFF), ("VCA2", OFF)]]
    entries += [("TEMPS1_TRIGG_DELAI1", 0.0, VALUE), ("TEMPS2_TRIGG_DELAI1", 0.0, VALUE),
                ("MODE_TRIGG_DELAI1", 0.0, VALUE)]
    entries += cables(["INPUT1_TRIGG_DELAI1", "INPUT2_TRIGG_DELAI1"])

    # Voice mode: 1.0 plays polyphonically, only the sounding voices.
    entries += [("POLYPHONIE", 1.0, VALUE)]

    # Engine-wide settings the host drives.
    entries += [
        ("PITCH_BEND", CENTRE, VALUE),   # centre, +-2 semitones
        ("MASTER_TUNE", CENTRE, VALUE),  # +-1 semitone
        ("HOLD_PEDAL", 0.0, VALUE),      # pressed from 0.5
        ("VOICE_COUNT", 1.0, VALUE),     # 1 + round(31 u) voices
    ]
    entries += [(name, CENTRE, VALUE) for name in numbered("KEYFOLLOW_SLOPE", 1, 4)]  # 2u semitones per key
    entries += [(name, 0.0, VALUE) for name in numbered("KEYFOLLOW_STEP", 1, 4)]  # step mode from 0.5
    entries += [("ALL_SOUNDS_OFF", 0.0, VALUE)]  # a rising crossing of 0.5 silences every voice
    entries += [("ALL_NOTES_OFF", 0.0, VALUE)]  # a rising crossing of 0.5 releases every note (a reserved slot's room)

    entries += [("DATA_BLOCK", 0.0, DATA)]
    entries += [(f"RESERVED_{n:02d}", 0.0, RESERVED) for n in range(1, RESERVED_COUNT + 1)]
    return entries


def check(entries):
    names = [name for name, _, _ in entries]
    duplicates = sorted({name for name in names if names.count(name) > 1})
    if duplicates:
        raise SystemExit("duplicate parameter names: " + ", ".join(duplicates))
    for name, default, _ in entries:
        if not name or len(name.encode()) > 255 or not (0.0 <= default <= 1.0):
            raise SystemExit(f"bad parameter entry: {name!r} {default}")


def float_literal(value):
    return f"{value!r}f"


HEADER = "// Generated by engine/tools/GenerateParameterTable.py from its family list. Do not edit.\n"


def write_table(entries, path):
    lines = [HEADER, '#include "engine/core/ParameterTable.h"\n', "namespace Corvane::Processor", "{",
             "", "const ParameterEntry kParameterTable[kParameterCount] = {"]
    for name, default, kind in entries:
        lines.append(f'    {{"{name}", {float_literal(default)}, ParameterKind::{kind}}},')
    lines += ["};", "", "} // namespace Corvane::Processor", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


def write_index(entries, path):
    lines = [HEADER, "#pragma once", "", "#include <cstdint>", "", "namespace Corvane::Processor", "{", "",
             "/** Index of every engine parameter, in table order. */",
             "enum class ParamIndex : std::uint32_t", "{"]
    lines += [f"    {name} = {index}," for index, (name, _, _) in enumerate(entries)]
    lines += ["};", "", f"constexpr std::uint32_t kParameterCount = {len(entries)};", "",
              "} // namespace Corvane::Processor", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    entries = families()
    check(entries)
    os.makedirs(argv[1], exist_ok=True)
    write_table(entries, os.path.join(argv[1], "ParameterTable.cpp"))
    write_index(entries, os.path.join(argv[1], "ParameterIndex.h"))


if __name__ == "__main__":
    main(sys.argv)
