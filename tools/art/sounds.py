"""Synthesised music and effects: sine, square and noise voices under simple
envelopes, mixed in Python, written with the wave module and encoded to MP3
by lame (mono, 22.05 kHz). Noise comes from a seeded generator, so the same
run writes the same samples."""
import array
import math
import os
import random
import subprocess
import tempfile
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(target, source, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(target) < start + len(source):
        target.extend([0.0] * (start + len(source) - len(target)))
    for i, v in enumerate(source):
        target[start + i] += v * gain
    return target


def envelope(n, attack, release, curve=2.0):
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append(max(0.0, 1.0 - t) ** curve)
    return out


def tone(freq, seconds, end_freq=None, wave_kind="sine", attack=0.005, curve=2.0, vibrato=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, 0, curve)
    end_freq = end_freq or freq
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq * (end_freq / freq) ** t
        if vibrato:
            f *= 1.0 + 0.02 * math.sin(2 * math.pi * vibrato * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif wave_kind == "saw":
            v = 2 * p - 1
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v * env[i])
    return out


def noise(seconds, seed, attack=0.002, curve=2.0, smooth=0.0):
    """smooth 0..0.98: a one-pole low-pass, higher is darker."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, 0, curve)
    out = []
    last = 0.0
    for i in range(n):
        v = rnd.uniform(-1, 1)
        last = last * smooth + v * (1 - smooth)
        out.append(last * env[i] * (1.0 / (1 - smooth * 0.9)))
    return out


def gunshot(seed, length, brightness, thump, tail=0.0):
    s = noise(length, seed, curve=3.0, smooth=1 - brightness)
    mix(s, tone(thump, min(0.18, length), thump * 0.5, "sine", curve=3.0), 0, 0.9)
    if tail:
        mix(s, noise(tail, seed + 1, attack=0.01, curve=1.5, smooth=0.9), length * 0.4, 0.35)
    return s


def sequence(notes, step, voice="triangle", length=None, gain=0.5):
    out = []
    for i, note in enumerate(notes):
        if note is None:
            continue
        f = 440.0 * 2 ** ((note - 69) / 12.0)
        mix(out, tone(f, length or step * 0.95, wave_kind=voice, curve=1.5), i * step, gain)
    return out


def effects():
    e = {}
    e["UI-Back.mp3"] = tone(660, 0.14, 420, "triangle")
    e["UI-Down.mp3"] = tone(520, 0.08, 480, "triangle")
    e["UI-Out.mp3"] = mix(noise(0.28, 1, attack=0.12, smooth=0.8), tone(300, 0.28, 900, "sine"), 0, 0.3)
    e["UI-UP.mp3"] = tone(440, 0.14, 700, "triangle")
    e["UPDownend.mp3"] = mix(tone(330, 0.1, wave_kind="triangle"), tone(220, 0.16, wave_kind="triangle"), 0.08)
    e["ammopickup.mp3"] = mix(mix(noise(0.04, 2, smooth=0.2), noise(0.04, 3, smooth=0.2), 0.1),
                               tone(1800, 0.25, 1700, "sine", curve=3), 0.1, 0.3)
    e["Choose.mp3"] = tone(880, 0.06, 900, "sine")
    shots = {  # file: seed, length, brightness, thump, tail
        "hammer.mp3": (10, 0.25, 0.2, 90, 0.3), "AWP.mp3": (11, 0.3, 0.7, 70, 0.6),
        "ak47.mp3": (12, 0.14, 0.6, 110, 0.1), "M1911.mp3": (13, 0.12, 0.55, 150, 0.05),
        "Glock17.mp3": (14, 0.09, 0.7, 180, 0.0), "M16A1.mp3": (15, 0.12, 0.75, 130, 0.08),
        "M82a1.mp3": (16, 0.35, 0.65, 60, 0.7), "colt.mp3": (17, 0.15, 0.5, 120, 0.1),
        "M249.mp3": (18, 0.1, 0.6, 100, 0.05), "M870.mp3": (19, 0.25, 0.45, 80, 0.3),
        "MP5.mp3": (20, 0.07, 0.8, 170, 0.0), "DustEagle.mp3": (21, 0.18, 0.55, 95, 0.15),
        "assassin.mp3": (22, 0.08, 0.25, 260, 0.0),
    }
    for name, args in shots.items():
        e[name] = gunshot(*args)
    hammer = e["hammer.mp3"]
    mix(hammer, tone(620, 0.4, 600, "sine", curve=2.5), 0.02, 0.3)
    gat = []
    for i in range(4):
        mix(gat, gunshot(30 + i, 0.06, 0.7, 140), i * 0.06)
    e["gatlin.mp3"] = gat
    e["rpg.mp3"] = mix(noise(0.5, 40, attack=0.05, curve=1.2, smooth=0.6), tone(200, 0.3, 60), 0, 0.6)
    e["axe.mp3"] = mix(noise(0.6, 41, attack=0.1, curve=1.0, smooth=0.5), tone(500, 0.6, 150, "saw"), 0, 0.25)
    e["bomb.mp3"] = mix(noise(0.9, 42, attack=0.003, curve=2.2, smooth=0.93), tone(70, 0.6, 35), 0, 0.8)
    e["dead1.mp3"] = mix(tone(260, 0.5, 110, "saw", curve=1.3), noise(0.5, 43, smooth=0.9), 0, 0.2)
    e["dead2.mp3"] = mix(tone(120, 0.55, 60, "saw", curve=1.2, vibrato=18), noise(0.55, 44, smooth=0.85), 0, 0.3)
    e["dead3.mp3"] = mix(tone(620, 0.5, 260, "triangle", curve=1.3), noise(0.5, 45, smooth=0.9), 0, 0.15)
    e["dirt.mp3"] = noise(0.07, 46, curve=2.0, smooth=0.85)
    e["drop.mp3"] = mix(noise(0.05, 47, smooth=0.3), tone(900, 0.2, 850, "sine", curve=3), 0.02, 0.4)
    e["get.mp3"] = sequence([72, 76, 79, 84], 0.06, "triangle", 0.12)
    e["reload.mp3"] = mix(mix(noise(0.05, 48, smooth=0.3), noise(0.05, 49, smooth=0.4), 0.18),
                          tone(400, 0.05, 300, "square"), 0.3, 0.4)
    e["skill.mp3"] = mix(tone(300, 0.6, 1200, "sine", curve=1.2), tone(450, 0.6, 1800, "sine", curve=1.2), 0, 0.5)
    e["bingduqianghua.mp3"] = mix(tone(90, 0.9, 220, "saw", curve=1.0, vibrato=6), noise(0.9, 50, smooth=0.9),
                                  0, 0.3)
    e["jiangzhunsheji.mp3"] = sequence([84, 88, 91], 0.1, "sine", 0.2)
    e["jishuhongzha.mp3"] = mix(tone(1400, 0.7, 300, "sine", curve=0.8), noise(0.5, 51, smooth=0.92), 0.5, 0.7)
    e["shanyaosheji.mp3"] = mix(noise(0.3, 52, attack=0.05, smooth=0.4), tone(800, 0.3, 1600, "sine"), 0, 0.4)
    e["siwanghudie.mp3"] = mix(noise(0.6, 53, attack=0.1, curve=1.0, smooth=0.6), tone(300, 0.6, 900, "triangle"),
                               0, 0.3)
    e["siwangxianjing.mp3"] = sequence([60, None, 60, 55], 0.08, "square", 0.07)
    e["yemanchongzhuang.mp3"] = mix(noise(0.7, 54, attack=0.1, curve=1.0, smooth=0.85), tone(80, 0.7, 140, "saw"),
                                    0, 0.4)
    e["zhicantuji.mp3"] = mix(noise(0.18, 55, smooth=0.2), noise(0.18, 56, smooth=0.2), 0.15)
    siren = []
    for i in range(4):
        mix(siren, tone(660, 0.2, wave_kind="square", curve=0.3), i * 0.4, 0.5)
        mix(siren, tone(880, 0.2, wave_kind="square", curve=0.3), i * 0.4 + 0.2, 0.5)
    e["warning.mp3"] = siren
    return e


def typewriter():
    out = silence(1.2)
    for i in range(12):
        mix(out, noise(0.025, 60 + i, curve=3.0, smooth=0.15), i * 0.1, 0.7 if i % 4 else 0.9)
    mix(out, tone(1500, 0.15, 1500, "sine", curve=3), 1.0, 0.25)
    return out


def menu_music():
    """16 s loop: a calm arpeggio over a slow bass (C, A minor, F, G)."""
    out = silence(16.0)
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    step = 0.25
    for bar, chord in enumerate(chords):
        notes = [chord[0], chord[1], chord[2], chord[1] + 12, chord[2], chord[1], chord[0] + 12, chord[2]] * 2
        mix(out, sequence(notes, step, "triangle", 0.3, 0.28), bar * 4.0)
        f = 440.0 * 2 ** ((chord[0] - 24 - 69) / 12.0)
        mix(out, tone(f, 3.9, wave_kind="sine", attack=0.05, curve=0.6), bar * 4.0, 0.5)
    return out[:int(16.0 * RATE)]


def battle_music():
    """16 s loop at 120 beats a minute: driving bass, kick and hat, a short lead."""
    out = silence(16.0)
    beat = 0.5
    bass_roots = [45, 45, 48, 43]
    for bar in range(8):
        root = bass_roots[bar % 4]
        for i in range(8):
            note = root + (12 if i % 4 == 3 else 0)
            f = 440.0 * 2 ** ((note - 69) / 12.0)
            mix(out, tone(f, 0.22, wave_kind="square", curve=1.5), bar * 2.0 + i * 0.25, 0.22)
        for b in range(4):
            t = bar * 2.0 + b * beat
            mix(out, tone(110, 0.15, 45, "sine", curve=2.5), t, 0.8)
            mix(out, noise(0.04, 70 + bar * 4 + b, curve=3, smooth=0.1), t + 0.25, 0.18)
        if bar % 2 == 1:
            mix(out, tone(300, 0.12, 200, "triangle", curve=2), bar * 2.0 + 1.0, 0.3)
    lead = [69, 72, 74, 76, None, 74, 72, 69, 67, None, 69, None, 72, 71, 69, None]
    for half in range(2):
        mix(out, sequence(lead, 0.5, "triangle", 0.4, 0.22), 8.0 * half + (0 if half == 0 else 0))
    return out[:int(16.0 * RATE)]


def encode(samples, path, bitrate):
    peak = max(1e-6, max(abs(v) for v in samples))
    gain = 0.85 / peak
    pcm = array.array("h", (int(max(-1.0, min(1.0, v * gain)) * 32767) for v in samples))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), wav, path], check=True)


def write(resources):
    for name, samples in effects().items():
        encode(samples, os.path.join(resources, name), 48)
    encode(typewriter(), os.path.join(resources, "daziji.mp3"), 48)
    encode(menu_music(), os.path.join(resources, "UIbackground.mp3"), 64)
    encode(battle_music(), os.path.join(resources, "stage1.mp3"), 64)
