/*
 * Walks a menu's visible, captioned entries and reads each caption's access letter, the character
 * after a single ampersand. It reports an entry that has no letter, or whose letter an earlier
 * entry of the same menu already took. Submenus are checked in turn, with the path of entries as
 * their location.
 */
#pragma once

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QStringList>

// The letters a menu's entries are reached by, and what is wrong with them: an entry without
// one, or two entries sharing one.
inline QStringList MenuLetterFaults(const QMenu* menu, const QString& where)
{
    QStringList faults;
    QHash<QChar, QString> taken;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty() || !action->isVisible())
            continue;
        const QString text = action->text();
        QChar letter;
        // A doubled ampersand stands for a literal one and is stepped over, so in "Save && E&xit"
        // the letter is x. Letters are compared lowercased, so &A and &a clash.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&')) {
                letter = text[i + 1].toLower();
                break;
            }
            ++i;
        }
        const QString entry = where + QStringLiteral(" › ") + text;
        if (letter.isNull())
            faults << entry + QStringLiteral(": no letter");
        else if (taken.contains(letter))
            faults << entry + QStringLiteral(": same letter as ") + taken[letter];
        else
            taken.insert(letter, text);
        if (action->menu())
            faults += MenuLetterFaults(action->menu(), entry);
    }
    return faults;
}
