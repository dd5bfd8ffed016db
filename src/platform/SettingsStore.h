#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QSettings;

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

// QSettings in INI form: $XDG_CONFIG_HOME/MelvanoManager/MelvanoManager.ini.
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

    QString FileName() const;
    // Set when the file could not be read as settings; the user is told once at start-up.
    QString Problem() const { return problem_; }

private:
    void Open();
    std::unique_ptr<QSettings> Make() const;

    QString fileName_;
    std::unique_ptr<QSettings> settings_;
    QString problem_;
    QString saveProblem_;
    // Values whose write failed, by key path, for the next attempt.
    QList<QPair<QString, QString>> unsaved_;
};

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
