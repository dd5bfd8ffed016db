#include "song/SongFile.h"
#include "song/SongInfo.h"

#include "base/Numbers.h"
#include "platform/Messages.h"
#include "platform/SettingValues.h"
#include "platform/SettingsStore.h"
#include "platform/TextFileReport.h"
#include "song/SongSource.h"

#include <QFileInfo>

QString DefaultSongTemplate()
{
    return QStringLiteral("{t:(title)}\r\n{st:(subtitle)}\r\n[C]Write your [F]lyrics [G7]here");
}

QString DefaultSongCreatedMessage()
{
    return QStringLiteral("Default.mlv file created.\r\n"
                          "Page setup will be saved in each Song File.\r\n"
                          "For New Song, Default.mlv setup will be used.");
}

QString SongTooLargeToSaveMessage()
{
    return QStringLiteral("The song is too large to save: it would not open again.");
}

void CreateFontStyle(TextStyles& styles, SettingsStore& settings, const QString& source, const QString& face,
                     qint16 size, const QString& bold, const QString& italic, quint32 color)
{
    const QString section = QStringLiteral("SongFonts");
    auto isTrue = [](const QString& s) { return s.trimmed().toLower() == QLatin1String("true"); };
    TextStyle f;
    f.Create(
        source, settings.Get(section, QStringLiteral("FontName") + source, face),
        NumberToInt16(settings.Get(section, QStringLiteral("FontSize") + source, QString::number(size))),
        isTrue(settings.Get(section, QStringLiteral("FontBold") + source, bold)),
        isTrue(settings.Get(section, QStringLiteral("FontItalic") + source, italic)),
        quint32(NumberToInt32(settings.Get(section, QStringLiteral("FontColor") + source, QString::number(color)))));
    styles.Add(f);
}

void ResetToLoadDefaults(Song& song, SettingsStore& settings)
{
    song.ChordSize = 1;
    song.ChordPosition = 1;
    song.PrintChordsFlag = song.PrintMajorFlag = song.PrintMinorFlag = true;
    song.PrintSeventhFlag = song.PrintAccidentalsFlag = song.PrintBassNotRootFlag = true;
    // The collection is emptied in place: it may be the shared one.
    song.Styles->Clear();
    for (const StyleDefault& d : StyleDefaults())
        CreateFontStyle(*song.Styles, settings, QString::fromLatin1(d.Source), QString::fromLatin1(d.Face), d.Size,
                        BoolText(d.Bold), BoolText(d.Italic), d.Color);
    const QString margins = QStringLiteral("Margins");
    song.MarginLeft = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("LeftMargin"), 800), 100);
    song.MarginRight = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("RightMargin"), 600), 100);
    song.MarginTop = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("TopMargin"), 1000), 100);
    song.MarginBottom = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("BottonMargin"), 1000), 360);
    song.PrintOrientation = 1;
    song.DefineOrderNew = false;
    song.InTabSection = false;
    song.ChordDefs.clear();
    song.InstrumentDefs.clear();
    song.LastChords.clear();
    song.SongTitle.clear();
    song.SongSubTitle.clear();
    song.Lines.clear();
    song.Source.reset();
    song.Folder.clear();
}

void FontsToPublic(const Song& song, std::shared_ptr<TextStyles>& shared)
{
    shared = song.Styles;
}

void FontsFromPublic(Song& song, const std::shared_ptr<TextStyles>& shared)
{
    if (shared)
        song.Styles = shared;
}

bool TextLooksLikeSong(const QString& text)
{
    for (const char* mark : {"{ t", "{t", "{s", "{ s"})
        if (text.contains(QLatin1String(mark)))
            return true;
    return false;
}

namespace {

// First use: the template becomes "Default.mlv". The message says so only when it was
// written (a read-only folder gets the write failure instead).
void CreateDefaultSongFile(Song& song, const SongIo& io)
{
    ReadSongText(song, DefaultSongTemplate(), io.ChordTypes, io.Msg);
    song.Encoding = TextEncoding::Utf8;
    if (SaveFile(song, io.DefaultSongFile, io))
        io.Msg.Show(DefaultSongCreatedMessage());
}

} // namespace

namespace {

// A file in ChordPro's own form, or one without the program's settings lines, is saved as
// it was read, with the user's changes in place.
bool KeepsItsText(const SongSource& source, const QString& path)
{
    static const QStringList kChordProSuffixes = {QStringLiteral("cho"), QStringLiteral("chopro"),
                                                  QStringLiteral("chordpro"), QStringLiteral("crd"),
                                                  QStringLiteral("pro")};
    if (kChordProSuffixes.contains(QFileInfo(path).suffix().toLower()))
        return true;
    return std::none_of(source.Lines.cbegin(), source.Lines.cend(),
                        [](const SourceLine& l) { return l.What == SourceLine::Role::Setting; });
}

bool LoadText(Song& song, const QString& text, bool ok, const SongIo& io, const QString* path = nullptr)
{
    // An unreadable file asks no conversion question on top of its message.
    song.LooksLikeSong = !ok || TextLooksLikeSong(text);
    song.SheetText = song.LooksLikeSong ? QString() : text;
    if (!io.ForSaving && io.OutlineFrom > 0 && text.size() >= io.OutlineFrom && song.LooksLikeSong) {
        ReadSongOutline(song, text, io.ChordTypes, io.Msg);
    } else if (path && ok && io.ForSaving) {
        auto source = std::make_shared<SongSource>();
        ReadSongText(song, text, io.ChordTypes, io.Msg, source.get());
        if (KeepsItsText(*source, *path))
            song.Source = std::move(source);
    } else {
        ReadSongText(song, text, io.ChordTypes, io.Msg);
    }
    song.Modified = false;
    return ok;
}

// A file already read, from path (empty when not known).
bool LoadReadFile(Song& song, const TextFile& file, const SongIo& io, const QString& path)
{
    ResetToLoadDefaults(song, io.Settings);
    song.Encoding = file.Encoding;
    return LoadText(song, file.Text, file.Ok, io, &path);
}

} // namespace

bool LoadFile(Song& song, const QString& path, const SongIo& io)
{
    if (!path.isEmpty()) {
        const bool read = LoadReadFile(song, ReadTextFile(path, io.Msg), io, path);
        song.Folder = QFileInfo(path).absolutePath();
        return read;
    }
    ResetToLoadDefaults(song, io.Settings);
    song.Encoding = TextEncoding::Utf8; // a new song is written as UTF-8
    QString text;
    if (QFileInfo::exists(io.DefaultSongFile)) {
        text = ReadTextFile(io.DefaultSongFile, io.Msg).Text;
    } else {
        CreateDefaultSongFile(song, io);
        text = DefaultSongTemplate();
    }
    const bool read = LoadText(song, text, true, io);
    // The template's "(title)" and "(subtitle)" stand for text to come: the window shows them
    // as hints in the empty boxes, and they are never saved or printed.
    if (song.SongTitle == kTitleHint)
        song.SongTitle.clear();
    if (song.SongSubTitle == kSubTitleHint)
        song.SongSubTitle.clear();
    return read;
}

bool LoadFile(Song& song, const TextFile& file, const SongIo& io, const QString& path)
{
    const bool read = LoadReadFile(song, file, io, QString());
    if (!path.isEmpty())
        song.Folder = QFileInfo(path).absolutePath();
    return read;
}

SongFileText SongFileTextOf(const Song& song, const ChordTypeTable& modes, const WriterSwitches& switches)
{
    const bool whole = switches.WriteBody && switches.WritePageSetup && !switches.WriteModes;
    if (whole && song.Source)
        return {WriteKeptSongText(song), song.Encoding, FinalLineEnd::AsWritten};
    return {WriteSongText(song, modes, switches), song.Encoding, FinalLineEnd::CrLf};
}

QByteArray SongFileText::Bytes() const
{
    return TextFileBytes(Text, Encoding, Ending);
}

bool SaveFile(const Song& song, const QString& path, const SongIo& io, const WriterSwitches& switches)
{
    if (path.isEmpty()) {
        io.Msg.Show(QStringLiteral("File Name missing"));
        return false;
    }
    const SongFileText file = SongFileTextOf(song, io.ChordTypes, switches);
    // The page setup written with the song can push a file that opened past the size that
    // opens; such a file would be refused on reading, so it is not written at all.
    if (file.Bytes().size() > kMaxTextFileBytes) {
        io.Msg.Show(SongTooLargeToSaveMessage());
        return false;
    }
    return WriteTextFile(path, file.Text, song.Encoding, io.Msg, file.Ending);
}

bool SaveSongFileAs(Song& song, const QString& path, const SongIo& io)
{
    if (!SaveFile(song, path, io))
        return false;
    song.Modified = false;
    song.Folder = QFileInfo(path).absolutePath();
    return true;
}

bool SaveDefaultFile(const Song& song, const SongIo& io)
{
    // A copy carries the template body with this song's settings, fonts and definitions,
    // so the song itself is never re-read.
    Song defaults = song;
    // Its own styles: the copy must not write into a collection it shares with the song.
    defaults.Styles = std::make_shared<TextStyles>(*song.Styles);
    defaults.Source.reset(); // the default song is the program's own file
    ReadSongText(defaults, DefaultSongTemplate(), io.ChordTypes, io.Msg);
    defaults.Encoding = TextEncoding::Utf8;
    return SaveFile(defaults, io.DefaultSongFile, io);
}

namespace {

// A dictionary is lines of directives. A control character other than a tab or a line end
// means some other file (an image, a program, random bytes), and so does text without a
// single directive; an empty file is an empty dictionary.
bool IsDictionaryText(const QString& text)
{
    bool lineStart = true, anyText = false, anyDirective = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineStart = true;
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            return false;
        } else if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
            anyText = true;
            anyDirective = anyDirective || (lineStart && c == QLatin1Char('{'));
            lineStart = false;
        }
    }
    return !anyText || anyDirective;
}

} // namespace

QString NotADictionaryMessage(const QString& path)
{
    return path + QStringLiteral(" is not a chord dictionary file.");
}

bool LoadDictionary(Song& dictionary, const QString& path, const SongIo& io)
{
    // Checked before anything is replaced: a file that is no dictionary leaves the one in
    // memory, and its modes, as they were.
    const TextFile file = ReadTextFile(path, io.Msg);
    if (!file.Ok)
        return false;
    if (!IsDictionaryText(file.Text)) {
        io.Msg.Show(NotADictionaryMessage(path), Messages::Buttons::OK, Messages::Icon::Exclamation);
        return false;
    }
    return LoadReadFile(dictionary, file, io, path);
}

bool SaveDictionary(const Song& dictionary, const QString& path, const SongIo& io)
{
    return SaveFile(dictionary, path, io, WriterSwitches{false, false, true});
}
