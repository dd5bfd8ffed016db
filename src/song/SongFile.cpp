#include "song/SongFile.h"

#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "app/StartUp.h"
#include "base/Numbers.h"
#include "app/Program.h"
#include "platform/TextFileReport.h"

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

void CreateFontStyle(TextStyles& styles, SettingsStore& settings, const QString& source,
                     const QString& face, qint16 size, const QString& bold,
                     const QString& italic, quint32 color)
{
    const QString section = QStringLiteral("SongFonts");
    auto isTrue = [](const QString& s) { return s.trimmed().toLower() == QLatin1String("true"); };
    TextStyle f;
    f.Create(source, settings.Get(section, QStringLiteral("FontName") + source, face),
             NumberToInt16(settings.Get(section, QStringLiteral("FontSize") + source,
                                        QString::number(size))),
             isTrue(settings.Get(section, QStringLiteral("FontBold") + source, bold)),
             isTrue(settings.Get(section, QStringLiteral("FontItalic") + source, italic)),
             quint32(NumberToInt32(settings.Get(section, QStringLiteral("FontColor") + source,
                                                QString::number(color)))));
    styles.Add(f);
}

void ResetToLoadDefaults(Song& song, SettingsStore& settings)
{
    song.ChordSize = 1;
    song.ChordPosition = 1;
    song.PrintChordsFlag = song.PrintMajorFlag = song.PrintMinorFlag = true;
    song.PrintSeventhFlag = song.PrintBemolFlag = song.PrintBassNotRootFlag = true;
    // The collection is emptied in place: it may be the shared one.
    song.Styles->Clear();
    for (const StyleDefault& d : StyleDefaults())
        CreateFontStyle(*song.Styles, settings, QString::fromLatin1(d.Source),
                        QString::fromLatin1(d.Face), d.Size, StartUp::BoolText(d.Bold),
                        StartUp::BoolText(d.Italic), d.Color);
    const QString margins = QStringLiteral("Margins");
    using StartUp::IntegerSetting;
    song.MarginLeft = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("LeftMargin"), 800), 100);
    song.MarginRight = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("RightMargin"), 600), 100);
    song.MarginTop = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("TopMargin"), 1000), 100);
    song.MarginBottom = std::max<qint16>(IntegerSetting(settings, margins, QStringLiteral("BottonMargin"), 1000), 360);
    song.PrintOrientation = 1;
    song.DefineOrderNew = false;
    song.InTabSection = false;
    song.ChordDefs.clear();
    song.LastChords.clear();
    song.SongTitle.clear();
    song.SongSubTitle.clear();
    song.Lines.clear();
}

void FontsToPublic(Song& song, Program& program)
{
    program.SharedFontStyles = song.Styles;
}

void FontsFromPublic(Song& song, Program& program)
{
    if (program.SharedFontStyles)
        song.Styles = program.SharedFontStyles;
}

WriterSwitches Switches(const Program& program)
{
    return WriterSwitches{program.WriteBody, program.WritePageSetup, program.WriteModes};
}

void ReadSongText(Song& song, const QString& text, Program& program)
{
    ReadSongText(song, text, program.ChordTypes, program.Msg());
}

QString WriteSongText(const Song& song, const Program& program)
{
    return WriteSongText(song, program.ChordTypes, Switches(program));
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
void CreateDefaultSongFile(Song& song, Program& program)
{
    ReadSongText(song, DefaultSongTemplate(), program);
    program.PendingFileName = program.DefaultSongFile();
    song.Encoding = TextEncoding::Utf8;
    if (SaveFile(song, program))
        program.Msg().Show(DefaultSongCreatedMessage());
    program.PendingFileName.clear();
}

} // namespace

bool LoadFile(Song& song, Program& program)
{
    ResetToLoadDefaults(song, program.Settings());
    song.Encoding = TextEncoding::Utf8; // a new song is written as UTF-8
    QString text;
    bool ok = true;
    if (!program.PendingFileName.isEmpty()) {
        TextFile file = ReadTextFile(program.PendingFileName, program.Msg());
        ok = file.Ok;
        text = std::move(file.Text);
        song.Encoding = file.Encoding;
    } else if (QFileInfo::exists(program.DefaultSongFile())) {
        text = ReadTextFile(program.DefaultSongFile(), program.Msg()).Text;
    } else {
        CreateDefaultSongFile(song, program);
        text = DefaultSongTemplate();
    }
    // An unreadable file asks no conversion question on top of its message.
    song.LooksLikeSong = !ok || TextLooksLikeSong(text);
    ReadSongText(song, text, program);
    FontsToPublic(song, program);
    song.Modified = false;
    return ok;
}

bool SaveFile(const Song& song, Program& program)
{
    if (program.PendingFileName.isEmpty()) {
        program.Msg().Show(QStringLiteral("File Name missing"));
        return false;
    }
    return WriteTextFile(program.PendingFileName, WriteSongText(song, program),
                                 song.Encoding, program.Msg());
}

bool SaveSongFileAs(Song& song, Program& program, const QString& path)
{
    const QString before = program.PendingFileName;
    program.PendingFileName = path;
    if (!SaveFile(song, program)) {
        program.PendingFileName = before;
        return false;
    }
    song.Modified = false;
    return true;
}

bool SaveDefaultFile(const Song& song, Program& program)
{
    // A copy carries the template body with this song's settings, fonts and definitions,
    // so the song itself is never re-read.
    Song defaults = song;
    ReadSongText(defaults, DefaultSongTemplate(), program);
    defaults.Encoding = TextEncoding::Utf8;
    const QString before = program.PendingFileName;
    program.PendingFileName = program.DefaultSongFile();
    const bool ok = SaveFile(defaults, program);
    program.PendingFileName = before;
    return ok;
}

bool LoadDictionary(Program& program)
{
    const QString before = program.PendingFileName;
    const std::shared_ptr<TextStyles> shared = program.SharedFontStyles;
    program.PendingFileName = program.DictionaryFile();
    const bool ok = LoadFile(program.DictionaryWindow, program);
    program.DictionaryLoaded = ok;
    program.PendingFileName = before;
    program.SharedFontStyles = shared; // the hidden dictionary lends no styles
    return ok;
}

bool SaveDictionary(Program& program)
{
    // A dictionary that could not be read would be replaced by an empty one.
    if (!program.DictionaryLoaded)
        return false;
    const QString before = program.PendingFileName;
    const WriterSwitches switches = Switches(program);
    program.PendingFileName = program.DictionaryFile();
    program.WriteModes = true;
    program.WriteBody = program.WritePageSetup = false;
    const bool ok = SaveFile(program.DictionaryWindow, program);
    program.PendingFileName = before;
    program.WriteBody = switches.WriteBody;
    program.WritePageSetup = switches.WritePageSetup;
    program.WriteModes = switches.WriteModes;
    return ok;
}
