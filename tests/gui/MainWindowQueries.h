#pragma once

#include "gui/main/MainWindow.h"
#include "gui/song/SongWindow.h"

#include <QStringList>

// The captions of the song windows, in the frame's order.
inline QStringList Captions(const MainWindow& main)
{
    QStringList captions;
    for (SongWindow* song : main.SongWindows())
        captions << song->Caption();
    return captions;
}
