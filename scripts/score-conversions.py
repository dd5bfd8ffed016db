#!/usr/bin/env python3
"""Scores the converter against published conversions: for every lyric line both sides
share, whether each chord stands over the same character."""
import difflib, os, re, subprocess, sys

CORPUS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "shared", "corpus")
CLI = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "build", "melvano-cli")
PAIRS = []
for n in sorted(os.listdir(os.path.join(CORPUS, 'sheets'))):
    if n.startswith('ChordPro__chordpro__t_a2crd_') and n.endswith('.crd'):
        cho = n[:-4] + '.cho'
        if os.path.exists(os.path.join(CORPUS, 'cho', cho)):
            PAIRS.append((n, cho))
PAIRS += [('martijnversluis__ChordSheetJS__test_fixtures_kingdom_chords_over_words.txt',
           'martijnversluis__ChordSheetJS__test_fixtures_kingdom_chordpro.txt'),
          ('martijnversluis__ChordSheetJS__test_fixtures_ultimate_guitar_chordsheet.txt',
           'martijnversluis__ChordSheetJS__test_fixtures_ultimate_guitar_chordsheet_expected_chordpro_format.txt')]

CHORD = re.compile(r'\[([^\]]*)\]')

def lyric_lines(text):
    out = []
    for raw in text.splitlines():
        line = raw.rstrip()
        if line.strip().startswith('{') or line.strip().startswith('#'):
            continue
        chords, lyric, at = [], '', 0
        for m in CHORD.finditer(line):
            lyric += line[at:m.start()]
            chords.append((len(lyric.rstrip()) if False else len(lyric), m.group(1)))
            at = m.end()
        lyric += line[at:]
        key = ' '.join(lyric.split())
        if not key:
            continue
        out.append((key, lyric, chords))
    return out

def norm(chords, lyric):
    # Positions counted in words and letters without blanks, so spacing does not matter.
    res = []
    for pos, name in chords:
        # A label the program marks with an apostrophe stands where a chord would.
        res.append((len(''.join(lyric[:pos].split())), name.lstrip("'")))
    return res

total = dict(lines=0, same=0, moved=0, lost=0, extra=0)
detail = '-v' in sys.argv
for sheet, cho in PAIRS:
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    got = subprocess.run([CLI, 'convert', os.path.join(CORPUS, 'sheets', sheet)], capture_output=True,
                         text=True, env=env).stdout
    want = open(os.path.join(CORPUS, 'cho', cho), encoding='utf-8').read()
    a, b = lyric_lines(want), lyric_lines(got)
    sm = difflib.SequenceMatcher(a=[x[0] for x in a], b=[x[0] for x in b], autojunk=False)
    s = dict(lines=0, same=0, moved=0, lost=0, extra=0)
    for tag, i1, i2, j1, j2 in sm.get_opcodes():
        if tag != 'equal':
            continue
        for i, j in zip(range(i1, i2), range(j1, j2)):
            wa, wb = norm(a[i][2], a[i][1]), norm(b[j][2], b[j][1])
            if not wa and not wb:
                continue
            s['lines'] += 1
            if wa == wb:
                s['same'] += 1
                continue
            names_a = [n for _, n in wa]; names_b = [n for _, n in wb]
            if names_a == names_b:
                s['moved'] += 1
            elif len(names_b) < len(names_a):
                s['lost'] += 1
            else:
                s['extra'] += 1
            if detail:
                print('  %s\n    want %s\n    got  %s' % (a[i][0][:70], wa, wb))
    print('%-75s %3d lines  %3d same  %2d moved  %2d fewer  %2d other' % (sheet[:75], s['lines'], s['same'], s['moved'], s['lost'], s['extra']))
    for k in total:
        total[k] += s[k]
print('TOTAL %d lines with chords: %d same, %d moved, %d fewer chords, %d other' % (total['lines'], total['same'], total['moved'], total['lost'], total['extra']))
