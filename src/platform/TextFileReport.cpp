/*
 * Wraps the text-file read and write routines, showing any failure to the user in a message box
 * and handing the result back.
 */
#include "platform/TextFileReport.h"

#include "platform/Messages.h"

TextFile ReadTextFile(const QString& path, Messages& messages)
{
    TextFile result = ReadTextFile(path);
    if (!result.Ok) {
        // A file that is too large gets its message without the exclamation icon.
        const auto icon =
            result.Why == TextFile::Failure::TooLarge ? Messages::Icon::None : Messages::Icon::Exclamation;
        messages.Show(result.Error, Messages::Buttons::OK, icon);
    }
    return result;
}

bool WriteTextFile(const QString& path, const QString& text, TextEncoding encoding, Messages& messages,
                   FinalLineEnd ending)
{
    const QString error = WriteTextFile(path, text, encoding, ending);
    if (!error.isEmpty())
        messages.Show(error, Messages::Buttons::OK, Messages::Icon::Exclamation);
    return error.isEmpty();
}
