#pragma once

#include <QString>

class SettingsStore;

// Settings read as values: "number" takes the leading number (halves to even), "integer"
// the same with an integer default, Booleans are true when the trimmed lower-cased text is
// "true".
qint16 NumberSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def);
qint16 IntegerSetting(SettingsStore& s, const QString& section, const QString& key, int def);
bool BoolSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def);
QString BoolText(bool value); // "true" or "false"
