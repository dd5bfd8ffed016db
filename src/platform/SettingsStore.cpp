#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace {

QString KeyPath(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// A value holding unquoted commas reads back as a list; it was one text.
QString ValueText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& fileName)
{
    Open(fileName);
}

IniSettingsStore::~IniSettingsStore() = default;

void IniSettingsStore::Open(const QString& fileName)
{
    auto make = [&fileName] {
        if (fileName.isEmpty())
            return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                               QStringLiteral("MelvanoManager"),
                                               QStringLiteral("MelvanoManager"));
        return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    };
    settings_ = make();
    if (settings_->status() == QSettings::FormatError) {
        // Keep the unreadable file for the user rather than overwrite it at the next save.
        const QString path = settings_->fileName();
        const QString kept = path + QStringLiteral(".bad");
        settings_.reset();
        QFile::remove(kept);
        const bool moved = QFile::rename(path, kept);
        problem_ = QStringLiteral("The settings file %1 could not be read; ").arg(path) +
                   (moved ? QStringLiteral("it was kept as %1 and the program starts with its "
                                           "default settings.").arg(kept)
                          : QStringLiteral("the program starts with its default settings."));
        settings_ = make();
    }
}

QString IniSettingsStore::FileName() const
{
    return settings_->fileName();
}

QString IniSettingsStore::Get(const QString& section, const QString& key, const QString& def)
{
    const QVariant v = settings_->value(KeyPath(section, key));
    return v.isValid() ? ValueText(v) : def;
}

bool IniSettingsStore::Has(const QString& section, const QString& key)
{
    return settings_->contains(KeyPath(section, key));
}

void IniSettingsStore::Save(const QString& section, const QString& key, const QString& value)
{
    settings_->setValue(KeyPath(section, key), value);
    settings_->sync();
}

QList<QPair<QString, QString>> IniSettingsStore::Section(const QString& section)
{
    QList<QPair<QString, QString>> pairs;
    settings_->beginGroup(section);
    const QStringList keys = settings_->childKeys();
    for (const QString& key : keys)
        pairs.append({key, ValueText(settings_->value(key))});
    settings_->endGroup();
    return pairs;
}

QString MemorySettingsStore::Get(const QString& section, const QString& key, const QString& def)
{
    for (const Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.Key.compare(key, Qt::CaseInsensitive) == 0)
            return e.Value;
    return def;
}

bool MemorySettingsStore::Has(const QString& section, const QString& key)
{
    for (const Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.Key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void MemorySettingsStore::Save(const QString& section, const QString& key, const QString& value)
{
    for (Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.Key.compare(key, Qt::CaseInsensitive) == 0) {
            e.Value = value;
            return;
        }
    entries_.append({section, key, value});
}

QList<QPair<QString, QString>> MemorySettingsStore::Section(const QString& section)
{
    QList<QPair<QString, QString>> pairs;
    for (const Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0)
            pairs.append({e.Key, e.Value});
    return pairs;
}
