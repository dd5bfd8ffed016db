#!/usr/bin/env python3
"""Writes the fingering files of the mandolin, the baritone ukulele, the five-string banjo and
the bass (data/Mandolin.dat, Baritone.dat, Banjo.dat, Bass.dat): for every root and the common
chord types, the shape melvano-cli computes for the instrument's tuning, in the dictionary's
"{chord: NAME FRETS BASE}" form (the highest-numbered string first, -1 for a string not played,
then the base fret, 1 at the nut).

The shapes of the chords players learn first were checked by hand against what they play first;
CHECKED lists them, and the script stops if the program computes another shape for one of them,
so that a change of the shape rules shows here before it reaches the shipped files.

Usage: scripts/make-instrument-dictionaries.py [path/to/melvano-cli]
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build', 'melvano-cli')
DATA = os.path.join(HERE, '..', 'data')

KEYS = ['C', 'Db', 'D', 'Eb', 'E', 'F', 'Gb', 'G', 'Ab', 'A', 'Bb', 'B']
TYPES = ['', 'm', 'dim', 'dim7', 'sus2', 'sus4', '7sus4', 'aug', '6', '6/9', '7', '7b5', '7#5', '9', '7b9',
         '7#9', '11', '13', 'maj7', 'maj9', 'm6', 'm7', 'm7b5', 'm9', 'm11', 'mmaj7', 'add9', 'madd9']

# name: (instrument, file, title, {chord: frets as written, highest-numbered string first})
INSTRUMENTS = [
    ('mandolin', 'Mandolin.dat', 'Mandolin (G D A E)', {
        'G': '0 0 2 3', 'C': '0 2 3 0', 'D': '2 0 0 2', 'A': '2 2 4 0', 'E': '1 2 2 0', 'Em': '0 2 2 0',
        'Am': '2 2 3 0', 'Dm': '2 0 0 1', 'G7': '0 0 2 1', 'D7': '2 0 3 2', 'A7': '2 2 4 3', 'E7': '1 0 2 0',
        'Bm': '4 0 2 2'}),
    ('baritone-ukulele', 'Baritone.dat', 'Baritone ukulele (D G B E)', {
        'G': '0 0 0 3', 'C': '2 0 1 0', 'D': '0 2 3 2', 'Am': '2 2 1 0', 'Em': '2 0 0 0', 'E': '2 1 0 0',
        'A7': '2 2 2 3', 'D7': '0 2 1 2', 'G7': '0 0 0 1', 'Dm': '0 2 3 1'}),
    ('banjo', 'Banjo.dat', 'Five-string banjo (open G: g D G B D)', {
        'G': '0 0 0 0 0', 'C': '0 2 0 1 2', 'D': '-1 0 2 3 4', 'D7': '-1 0 2 1 4', 'G7': '0 3 0 0 0',
        'Em': '0 2 0 0 2', 'Am': '-1 2 2 1 2'}),
    ('bass', 'Bass.dat', 'Bass (E A D G)', {
        'E': '0 2 2 1', 'G': '3 2 0 0', 'C': '-1 3 2 0'}),
]


def shapes(instrument, names):
    """The CLI's lines for the names: name -> (source, base, frets)."""
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM='offscreen')
        out = subprocess.run([CLI, 'chord', *names, '--instrument', instrument], env=env, check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        name, source, base, frets, _notes = line.split('\t')
        found[name] = (source, int(base), frets)
    return found


def main():
    for instrument, file_name, title, checked in INSTRUMENTS:
        target = os.path.join(DATA, file_name)
        # Computed from the tuning alone: the file being rewritten must not answer.
        if os.path.exists(target):
            os.remove(target)
        names = [key + kind for key in KEYS for kind in TYPES]
        found = shapes(instrument, names)
        for name, frets in checked.items():
            got = shapes(instrument, [name])[name]
            if got[1] != 0 or got[2] != frets:
                sys.exit('%s %s: the program now computes %s at base %d, checked by hand: %s'
                         % (instrument, name, got[2], got[1], frets))
        lines = ['# %s fingerings, computed from the tuning by the program\'s shape rules; the common' % title,
                 '# open chords checked by hand (scripts/make-instrument-dictionaries.py). Strings as the diagram',
                 '# draws them from the left, -1 not played, then the base fret (1: the nut).']
        for name in names:
            source, base, frets = found.get(name, ('notfound', 0, ''))
            if source != 'computed' or not frets:
                continue
            lines.append('{chord: %s %s %d}' % (name, frets, base + 1))
        with open(target, 'w', encoding='utf-8', newline='\n') as out:
            out.write('\n'.join(lines) + '\n')
        print('%s: %d fingerings written to %s' % (instrument, len(lines) - 3, target))


if __name__ == '__main__':
    main()
