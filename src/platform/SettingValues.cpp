/*
 * Thin readers over a SettingsStore that turn stored text into numbers and Booleans, and Booleans
 * back into text.
 */
#include "platform/SettingValues.h"

#include "base/Numbers.h"
#include "platform/SettingsStore.h"

qint16 NumberSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def)
{
    return NumberToInt16(s.Get(section, key, def));
}

qint16 IntegerSetting(SettingsStore& s, const QString& section, const QString& key, int def)
{
    // The default is turned into text first, so a missing key gives the same result as one stored
    // with the default's text.
    return NumberToInt16(s.Get(section, key, QString::number(def)));
}

bool BoolSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def)
{
    // " TRUE " counts as true; "1" or "yes" do not.
    return s.Get(section, key, def).trimmed().toLower() == QLatin1String("true");
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
