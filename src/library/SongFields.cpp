/*
 * Reads one song file into the fields the library indexes. ReadSongFields checks the file and
 * parses its text with the song reader, then takes one of two paths. A sheet of chords over lyrics
 * is scanned line by line for chord words, a title and a first line. A parsed song instead sends
 * its directives through IsMetadata and AddMetadata, and its lyric lines into lyrics, chords and
 * the first line. Any check that fails returns at once, with only Problem and the title taken from
 * the file name set.
 */
#include "library/SongFields.h"

#include "base/TextCodec.h"
#include "base/TextFile.h"
#include "convert/SheetToSong.h"
#include "platform/Messages.h"
#include "song/Directives.h"
#include "song/Song.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"
#include "theory/ChordType.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Files one metadata value. Artist, key, capo and tempo keep the first nonblank value met. A later
// artist goes to Meta instead of being lost, while a later key, capo or tempo is dropped. Values
// that trim to nothing are ignored.
void AddMetadata(SongFields& f, DirectiveKind kind, const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return;
    switch (kind) {
    case DirectiveKind::Artist:
        if (f.Artist.isEmpty())
            f.Artist = v;
        else
            f.Meta += v + QLatin1Char('\n');
        return;
    case DirectiveKind::Key:
        if (f.Key.isEmpty())
            f.Key = v;
        return;
    case DirectiveKind::Capo:
        if (f.Capo.isEmpty())
            f.Capo = v;
        return;
    case DirectiveKind::Tempo:
        if (f.Tempo.isEmpty())
            f.Tempo = v;
        return;
    case DirectiveKind::Tag: f.Tags << v; return;
    case DirectiveKind::Meta: {
        // {meta: artist Ann}, {meta: tags folk, waltz}
        const QString field = v.section(QLatin1Char(' '), 0, 0).toLower();
        const QString rest = v.section(QLatin1Char(' '), 1).trimmed();
        const DirectiveKind named = FindDirective(field);
        if (field == QLatin1String("tags") || field == QLatin1String("tag")) {
            for (const QString& t : rest.split(QLatin1Char(','), Qt::SkipEmptyParts))
                f.Tags << t.trimmed();
        } else if (named != DirectiveKind::Unknown && named != DirectiveKind::Meta) {
            AddMetadata(f, named, rest);
        } else {
            // A field that names no directive puts only its value into Meta; the field word itself
            // is not kept.
            f.Meta += rest + QLatin1Char('\n');
        }
        return;
    }
    default: f.Meta += v + QLatin1Char('\n');
    }
}

// The directive kinds whose values reach AddMetadata; any other directive in a song is skipped by
// ReadSongFields.
bool IsMetadata(DirectiveKind kind)
{
    switch (kind) {
    case DirectiveKind::Meta:
    case DirectiveKind::Artist:
    case DirectiveKind::Composer:
    case DirectiveKind::Lyricist:
    case DirectiveKind::Album:
    case DirectiveKind::Year:
    case DirectiveKind::Key:
    case DirectiveKind::Capo:
    case DirectiveKind::Tempo:
    case DirectiveKind::Time:
    case DirectiveKind::Duration:
    case DirectiveKind::Copyright:
    case DirectiveKind::Tag: return true;
    default: return false;
    }
}

} // namespace

// Refresh lowercases a file's suffix before looking it up here, so "Waltz.CHO" is found by "cho".
const QStringList& SongFileExtensions()
{
    static const QStringList extensions = {QStringLiteral("mlv"),    QStringLiteral("melvo"),    QStringLiteral("cho"),
                                           QStringLiteral("chopro"), QStringLiteral("chordpro"), QStringLiteral("pro"),
                                           QStringLiteral("crd"),    QStringLiteral("txt"),      QStringLiteral("tab")};
    return extensions;
}

SongFields ReadSongFields(const QString& path, const ChordTypeTable& chordTypes)
{
    SongFields f;
    const QFileInfo info(path);
    // The file name without its last suffix is the fallback title: "Waltz.v2.cho" gives
    // "Waltz.v2". The sheet path below also compares against it to tell whether a title has been
    // found yet.
    f.Title = info.completeBaseName();
    QFile file(path);
    if (!info.isFile()) {
        f.Problem = QStringLiteral("It is not a regular file.");
        return f;
    }
    if (info.size() > kMaxTextFileBytes) {
        f.Problem = QStringLiteral("It is too large to be a song.");
        return f;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        f.Problem = QStringLiteral("It cannot be read: ") + file.errorString();
        return f;
    }
    const QByteArray bytes = file.readAll();
    // A NUL byte within the first 4096 bytes marks the file as binary; later bytes are not
    // checked.
    if (bytes.left(4096).contains('\0')) {
        f.Problem = QStringLiteral("It is not text.");
        return f;
    }
    Song song;
    // Copying keeps types that one file adds out of the caller's table and out of the next file
    // read with it.
    ChordTypeTable types = chordTypes; // songs may add chord types of their own
    RecordingMessages quiet;
    ReadSongText(song, DecodeText(bytes).Text, types, quiet);
    // A title that is blank or equal to kTitleHint leaves the file-name title in place.
    if (!song.SongTitle.trimmed().isEmpty() && song.SongTitle != kTitleHint)
        f.Title = song.SongTitle.trimmed();
    if (song.SongSubTitle != kSubTitleHint)
        f.Subtitle = song.SongSubTitle.trimmed();
    // Plain text with neither a title nor a bracketed chord is a sheet of chords over lyrics.
    const bool sheet =
        !song.LooksLikeSong || (song.SongTitle.trimmed().isEmpty() &&
                                std::none_of(song.Lines.begin(), song.Lines.end(), [](const SongLine& l) {
                                    return !l.Chords.isEmpty() || l.LineType == LtDirective;
                                }));
    if (sheet) {
        // When the reader leaves SheetText empty, the whole decoded file is used as the sheet.
        if (song.SheetText.isEmpty())
            song.SheetText = DecodeText(bytes).Text;
        // A sheet: its first line names it, as the converter takes it.
        f.Lyrics = song.SheetText;
        for (const QString& line : song.SheetText.split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            // Chord lines give their chord words, each kept once in order of first appearance. Any
            // other nonblank line becomes the title while the title is still the file name; the
            // next such line becomes the first line.
            if (SheetToSong::ClassifyLine(line) == SheetToSong::SheetLine::Chords) {
                for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (SheetToSong::IsChordWord(word) && !f.Chords.contains(word))
                        f.Chords << word;
            } else if (f.Title == info.completeBaseName()) {
                f.Title = line.trimmed();
            } else if (f.FirstLine.isEmpty()) {
                f.FirstLine = line.trimmed();
            }
        }
        return f;
    }
    QStringList lyrics;
    for (const SongLine& line : song.Lines) {
        // Directives never reach the lyrics; only the metadata kinds are kept.
        if (line.LineType == LtDirective) {
            if (const std::optional<DirectiveParts> d = SplitDirective(line.Text)) {
                const DirectiveKind kind = FindDirective(d->Name);
                if (IsMetadata(kind))
                    AddMetadata(f, kind, d->Value);
            }
            continue;
        }
        if (line.LineType != LtLyric)
            continue;
        // Chords are taken even from lines whose text is blank, such as a line of chords alone.
        for (const ChordMark& mark : line.Chords)
            if (!mark.Chord.isEmpty() && !f.Chords.contains(mark.Chord))
                f.Chords << mark.Chord;
        const QString text = line.Text.trimmed();
        if (text.isEmpty())
            continue;
        lyrics << text;
        if (f.FirstLine.isEmpty())
            f.FirstLine = text;
    }
    // Only nonblank lyric lines, trimmed, are joined here.
    f.Lyrics = lyrics.join(QLatin1Char('\n'));
    return f;
}
