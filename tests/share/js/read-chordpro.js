// Reads a ChordPro file with ChordSheetJS and prints what it understood, as JSON: the
// parser's warnings, the title and subtitle, and each line that holds lyrics or chords with
// its chords put back in brackets.
'use strict';
const fs = require('fs');
const { ChordProParser, ChordLyricsPair } = require('chordsheetjs');

const parser = new ChordProParser();
const song = parser.parse(fs.readFileSync(process.argv[2], 'utf8'));
const lines = [];
for (const line of song.lines) {
  let text = '';
  let any = false;
  for (const item of line.items) {
    if (!(item instanceof ChordLyricsPair)) continue;
    any = true;
    text += (item.chords ? '[' + item.chords + ']' : '') + (item.lyrics || '');
  }
  if (any && text.trim() !== '') lines.push(text);
}
process.stdout.write(JSON.stringify({
  warnings: parser.warnings.map((w) => w.toString()),
  title: song.title || '',
  subtitle: song.subtitle || '',
  lines,
}) + '\n');
