#pragma once

#include "base/TextFile.h"

class Messages;

// The text-file routines with their failures shown to the user.
TextFile ReadTextFile(const QString& path, Messages& messages);
// False after a message; the old file is whole.
bool WriteTextFile(const QString& path, const QString& text, TextEncoding encoding, Messages& messages,
                   FinalLineEnd ending = FinalLineEnd::CrLf);
