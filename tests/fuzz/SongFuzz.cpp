// Any bytes read as a song and written back: reading the written text gives the same song,
// and writing that gives the same text and the same file bytes.
#include "FuzzSupport.h"

#include "base/TextFile.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Messages& msg = fuzz::Quiet();
    ChordTypeTable modes;
    const DecodedText decoded = DecodeText(fuzz::Bytes(data, size));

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
    Check(fuzz::SameSong(first, second), "song read back");
    Check(modesAgain.Modes == modes.Modes, "mode table read back");
    Check(WriteSongText(second, modesAgain, all) == written, "written twice");
    return 0;
}
