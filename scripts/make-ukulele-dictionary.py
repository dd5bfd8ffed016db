#!/usr/bin/env python3
"""Writes data/Ukulele.dat from the chords-db ukulele set (MIT, tombatossals/chords-db): for
each chord the first position the set lists, the one players reach for first, in the
dictionary's "{chord: NAME G C E A BASE}" form (the lowest-numbered string's far side first,
as the guitar's Chords.dat writes its six)."""
import json, os, re, sys

source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), '..', '..', 'shared', 'corpus', 'fingerings', 'tombatossals__chords-db__lib_ukulele.json')
target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), '..', 'data', 'Ukulele.dat')

# The set's suffixes in the chord names the program's types use; the rest have no type here.
SUFFIX = {'major': '', 'minor': 'm', 'dim': 'dim', 'dim7': 'dim7', 'sus2': 'sus2', 'sus4': 'sus4',
          '7sus4': '7sus4', 'aug': 'aug', '6': '6', '69': '6/9', '7': '7', '7b5': '7b5', 'aug7': '7#5',
          '9': '9', '7b9': '7b9', '7#9': '7#9', '11': '11', '13': '13', 'maj7': 'maj7', 'maj9': 'maj9',
          'm6': 'm6', 'm7': 'm7', 'm7b5': 'm7b5', 'm9': 'm9', 'm11': 'm11', 'mmaj7': 'mmaj7',
          'add9': 'add9', 'madd9': 'madd9'}
KEYS = ['C', 'Db', 'D', 'Eb', 'E', 'F', 'Gb', 'G', 'Ab', 'A', 'Bb', 'B']

# The tones of each type as the shipped Chords.dat defines them ("1 3b 5 7b"), in semitones.
STEPS = {'1': 0, '2': 2, '3': 4, '4': 5, '5': 7, '6': 9, '7': 11, '9': 2, '11': 5, '13': 9}
TONES = {}
for line in open(os.path.join(os.path.dirname(__file__), '..', 'data', 'Chords.dat'), encoding='utf-8'):
    m = re.match(r'\{mode: "([^"]*)" "[^"]*" (.*)\}', line.strip())
    if not m:
        continue
    tones = set()
    for t in m.group(2).split():
        base = t.rstrip('b#')
        tones.add((STEPS[base] + t.count('#') - t.count('b')) % 12)
    for name in m.group(1).split():
        TONES[name] = tones
TONES[''] = TONES['maj']
OPEN = [7, 0, 4, 9]  # G C E A, string 4 first
PITCH = {k: i for i, k in enumerate(KEYS)}


def chord_tones_only(key, suffix, frets, base):
    root = PITCH[key]
    for string, fret in enumerate(frets):
        if fret < 0:
            continue
        pitch = OPEN[string] + (0 if fret == 0 else fret + base - 1)
        if (pitch - root) % 12 not in TONES[suffix]:
            return False
    return True


data = json.load(open(source, encoding='utf-8'))
dropped = []
lines = ['# Ukulele (G C E A) fingerings: the first position of each chord of the chords-db set',
         '# (https://github.com/tombatossals/chords-db, MIT license), strings G C E A then the base fret.']
for key in KEYS:
    for chord in data['chords'][key]:
        suffix = SUFFIX.get(chord['suffix'])
        if suffix is None or not chord['positions']:
            continue
        p = chord['positions'][0]
        # A few of the set's shapes sound a tone outside their chord (its F11 is an Ab D F# A):
        # the program computes those instead.
        if not chord_tones_only(key, suffix, p['frets'], p['baseFret']):
            dropped.append(key + suffix)
            continue
        frets = ' '.join(str(f) for f in p['frets'])
        lines.append('{chord: %s%s %s %d}' % (key, suffix, frets, p['baseFret']))
with open(target, 'w', encoding='utf-8', newline='\n') as out:
    out.write('\n'.join(lines) + '\n')
print('%d fingerings written to %s; left to the program, not chord tones only: %s'
      % (len(lines) - 2, target, ' '.join(dropped)))
