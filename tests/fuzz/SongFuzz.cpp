// Any bytes read as a song and written back: reading the written text gives the same song,
// and writing that gives the same text and the same file bytes.
#include "platform/Messages.h"
#include "base/TextCodec.h"
#include "base/TextFile.h"
#include "song/SongFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

class SilentMessages : public Messages {
protected:
    Answer ShowMessage(const QString&, Buttons buttons, Icon, const QString&,
                       std::optional<Answer> defaultAnswer) override
    {
        return DefaultAnswer(buttons, defaultAnswer);
    }
    std::optional<QString> AskInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

bool SameSong(const Song& a, const Song& b)
{
    return a.Lines == b.Lines && a.SongTitle == b.SongTitle && a.SongSubTitle == b.SongSubTitle &&
           a.ChordDefs == b.ChordDefs && a.LastChords == b.LastChords && *a.Styles == *b.Styles &&
           a.MarginLeft == b.MarginLeft && a.MarginRight == b.MarginRight && a.MarginTop == b.MarginTop &&
           a.MarginBottom == b.MarginBottom && a.PrintOrientation == b.PrintOrientation && a.ChordSize == b.ChordSize &&
           a.ChordPosition == b.ChordPosition && a.PrintChordsFlag == b.PrintChordsFlag &&
           a.PrintMajorFlag == b.PrintMajorFlag && a.PrintMinorFlag == b.PrintMinorFlag &&
           a.PrintSeventhFlag == b.PrintSeventhFlag && a.PrintAccidentalsFlag == b.PrintAccidentalsFlag &&
           a.PrintBassNotRootFlag == b.PrintBassNotRootFlag;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentMessages msg;
    ChordTypeTable modes;
    const DecodedText decoded =
        DecodeText(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));

    Song first;
    ReadSongText(first, decoded.Text, modes, msg);
    const WriterSwitches all{true, true, true};
    const QString written = WriteSongText(first, modes, all);

    // What a save writes and a load reads back.
    const QByteArray bytes = TextFileBytes(written, decoded.Encoding);
    const DecodedText reread = DecodeText(bytes);
    Check(reread.Text == written, "file bytes");

    Song second;
    ChordTypeTable modesAgain;
    ReadSongText(second, reread.Text, modesAgain, msg);
    Check(SameSong(first, second), "song read back");
    Check(modesAgain.Modes == modes.Modes, "mode table read back");
    Check(WriteSongText(second, modesAgain, all) == written, "written twice");
    return 0;
}
