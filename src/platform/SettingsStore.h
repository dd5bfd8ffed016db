#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The per-user store of text values by section and key, under the application name
// "MelvanoManager".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Get(const QString& section, const QString& key, const QString& def) = 0;
    virtual bool Has(const QString& section, const QString& key) = 0;
    virtual void Save(const QString& section, const QString& key, const QString& value) = 0;
    // All pairs of a section, in their stored order.
    virtual QList<QPair<QString, QString>> Section(const QString& section) = 0;
    // When a value saved since the last call could not be written to the store: a message
    // naming the store and the reason (the values still hold for this run). Empty when every
    // save reached the store. Each call starts the count again.
    virtual QString TakeSaveProblem() { return QString(); }
};

// An INI file: $XDG_CONFIG_HOME/MelvanoManager/MelvanoManager.ini. Every save writes the
// whole file beside the old one, checks it and renames it over, so a full disk or a killed
// program leaves the old file whole.
class IniSettingsStore : public SettingsStore {
public:
    // An explicit file is for tests; empty means the user's file.
    explicit IniSettingsStore(const QString& fileName = QString());
    ~IniSettingsStore() override;

    QString Get(const QString& section, const QString& key, const QString& def) override;
    bool Has(const QString& section, const QString& key) override;
    void Save(const QString& section, const QString& key, const QString& value) override;
    QList<QPair<QString, QString>> Section(const QString& section) override;
    QString TakeSaveProblem() override;

    QString FileName() const { return fileName_; }
    // Set when the file could not be read as settings; the user is told once at start-up.
    QString Problem() const { return problem_; }

private:
    // The values in the file now; false when it is there and is no settings file.
    bool ReadFile(QMap<QString, QString>& values) const;

    QString fileName_;
    QMap<QString, QString> values_; // by "section/key"
    QString problem_;
    QString saveProblem_;
    // Values whose write failed, for the next attempt.
    QMap<QString, QString> unsaved_;
};

// The text of an INI file holding the values (by "section/key") as QSettings writes it, so
// that QSettings and older files read the same.
QByteArray IniFileText(const QMap<QString, QString>& values);

// Keeps everything in memory; for tests and the command line's clean runs.
class MemorySettingsStore : public SettingsStore {
public:
    QString Get(const QString& section, const QString& key, const QString& def) override;
    bool Has(const QString& section, const QString& key) override;
    void Save(const QString& section, const QString& key, const QString& value) override;
    QList<QPair<QString, QString>> Section(const QString& section) override;

private:
    struct Entry {
        QString Section, Key, Value;
    };
    QList<Entry> entries_;
};
