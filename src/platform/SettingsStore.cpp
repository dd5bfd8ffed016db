/*
 * Keeps settings as text under "section/key" paths, either in an INI file or in memory.
 * IniSettingsStore loads the whole file into values_ through QSettings when it is made, and
 * answers Get, Has and Section from that map. On each Save it re-reads the file, lays this run's
 * unwritten values over it, and rewrites it with IniFileText, which spells keys and values the way
 * QSettings does. A failed load or save leaves a message in problem_ or saveProblem_ rather than
 * stopping the program. MemorySettingsStore keeps a list and scans it without regard to case.
 */
#include "platform/SettingsStore.h"

#include "base/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QDir>
#include <QStringList>
#include <cerrno>
#include <utility>

namespace {

QString KeyPath(const QString& section, const QString& key)
{
    // Builds the map key: section "Print" and key "Font" give "Print/Font". Get, Has, Save and
    // Section all rely on this form.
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
    // Climbs one folder at a time. At the root, absolutePath returns the same path, which ends the
    // loop even if nothing exists. For /a/b/c.ini where /a is a regular file, the walk stops at
    // /a, and the next check names it.
    while (!QFileInfo::exists(folder)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    const QFileInfo existing(folder);
    if (existing.exists() && !existing.isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(folder));
    // The checks run from the most specific cause to the generic one, so a read-only file is
    // reported before a read-only folder.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    if (!existing.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("the system refused to write it");
}

// A key or section as QSettings spells it in a file.
void AppendIniKey(QByteArray& out, QStringView key)
{
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        // A slash inside a key or section is written as a backslash, as QSettings spells it.
        if (u == u'/')
            out += '\\';
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
                 u == u'-' || u == u'.')
            out += char(u);
        else if (u <= 0xff)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
}

bool IsHexDigit(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// A text value as QSettings writes one: escapes for controls, quotes and backslashes, quoted
// when it holds a separator or starts or ends with a space, one more '@' in front of an '@'.
void AppendIniValue(QByteArray& out, QString text)
{
    // A leading '@' marks a typed value to the reader, so it is doubled to keep the text plain.
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    QString v;
    bool quote = false;
    bool escapeHexDigit = false; // after \x the reader takes every hex digit that follows
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        // Quoting is decided from the raw characters; the escapes written below never add these
        // separators.
        if (u == u';' || u == u',' || u == u'=')
            quote = true;
        // Example: control 0x01 followed by '2' gives \x1 then \x32, since a plain '2' would be
        // read as part of the first escape. The continue skips the reset, so every further hex
        // digit is escaped the same way.
        if (escapeHexDigit && IsHexDigit(u)) {
            v += QStringLiteral("\\x") + QString::number(u, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (u) {
        case u'\a': v += QStringLiteral("\\a"); break;
        case u'\b': v += QStringLiteral("\\b"); break;
        case u'\f': v += QStringLiteral("\\f"); break;
        case u'\n': v += QStringLiteral("\\n"); break;
        case u'\r': v += QStringLiteral("\\r"); break;
        case u'\t': v += QStringLiteral("\\t"); break;
        case u'\v': v += QStringLiteral("\\v"); break;
        case u'"': v += QStringLiteral("\\\""); break;
        case u'\\': v += QStringLiteral("\\\\"); break;
        default:
            if (u <= 0x1f || u == 0x7f) {
                v += QStringLiteral("\\x") + QString::number(u, 16);
                escapeHexDigit = true;
            } else {
                v += c;
            }
        }
    }
    if (quote || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' ')))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    out += v.toUtf8();
}

// Permission and path errors are explained from what is on disk. Other errors keep
// ReplaceFileChecked's text, falling back to the disk check when that text is empty.
QString ReasonFor(int systemError, const QString& reason, const QString& path)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR: return WriteFailureReason(path);
    default: return reason.isEmpty() ? WriteFailureReason(path) : reason;
    }
}

} // namespace

QByteArray IniFileText(const QMap<QString, QString>& values)
{
    QByteArray out;
    QString section;
    bool first = true;
    // The map iterates in key order. A section header is written whenever a key's group differs
    // from the previous key's, and keys without a slash go under General.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        const QStringView key = slash < 0 ? QStringView(it.key()) : QStringView(it.key()).mid(slash + 1);
        if (first || group != section) {
            if (!first)
                out += '\n';
            out += '[';
            // A section of that name would read back as the keys without one.
            if (slash >= 0 && group.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                out += '%';
            AppendIniKey(out, group);
            out += "]\n";
            section = group;
            first = false;
        }
        AppendIniKey(out, key);
        out += '=';
        AppendIniValue(out, it.value());
        out += '\n';
    }
    return out;
}

IniSettingsStore::IniSettingsStore(const QString& fileName) : fileName_(fileName)
{
    // An empty name means the per-user INI path that QSettings chooses.
    if (fileName_.isEmpty())
        fileName_ = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MelvanoManager"),
                              QStringLiteral("MelvanoManager"))
                        .fileName();
    // ReadFile fails only on a format error; a missing file loads as empty.
    if (ReadFile(values_))
        return;
    // Keep the unreadable file for the user rather than overwrite it at the next save.
    const QString kept = fileName_ + QStringLiteral(".bad");
    // Any earlier .bad copy is removed first, because QFile::rename does not replace an existing
    // file.
    QFile::remove(kept);
    const bool moved = QFile::rename(fileName_, kept);
    problem_ = QStringLiteral("The settings file %1 could not be read; ").arg(fileName_) +
               (moved ? QStringLiteral("it was kept as %1 and the program starts with its "
                                       "default settings.")
                            .arg(kept)
                      : QStringLiteral("the program starts with its default settings."));
}

IniSettingsStore::~IniSettingsStore() = default;

bool IniSettingsStore::ReadFile(QMap<QString, QString>& values) const
{
    values.clear();
    // A missing file is not a failure: the store starts empty and the first Save creates the file.
    if (!QFileInfo(fileName_).isFile())
        return true;
    // Only ever read through QSettings: it never writes a file it has not changed.
    const QSettings file(fileName_, QSettings::IniFormat);
    // Other statuses, such as an access error, go on with whatever keys QSettings read.
    if (file.status() == QSettings::FormatError)
        return false;
    const QStringList keys = file.allKeys();
    for (const QString& key : keys)
        values.insert(key, ValueText(file.value(key)));
    return true;
}

QString IniSettingsStore::Get(const QString& section, const QString& key, const QString& def)
{
    const auto it = values_.constFind(KeyPath(section, key));
    // Matching is exact and case-sensitive, unlike MemorySettingsStore. A stored empty value is
    // returned rather than def.
    return it != values_.cend() ? *it : def;
}

bool IniSettingsStore::Has(const QString& section, const QString& key)
{
    return values_.contains(KeyPath(section, key));
}

void IniSettingsStore::Save(const QString& section, const QString& key, const QString& value)
{
    const QString path = KeyPath(section, key);
    values_.insert(path, value);
    // unsaved_ keeps every value not yet written, so after a failed save the next Save writes them
    // again.
    unsaved_.insert(path, value);
    // What another run of the program saved meanwhile stays; this run's values go over it.
    QMap<QString, QString> merged;
    // If the file cannot be parsed now, this run's in-memory values become the base and replace
    // it.
    if (!ReadFile(merged))
        merged = values_;
    for (auto it = unsaved_.cbegin(); it != unsaved_.cend(); ++it)
        merged.insert(it.key(), it.value());
    int systemError = 0;
    const QString reason = ReplaceFileChecked(fileName_, IniFileText(merged), &systemError);
    if (reason.isEmpty()) {
        // Adopting merged brings in keys that another run saved, so Get sees them from now on.
        values_ = merged;
        unsaved_.clear();
        return;
    }
    // On failure, values_ keeps the new value and saveProblem_ holds only the latest message until
    // TakeSaveProblem clears it.
    saveProblem_ = QStringLiteral("The settings could not be saved in the file \"%1\": %2. The new settings "
                                  "apply until you close the program.")
                       .arg(QDir::toNativeSeparators(fileName_), ReasonFor(systemError, reason, fileName_));
}

QString IniSettingsStore::TakeSaveProblem()
{
    // Returns the message once; a second call gives an empty string until another save fails.
    return std::exchange(saveProblem_, QString());
}

QList<QPair<QString, QString>> IniSettingsStore::Section(const QString& section)
{
    QList<QPair<QString, QString>> pairs;
    const QString prefix = section + QLatin1Char('/');
    // lowerBound jumps to the first key at or after "Print/", and the loop stops at the first key
    // without that prefix. "Print/Font" is returned as "Font", while "Print/a/b" is skipped as
    // belonging to a subgroup.
    for (auto it = values_.lowerBound(prefix); it != values_.cend() && it.key().startsWith(prefix); ++it) {
        const QStringView key = QStringView(it.key()).mid(prefix.size());
        if (!key.contains(QLatin1Char('/')))
            pairs.append({key.toString(), it.value()});
    }
    return pairs;
}

QString MemorySettingsStore::Get(const QString& section, const QString& key, const QString& def)
{
    // A linear scan where the first match wins, with section and key compared without regard to
    // case.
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
    // An existing entry keeps its first spelling of section and key; only its value changes.
    for (Entry& e : entries_)
        if (e.Section.compare(section, Qt::CaseInsensitive) == 0 && e.Key.compare(key, Qt::CaseInsensitive) == 0) {
            e.Value = value;
            return;
        }
    // New keys go at the end, so Section lists them in the order they were first saved.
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
