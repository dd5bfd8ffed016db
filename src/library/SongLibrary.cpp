/*
 * Keeps an SQLite index of the song files in the library folders and searches it. Each song is one
 * row of songs, holding the fields shown and filtered on, and one row of the FTS5 table songs_text
 * under the same rowid, holding the words searched. The constructor opens or makes the database,
 * and sets aside one that is damaged or from a newer schema. Refresh walks the folders and brings
 * both tables in line with the files. Search parses a query into full-text words and field
 * filters, intersects the two, and reads the rows back.
 */
#include "library/SongLibrary.h"

#include "library/SongFields.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace {

constexpr int kSchemaVersion = 1;

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves Ok false and makes Step return SQLITE_ERROR, so a caller that only
    // loops while Step gives SQLITE_ROW simply sees no rows.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return ok_; }
    void Bind(int i, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the UTF-8 buffer is
        // destroyed when this call returns.
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, qint64 value) { sqlite3_bind_int64(stmt_, i, value); }
    int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Clearing the bindings after the reset means the next run starts with every parameter NULL
    // until it is bound again.
    void Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    QString Text(int column) const
    {
        // The text is fetched before its byte count, so the count is that of the UTF-8 text just
        // returned.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }
    qint64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// A word of the query as an FTS5 prefix phrase: quoted, so that nothing in it is syntax.
QString Prefix(const QString& word)
{
    // For example, O"Neil becomes "O""Neil"*: the inner quote is doubled and the trailing star
    // makes the phrase match as a prefix.
    return QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\"*");
}

// Why the database cannot be used, in the user's words.
QString Reason(sqlite3* db)
{
    // Masking with 0xff turns an extended error code into its primary code, so every variant of
    // busy, locked or corrupt reaches the cases below.
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_CORRUPT: return QStringLiteral("it is damaged");
    case SQLITE_NOTADB: return QStringLiteral("it is not a database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("another program holds it locked");
    default: return QString::fromUtf8(sqlite3_errmsg(db));
    }
}

// SongFrom reads these by position, so their order here fixes its column numbers.
const char* const kColumns =
    "s.path, s.title, s.subtitle, s.artist, s.key, s.capo, s.tempo, s.tags, s.firstline, s.problem, s.size, s.modified";

LibrarySong SongFrom(const Statement& s)
{
    LibrarySong song;
    song.Path = s.Text(0);
    song.Title = s.Text(1);
    song.Subtitle = s.Text(2);
    song.Artist = s.Text(3);
    song.Key = s.Text(4);
    song.Capo = s.Text(5);
    song.Tempo = s.Text(6);
    // Refresh stores tags one per line.
    song.Tags = s.Text(7).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    song.FirstLine = s.Text(8);
    song.Problem = s.Text(9);
    song.Size = s.Int(10);
    song.Modified = s.Int(11);
    return song;
}

} // namespace

// Owns the connection. Closing a null handle does nothing, and a handle from a failed open is
// still released here.
struct SongLibrary::Db {
    sqlite3* Handle = nullptr;
    ~Db() { sqlite3_close(Handle); }
};

// For example, key:G love gives Key "G" and Words ["love"]. artist:"Ann Lee" gives Artists ["Ann
// Lee"].
LibraryQuery ParseLibraryQuery(const QString& text)
{
    // A word, a filter with its value, or a quoted value.
    static const QRegularExpression token(QStringLiteral(R"re((?:(\w+):)?(?:"([^"]*)"?|(\S+)))re"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    LibraryQuery q;
    auto it = token.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString field = m.captured(1).toLower();
        // A quoted value is capture 2 even when empty, so isNull, not isEmpty, tells the two forms
        // apart. A quote left open takes the rest of the text.
        const QString value = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
        // A filter with nothing after it yet, as while typing.
        static const QRegularExpression bareFilter(QStringLiteral("^(key|artist|tags?|chord):$"),
                                                   QRegularExpression::CaseInsensitiveOption);
        // With nothing after the colon the filter part cannot match, so all of "key:" comes back
        // as a plain value. That case and blank quotes are skipped.
        if (value.trimmed().isEmpty() || bareFilter.match(value).hasMatch())
            continue;
        if (field == QLatin1String("key"))
            q.Key = value.trimmed();
        else if (field == QLatin1String("artist"))
            q.Artists << value.trimmed();
        else if (field == QLatin1String("tag") || field == QLatin1String("tags"))
            q.Tags << value.trimmed();
        else if (field == QLatin1String("chord"))
            q.Chords << value.trimmed();
        else if (!field.isEmpty())
            q.Words << m.captured(0); // "10:30" is words, not a filter
        else
            q.Words << value;
    }
    return q;
}

QString SongLibrary::PathIn(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Library.sqlite"));
}

SongLibrary::SongLibrary(const QString& databasePath, const ChordTypeTable& chordTypes)
    : path_(databasePath), chordTypes_(chordTypes)
{
    // If the first open fails, error_ and busy_ say why, and they choose between leaving the file
    // alone and setting it aside.
    if (OpenOrMake())
        return;
    // In use by another program (or another run of this one): never moved from under it.
    if (busy_) {
        Close();
        error_ = QStringLiteral("The song library's index is in use by another program; try again when it is done.");
        return;
    }
    // Damaged or newer: set aside, and made again from the files.
    const QString reason = error_;
    Close();
    const QString aside = path_ + QStringLiteral(".set-aside-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename does not replace an existing file, so a leftover with the same name from the
    // same second is removed first.
    QFile::remove(aside);
    if (!QFile::rename(path_, aside)) {
        error_ = QStringLiteral("The song library's index %1 cannot be used (%2) nor set aside.").arg(path_, reason);
        return;
    }
    // Its journal goes with it: left behind, it would be read into the new index.
    for (const char* side : {"-wal", "-shm"}) {
        QFile::remove(aside + QLatin1String(side));
        // Each side file is renamed only if it exists; a failure here does not stop the new index
        // being made.
        QFile::rename(path_ + QLatin1String(side), aside + QLatin1String(side));
    }
    setAside_ = QStringLiteral("The song library's index could not be used (%1). It was set aside as %2 and is made "
                               "again from your song files.")
                    .arg(reason, QFileInfo(aside).fileName());
    error_.clear();
    // If this second attempt also fails, error_ holds its reason and the library stays closed.
    OpenOrMake();
}

SongLibrary::~SongLibrary()
{
    Close();
}

bool SongLibrary::IsOpen() const
{
    return db_ != nullptr;
}

void SongLibrary::Close()
{
    db_.reset();
}

bool SongLibrary::Exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_->Handle, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error_ = Reason(db_->Handle);
    // busy_ is only ever set here, never cleared, so one busy failure in a chain of Exec calls is
    // still seen by the constructor.
    busy_ = busy_ || (sqlite3_errcode(db_->Handle) & 0xff) == SQLITE_BUSY ||
            (sqlite3_errcode(db_->Handle) & 0xff) == SQLITE_LOCKED;
    sqlite3_free(message);
    return false;
}

bool SongLibrary::OpenOrMake()
{
    // The folder is made first because SQLite creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    auto db = std::make_unique<Db>();
    if (sqlite3_open_v2(path_.toUtf8().constData(), &db->Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db->Handle));
        return false;
    }
    // A statement waits up to five seconds on another connection's lock before it reports busy.
    sqlite3_busy_timeout(db->Handle, 5000);
    db_ = std::move(db);
    // Each statement ends before the next: one left open would hold a read transaction.
    {
        Statement version(db_->Handle, "PRAGMA user_version");
        if (!version.Ok() || version.Step() != SQLITE_ROW) {
            error_ = Reason(db_->Handle);
            busy_ = (sqlite3_errcode(db_->Handle) & 0xff) == SQLITE_BUSY ||
                    (sqlite3_errcode(db_->Handle) & 0xff) == SQLITE_LOCKED;
            Close();
            return false;
        }
        if (version.Int(0) > kSchemaVersion) {
            error_ = QStringLiteral("it was made by a newer version of the program");
            Close();
            return false;
        }
    }
    {
        Statement check(db_->Handle, "PRAGMA quick_check");
        // quick_check returns the single row "ok" when it finds no damage. Any other first row
        // means damage.
        if (!check.Ok() || check.Step() != SQLITE_ROW || check.Text(0) != QLatin1String("ok")) {
            error_ = check.Ok() ? QStringLiteral("it is damaged") : Reason(db_->Handle);
            Close();
            return false;
        }
    }
    // Another program holding it for writing would keep every change out.
    if (!Exec("BEGIN IMMEDIATE") || !Exec("COMMIT")) {
        Close();
        return false;
    }
    if (!MakeSchema()) {
        Close();
        return false;
    }
    return true;
}

bool SongLibrary::MakeSchema()
{
    // Every step can run on each open: tables are made only if missing, and the rank setting is
    // simply written again. The full-text table ignores diacritics when matching and keeps extra
    // indexes for two- and three-letter prefixes. The bm25 weights follow the column order title,
    // subtitle, artist, tags, lyrics, meta.
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
           Exec("CREATE TABLE IF NOT EXISTS songs(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER "
                "NOT NULL, modified INTEGER NOT NULL, title TEXT, subtitle TEXT, artist TEXT, key TEXT, capo TEXT, "
                "tempo TEXT, tags TEXT, chords TEXT, firstline TEXT, problem TEXT)") &&
           Exec("CREATE VIRTUAL TABLE IF NOT EXISTS songs_text USING fts5(title, subtitle, artist, tags, lyrics, "
                "meta, tokenize='unicode61 remove_diacritics 2', prefix='2 3')") &&
           // Titles weigh most, then artists and subtitles, tags, and the words of the songs.
           Exec("INSERT INTO songs_text(songs_text, rank) VALUES('rank', 'bm25(10.0, 4.0, 6.0, 3.0, 1.0, 1.0)')") &&
           Exec("PRAGMA user_version=1");
}

// Brings the index in line with the files. Each file whose size or modification time differs from
// its row, or every file when everything is set, is read again with ReadSongFields. New files are
// added, and rows for vanished files are removed after a run that was not stopped. The returned
// counts say which of these happened to how many files.
SongLibrary::Update SongLibrary::Refresh(const QStringList& folders, bool everything,
                                         const std::function<bool(int, int)>& progress)
{
    Update update;
    if (!db_)
        return update;
    // What the index holds.
    struct Known {
        qint64 Id, Size, Modified;
    };
    QHash<QString, Known> known;
    {
        // Scoped so this statement ends before BEGIN, leaving no read open across the writes.
        Statement all(db_->Handle, "SELECT path, id, size, modified FROM songs");
        while (all.Step() == SQLITE_ROW)
            known.insert(all.Text(0), {all.Int(1), all.Int(2), all.Int(3)});
    }
    // What the folders hold.
    QSet<QString> found; // folders named twice, or one inside another
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Readable | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            if (SongFileExtensions().contains(QFileInfo(path).suffix().toLower()))
                found.insert(path);
        }
    }
    // Sorted so files are read, and counted for progress, in a fixed order.
    QStringList files(found.begin(), found.end());
    files.sort();

    // Each commit then covers at most 200 files.
    Exec("BEGIN");
    Statement insertSong(db_->Handle,
                         "INSERT INTO songs(path, size, modified, title, subtitle, artist, key, capo, tempo, tags, "
                         "chords, firstline, problem) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    Statement updateSong(db_->Handle,
                         "UPDATE songs SET size=?2, modified=?3, title=?4, subtitle=?5, artist=?6, key=?7, capo=?8, "
                         "tempo=?9, tags=?10, chords=?11, firstline=?12, problem=?13 WHERE id=?1");
    Statement dropText(db_->Handle, "DELETE FROM songs_text WHERE rowid=?1");
    Statement addText(db_->Handle, "INSERT INTO songs_text(rowid, title, subtitle, artist, tags, lyrics, meta) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const int total = int(files.size());
    int done = 0;
    for (const QString& path : std::as_const(files)) {
        // progress returning false stops the run before this file, leaving done short of total.
        if (progress && !progress(done, total))
            break;
        ++done;
        // Short transactions: another reader or writer never waits long.
        if (done % 200 == 0) {
            Exec("COMMIT");
            Exec("BEGIN");
        }
        const QFileInfo info(path);
        const qint64 size = info.size(), modified = info.lastModified().toMSecsSinceEpoch();
        const auto old = known.constFind(path);
        // Each file matched here is removed from known, so what remains in known at the end is the
        // set of songs no longer in the folders.
        if (old != known.cend() && old->Size == size && old->Modified == modified && !everything) {
            ++update.Unchanged;
            known.remove(path);
            continue;
        }
        const SongFields f = ReadSongFields(path, chordTypes_);
        update.Unreadable += !f.Problem.isEmpty();
        // Both statements take ?1 first: the id for an update, or the path for a new row.
        Statement& song = old != known.cend() ? updateSong : insertSong;
        if (old != known.cend())
            song.Bind(1, old->Id);
        else
            song.Bind(1, path);
        song.Bind(2, size);
        song.Bind(3, modified);
        song.Bind(4, f.Title);
        song.Bind(5, f.Subtitle);
        song.Bind(6, f.Artist);
        song.Bind(7, f.Key);
        song.Bind(8, f.Capo);
        song.Bind(9, f.Tempo);
        song.Bind(10, f.Tags.join(QLatin1Char('\n')));
        song.Bind(11, f.Chords.join(QLatin1Char(' ')));
        song.Bind(12, f.FirstLine);
        song.Bind(13, f.Problem);
        song.Step();
        song.Reset();
        qint64 id = 0;
        // The old full-text row is deleted and then added again under the same id, since any of
        // its text may have changed.
        if (old != known.cend()) {
            id = old->Id;
            dropText.Bind(1, id);
            dropText.Step();
            dropText.Reset();
            ++update.Changed;
            known.remove(path);
        } else {
            // A new song's row id also becomes the rowid of its songs_text row.
            id = sqlite3_last_insert_rowid(db_->Handle);
            ++update.Added;
        }
        addText.Bind(1, id);
        addText.Bind(2, f.Title);
        addText.Bind(3, f.Subtitle);
        addText.Bind(4, f.Artist);
        addText.Bind(5, f.Tags.join(QLatin1Char('\n')));
        addText.Bind(6, f.Lyrics);
        // The file name is added to the searched metadata, so a song is found by its file name
        // too. Each Meta value ends with a newline, which keeps the name a separate word.
        addText.Bind(7, f.Meta + QFileInfo(path).completeBaseName());
        addText.Step();
        addText.Reset();
    }
    // A stopped run keeps what it did not reach; a whole one drops what is gone.
    if (done == total) {
        Statement dropSong(db_->Handle, "DELETE FROM songs WHERE id=?1");
        for (const Known& gone : std::as_const(known)) {
            // Each vanished song loses both its songs row and its songs_text row.
            for (Statement* s : {&dropSong, &dropText}) {
                s->Bind(1, gone.Id);
                s->Step();
                s->Reset();
            }
            ++update.Removed;
        }
    }
    Exec("COMMIT");
    // Reported once more at the end, whether the run finished or was stopped.
    if (progress)
        progress(done, total);
    return update;
}

QList<LibrarySong> SongLibrary::Search(const QString& query, int limit)
{
    return Search(ParseLibraryQuery(query), limit);
}

QList<qint64> SongLibrary::TextMatches(const QString& match, int limit)
{
    // Ranking every match costs in proportion to them all, and a common word is in most songs:
    // the songs whose titles, artists and tags match come first, best first; then the others,
    // ranked when they are few, else in the order of the files.
    QList<qint64> ids;
    QSet<qint64> seen;
    // Each pass asks SQLite for limit plus the ids already held, because its first rows may repeat
    // ids held already and be skipped. Collection stops once limit ids are held.
    auto collect = [&](const QString& sql, const QString& expression) {
        Statement s(db_->Handle, sql.toUtf8().constData());
        s.Bind(1, expression);
        s.Bind(2, qint64(limit + ids.size()));
        while (ids.size() < limit && s.Step() == SQLITE_ROW)
            if (const qint64 id = s.Int(0); !seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
    };
    // The column filter confines this first pass to the four short fields.
    collect(QStringLiteral("SELECT rowid FROM songs_text WHERE songs_text MATCH ?1 ORDER BY rank LIMIT ?2"),
            QStringLiteral("{title subtitle artist tags} : (") + match + QLatin1Char(')'));
    if (ids.size() >= limit)
        return ids;
    qint64 count = 0;
    {
        Statement s(db_->Handle, "SELECT count(*) FROM songs_text WHERE songs_text MATCH ?1");
        s.Bind(1, match);
        if (s.Step() == SQLITE_ROW)
            count = s.Int(0);
    }
    // Above 2000 matches, this pass is not ranked.
    collect(count <= 2000
                ? QStringLiteral("SELECT rowid FROM songs_text WHERE songs_text MATCH ?1 ORDER BY rank LIMIT ?2")
                : QStringLiteral("SELECT rowid FROM songs_text WHERE songs_text MATCH ?1 LIMIT ?2"),
            match);
    return ids;
}

QList<LibrarySong> SongLibrary::Search(const LibraryQuery& q, int limit)
{
    QList<LibrarySong> songs;
    if (!db_)
        return songs;
    // A limit below 1 is raised to 1.
    limit = std::max(1, limit);
    QStringList match;
    // Joined by spaces, these prefix phrases must all match, because FTS5 reads adjacent phrases
    // as AND.
    for (const QString& w : q.Words)
        match << Prefix(w);
    for (const QString& a : q.Artists)
        match << QStringLiteral("artist : ") + Prefix(a);
    for (const QString& t : q.Tags)
        match << QStringLiteral("tags : ") + Prefix(t);

    // The filters on the song's own fields: the songs they allow, by title.
    QString where;
    if (!q.Key.isEmpty())
        where += QStringLiteral(" AND key = ?1 COLLATE NOCASE");
    for (qsizetype i = 0; i < q.Chords.size(); ++i)
        where += QStringLiteral(" AND instr(' ' || chords || ' ', ' ' || ?%1 || ' ') > 0").arg(2 + i);
    QList<qint64> allowed;
    QSet<qint64> allowedSet;
    // The allowed ids are needed when filters exist. With no text to match they are the whole
    // answer, ordered by title.
    if (!where.isEmpty() || match.isEmpty()) {
        Statement s(db_->Handle, (QStringLiteral("SELECT id FROM songs WHERE 1") + where +
                                  QStringLiteral(" ORDER BY title COLLATE NOCASE, path"))
                                     .toUtf8()
                                     .constData());
        if (!q.Key.isEmpty())
            s.Bind(1, q.Key);
        for (qsizetype i = 0; i < q.Chords.size(); ++i)
            s.Bind(int(2 + i), q.Chords[i]);
        while (s.Step() == SQLITE_ROW)
            allowed << s.Int(0);
        allowedSet = QSet<qint64>(allowed.begin(), allowed.end());
    }

    QList<qint64> ids;
    if (match.isEmpty()) {
        ids = allowed.mid(0, limit);
    } else {
        // With filters, the text matches are checked against the allowed set afterwards, so all
        // matches are asked for instead of just limit.
        const QList<qint64> found = TextMatches(match.join(QLatin1Char(' ')), where.isEmpty() ? limit : 1000000);
        for (const qint64 id : found)
            if ((where.isEmpty() || allowedSet.contains(id)) && ids.size() < limit)
                ids << id;
    }

    // Rows are read back one id at a time, keeping the order of ids.
    Statement row(db_->Handle, (QStringLiteral("SELECT ") + QLatin1String(kColumns) +
                                QStringLiteral(" FROM songs s WHERE s.id = ?1"))
                                   .toUtf8()
                                   .constData());
    for (const qint64 id : std::as_const(ids)) {
        row.Bind(1, id);
        if (row.Step() == SQLITE_ROW)
            songs << SongFrom(row);
        row.Reset();
    }
    return songs;
}

int SongLibrary::Count()
{
    if (!db_)
        return 0;
    Statement s(db_->Handle, "SELECT count(*) FROM songs");
    // Returns 0 when the count cannot be read.
    return s.Step() == SQLITE_ROW ? int(s.Int(0)) : 0;
}

// Folders are stored as Folder1, Folder2 and so on. The list ends at the first missing or empty
// entry.
QStringList LibraryFolders(SettingsStore& settings)
{
    QStringList folders;
    for (int k = 1;; ++k) {
        const QString folder = settings.Get(QStringLiteral("Library"), QStringLiteral("Folder%1").arg(k), QString());
        if (folder.isEmpty())
            return folders;
        folders << folder;
    }
}

void SetLibraryFolders(SettingsStore& settings, const QStringList& folders)
{
    // Writes every slot up to the larger of the old and new counts. Going from three folders to
    // one writes empty values into Folder2 and Folder3, which ends the list there for
    // LibraryFolders.
    const int before = int(LibraryFolders(settings).size());
    for (int k = 1; k <= std::max(before, int(folders.size())); ++k)
        settings.Save(QStringLiteral("Library"), QStringLiteral("Folder%1").arg(k), folders.value(k - 1));
}
