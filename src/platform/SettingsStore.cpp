#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QDir>
#include <QStringList>
#include <utility>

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

// What keeps the settings file from being written, as the user can act on it.
QString WriteFailureReason(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("it is a folder, not a file");
    // The nearest part of the path that exists tells what stands in the way.
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    const QFileInfo existing(folder);
    if (existing.exists() && !existing.isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(folder));
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    if (!existing.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("the system refused to write it");
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& fileName) : fileName_(fileName)
{
    Open();
}

IniSettingsStore::~IniSettingsStore() = default;

std::unique_ptr<QSettings> IniSettingsStore::Make() const
{
    if (fileName_.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MelvanoManager"),
                                           QStringLiteral("MelvanoManager"));
    return std::make_unique<QSettings>(fileName_, QSettings::IniFormat);
}

void IniSettingsStore::Open()
{
    settings_ = Make();
    if (settings_->status() == QSettings::FormatError) {
        // Keep the unreadable file for the user rather than overwrite it at the next save.
        const QString path = settings_->fileName();
        const QString kept = path + QStringLiteral(".bad");
        settings_.reset();
        QFile::remove(kept);
        const bool moved = QFile::rename(path, kept);
        problem_ = QStringLiteral("The settings file %1 could not be read; ").arg(path) +
                   (moved ? QStringLiteral("it was kept as %1 and the program starts with its "
                                           "default settings.")
                                .arg(kept)
                          : QStringLiteral("the program starts with its default settings."));
        settings_ = Make();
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
    // After a failed write QSettings reports AccessError for good; a fresh object tells
    // whether this write gets through. It takes over what is still unwritten.
    if (settings_->status() == QSettings::AccessError) {
        settings_ = Make();
        for (const auto& [path, text] : std::as_const(unsaved_))
            settings_->setValue(path, text);
    }
    settings_->setValue(KeyPath(section, key), value);
    settings_->sync();
    if (settings_->status() != QSettings::AccessError) {
        unsaved_.clear();
        return;
    }
    unsaved_.append({KeyPath(section, key), value});
    saveProblem_ = QStringLiteral("The settings could not be saved in the file \"%1\": %2. The new settings "
                                  "apply until you close the program.")
                       .arg(QDir::toNativeSeparators(settings_->fileName()), WriteFailureReason(settings_->fileName()));
}

QString IniSettingsStore::TakeSaveProblem()
{
    return std::exchange(saveProblem_, QString());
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
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 && e.Key.compare(key, Qt::CaseInsensitive) == 0)
            return e.Value;
    return def;
}

bool MemorySettingsStore::Has(const QString& section, const QString& key)
{
    for (const Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 && e.Key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void MemorySettingsStore::Save(const QString& section, const QString& key, const QString& value)
{
    for (Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 && e.Key.compare(key, Qt::CaseInsensitive) == 0) {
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
