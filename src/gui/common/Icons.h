#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures of the toolbar buttons and of the status bar, drawn here so that the program
// needs no icon theme: "new", "open", "save", "print", "cut", "copy", "paste", "undo",
// "guitar", "piano", "exit" and "program".
namespace Icons {

QPixmap Picture(const QString& name, int size = 24);
QIcon Icon(const QString& name);

} // namespace Icons
