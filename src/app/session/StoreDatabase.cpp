/*
 * Keeps album records and photo bytes in two SQLite tables. An operation gets the connection from
 * database(), which first moves aside a file flagged as damaged and opens the database when
 * needed, and then runs its statements through an SqlTransaction. That object throws on a failed
 * statement and rolls back in its destructor, so early returns and exceptions need no cleanup of
 * their own. Both share moveAsidePending_: an error that shows damage only sets the flag, and the
 * next call of database() acts on it.
 */
#include "session/StoreDatabase.h"

#include "document/ProjectRecord.h"
#include "session/SessionLog.h"
#include "document/StoredForm.h"
#include "document/StoredPhoto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace quillory {

namespace {

// The one key without the "proj_" prefix that listRecent accepts.
const QString kAutosaveKey = QStringLiteral("__autosave__");

// SQLite's primary result codes for a file that is not a database or is damaged.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// SQLite's extended codes carry the primary code in the low byte, so the mask reduces 267 to 11
// and it still counts as corruption. An error without a numeric code is not treated as damage.
bool isCorruption(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

Bytes toBytes(const QByteArray& data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

// Makes a deep copy. `bytes` must not be null, so callers test the blob first.
QByteArray toByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

// Thumbnails and display copies are JPEG or PNG; the type is read from the bytes.
QString imageTypeOf(const Bytes& bytes)
{
    // The size is tested before the comparison, so data shorter than four bytes is not read past
    // its end; it is reported as JPEG, like everything else without this signature.
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G'};
    const bool isPng = bytes->size() >= sizeof png && std::memcmp(bytes->data(), png, sizeof png) == 0;
    return isPng ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
}

// Ids in a record may be strings or numbers, and both become the text used as the photo key: the
// number 17 gives "17". Other types give an empty string, which callers take as no id.
QString photoIdText(const Json& id)
{
    if (id.is_string())
        return QString::fromStdString(id.get<std::string>());
    if (id.is_number())
        return QString::fromStdString(id.dump());
    return {};
}

std::optional<Json> parseRecord(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and the caller decides whether that is an error or a record to skip.
    Json record = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (record.is_discarded())
        return std::nullopt;
    return record;
}

// The statements of one operation inside one transaction, rolled back unless committed.
// Every failure throws StoreError with the operation's context; a damaged file is flagged
// for moving aside.
class SqlTransaction {
public:
    SqlTransaction(QSqlDatabase& db, bool write, QString context, bool& damaged)
        : db_(db)
        , context_(std::move(context))
        , damaged_(damaged)
    {
        // Written transactions take the write lock at once (IMMEDIATE): nothing can be
        // written by another connection between their reads and their writes.
        QSqlQuery begin(db_);
        if (!begin.exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
            fail(begin.lastError());
        // Set only after BEGIN succeeded, so the destructor never rolls back a transaction that
        // was not started.
        open_ = true;
    }
    // Also the normal end of the reading operations, which never commit. Queries declared after
    // the transaction are destroyed before it, so their statements are finished when ROLLBACK
    // runs.
    ~SqlTransaction()
    {
        if (open_ && db_.isOpen())
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    QSqlQuery prepare(const QString& statement) const
    {
        QSqlQuery query(db_);
        if (!query.prepare(statement))
            fail(query.lastError());
        return query;
    }
    // Runs a prepared statement with `values` bound in order.
    QSqlQuery& run(QSqlQuery& query, const QVariantList& values = {}) const
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        // Running a query again discards its previous result, so a caller must take its values
        // before the next run. Returning the query lets callers chain next() for single-row
        // lookups.
        if (!query.exec())
            fail(query.lastError());
        return query;
    }
    void commit()
    {
        QSqlQuery end(db_);
        if (!end.exec(QStringLiteral("COMMIT")))
            fail(end.lastError());
        // Cleared only after COMMIT succeeded; when it fails, the transaction still counts as open
        // and the destructor rolls it back.
        open_ = false;
    }
    [[noreturn]] void fail(const QSqlError& error) const
    {
        if (isCorruption(error))
            damaged_ = true;
        throw StoreError(context_ + QStringLiteral(": ") + error.text());
    }

private:
    QSqlDatabase& db_;
    QString context_;
    // Refers to the database's moveAsidePending_, so the finding outlives this transaction.
    bool& damaged_;
    bool open_ = false;
};

} // namespace

StoreDatabase::StoreDatabase(QString file, QString connectionName)
    : file_(std::move(file))
    , connectionName_(std::move(connectionName))
{
}

StoreDatabase::~StoreDatabase()
{
    closeDatabase();
}

// The order is fixed: the connection is closed before its file is renamed, and reopening then
// creates a new file at the old path. Operations must get the connection here rather than use db_
// directly, or a flagged file would stay in use.
QSqlDatabase& StoreDatabase::database()
{
    if (moveAsidePending_) {
        closeDatabase();
        moveAside();
        moveAsidePending_ = false;
    }
    if (!db_.isOpen())
        openDatabase();
    return db_;
}

void StoreDatabase::openDatabase()
{
    // A failed open leaves db_ valid but not open, with its connection name still registered; this
    // releases the name before it is added again.
    closeDatabase();
    QDir().mkpath(QFileInfo(file_).absolutePath());
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(file_);
    if (!db_.open())
        fail(QStringLiteral("Could not open the project store"), db_.lastError());
    // WAL: a committed transaction survives the process being killed at any moment, and a
    // listing never waits for a write. NORMAL synchronisation is durable against that; only
    // a power cut can take back the last commits.
    const QStringList setup = {
        QStringLiteral("PRAGMA busy_timeout = 5000"),
        QStringLiteral("PRAGMA journal_mode = WAL"),
        QStringLiteral("PRAGMA synchronous = NORMAL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS project (key TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS photos (key TEXT PRIMARY KEY, type TEXT, bytes BLOB)"),
    };
    // The error is copied out of the loop so that the query is destroyed before closeDatabase
    // runs; removing a connection while a query still uses it is not allowed in Qt. The busy
    // timeout comes first, so the later statements already wait up to 5 seconds for a lock.
    QSqlError error;
    for (const auto& statement : setup) {
        QSqlQuery query(db_);
        if (!query.exec(statement)) {
            error = query.lastError();
            break;
        }
    }
    if (error.isValid()) {
        closeDatabase();
        fail(QStringLiteral("Could not open the project store"), error);
    }
}

void StoreDatabase::closeDatabase()
{
    if (!db_.isValid())
        return;
    db_.close();
    // The handle must be dropped before removeDatabase, which expects no remaining QSqlDatabase
    // object for the connection.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

// For errors while opening, when there is no SqlTransaction yet; it sets the same flag and builds
// the message in the same form.
void StoreDatabase::fail(const QString& context, const QSqlError& error)
{
    // A damaged file is moved aside before the next operation, once no query uses it.
    if (isCorruption(error))
        moveAsidePending_ = true;
    throw StoreError(context + QStringLiteral(": ") + error.text());
}

void StoreDatabase::moveAside()
{
    // Kept for recovery under a time-stamped name, with its journal; the store starts afresh.
    const QString aside =
        file_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The journal files belong to the main file, so when that cannot be renamed they stay beside
    // it.
    if (!QFile::rename(file_, aside))
        return;
    for (const auto* suffix : {"-wal", "-shm"})
        if (QFile::exists(file_ + QLatin1String(suffix)))
            QFile::rename(file_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    qCWarning(lcSession).noquote() << "The project store was damaged and was moved aside to" << aside;
}

// All photos share one transaction: a failure at the last one stores none of them. A photo "p1"
// uses the keys "p1.thumb", "p1.display" and "p1". For a photo without a path, a blob that is not
// held is passed over and its existing row stays.
void StoreDatabase::writePhotoBytes(const QList<PhotoRef>& photos)
{
    if (photos.isEmpty())
        return;
    SqlTransaction sql(database(), true, QStringLiteral("Could not store the photos"), moveAsidePending_);
    QSqlQuery put = sql.prepare(QStringLiteral("INSERT OR REPLACE INTO photos (key, type, bytes) VALUES (?, ?, ?)"));
    QSqlQuery remove = sql.prepare(QStringLiteral("DELETE FROM photos WHERE key = ?"));
    const auto store = [&](const QString& key, const QString& type, const Bytes& bytes) {
        sql.run(put, {key, type, toByteArray(bytes)});
    };
    for (const auto& photo : photos) {
        const QString id = QString::fromStdString(photo->id);
        if (photo->thumbBlob)
            store(id + QStringLiteral(".thumb"), imageTypeOf(photo->thumbBlob), photo->thumbBlob);
        if (photo->path) {
            // The file on disk is the original: only the thumbnail is kept.
            sql.run(remove, {id + QStringLiteral(".display")});
            sql.run(remove, {id});
            continue;
        }
        if (photo->displayBlob)
            store(id + QStringLiteral(".display"), imageTypeOf(photo->displayBlob), photo->displayBlob);
        if (photo->file) {
            // The stored type is the photo's own when known, else it is derived from the file
            // name.
            const std::string type = photo->fileType.empty() ? mimeForName(photo->name) : photo->fileType;
            store(id, QString::fromStdString(type), photo->file);
        }
    }
    sql.commit();
}

qint64 StoreDatabase::writeRecord(const QString& key, const Album& album)
{
    // Read once, so the time written into the record and the one answered are the same. The text
    // is also built before the transaction begins, which keeps the write lock short.
    const qint64 savedAt = QDateTime::currentMSecsSinceEpoch();
    const QString value = QString::fromStdString(recordText_.text(album, savedAt));
    SqlTransaction sql(database(), true, QStringLiteral("Could not store the album"), moveAsidePending_);
    QSqlQuery put = sql.prepare(QStringLiteral("INSERT OR REPLACE INTO project (key, value) VALUES (?, ?)"));
    sql.run(put, {key, value});
    sql.commit();
    return savedAt;
}

// A missing key answers none, while a stored value that is not a JSON object throws, so callers
// can tell an absent album from an unreadable one.
std::optional<StoredProject> StoreDatabase::readProject(const QString& key)
{
    const QString context = QStringLiteral("Could not read the album");
    // One read transaction: the record and the bytes it names come from the same moment.
    SqlTransaction sql(database(), false, context, moveAsidePending_);
    QSqlQuery get = sql.prepare(QStringLiteral("SELECT value FROM project WHERE key = ?"));
    if (!sql.run(get, {key}).next())
        return std::nullopt;
    const auto record = parseRecord(get.value(0).toString());
    if (!record || !record->is_object())
        throw StoreError(context + QStringLiteral(": the stored record is not readable"));

    QSqlQuery bytesOf = sql.prepare(QStringLiteral("SELECT type, bytes FROM photos WHERE key = ?"));
    // One prepared statement serves all lookups. The bytes are copied out before the next run
    // replaces the row, and a missing row gives null.
    const auto read = [&](const QString& photoKey, std::string* type = nullptr) -> Bytes {
        if (!sql.run(bytesOf, {photoKey}).next())
            return nullptr;
        if (type)
            *type = bytesOf.value(0).toString().toStdString();
        return toBytes(bytesOf.value(1).toByteArray());
    };

    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    std::vector<PhotoRef> photos;
    for (const auto& entry : recordPhotoEntries(*record)) {
        // The object test comes first because value() throws on any other JSON type.
        const QString id = entry.is_object() ? photoIdText(entry.value("id", Json())) : QString();
        if (id.isEmpty())
            continue;
        KeptPhotoBytes kept;
        kept.original = read(id, &kept.originalType);
        kept.thumbnail = read(id + QStringLiteral(".thumb"));
        kept.display = read(id + QStringLiteral(".display"));
        // An entry for which no photo can be built is left out, and the rest of the album still
        // loads.
        if (auto photo = photoFromKeptBytes(entry, kept, nowMs))
            photos.push_back(std::make_shared<const PoolPhoto>(std::move(*photo)));
    }
    return StoredProject{albumFromRecord(*record, PhotoList(std::move(photos))), recordSavedAt(*record)};
}

QList<RecentProject> StoreDatabase::listRecent()
{
    SqlTransaction sql(database(), false, QStringLiteral("Could not list the stored albums"), moveAsidePending_);
    QSqlQuery all = sql.prepare(QStringLiteral("SELECT key, value FROM project"));
    sql.run(all);
    // A second query is needed because `all` is still being stepped through; running a lookup on
    // it would lose the remaining rows.
    QSqlQuery bytesOf = sql.prepare(QStringLiteral("SELECT bytes FROM photos WHERE key = ?"));
    const auto readImage = [&](const QString& photoKey) -> std::optional<QImage> {
        if (!sql.run(bytesOf, {photoKey}).next())
            return std::nullopt;
        return QImage::fromData(bytesOf.value(0).toByteArray());
    };

    QList<RecentProject> projects;
    while (all.next()) {
        const QString key = all.value(0).toString();
        if (key != kAutosaveKey && !key.startsWith(QStringLiteral("proj_")))
            continue;
        const auto record = parseRecord(all.value(1).toString());
        // Unreadable records are skipped rather than thrown, so one of them does not hide the
        // other albums. The test for "settings" also guards the lookup below, since a const JSON
        // object must contain the key asked for.
        if (!record || !record->is_object() || !record->contains("settings"))
            continue;
        const AlbumSettings settings = settingsFromJson((*record)["settings"]);
        RecentProject project;
        project.key = key;
        project.name = settings.name.empty() ? QStringLiteral("Untitled Album") : QString::fromStdString(settings.name);
        if (settings.size)
            project.size = QString::fromStdString(*settings.size);
        project.unit = QString::fromStdString(settings.unitOr());
        project.savedAt = recordSavedAt(*record);
        const QString thumbId = photoIdText(record->value("thumbId", Json()));
        if (!thumbId.isEmpty()) {
            auto thumb = readImage(thumbId + QStringLiteral(".thumb"));
            // Only a missing thumbnail row leads to the original's bytes; a row that does not
            // decode gives a null image and counts as found.
            if (!thumb)
                thumb = readImage(thumbId);
            project.thumb = thumb.value_or(QImage());
        }
        projects.append(std::move(project));
    }
    // Albums with equal times keep the order in which the query returned them; times 100, 300, 200
    // become 300, 200, 100.
    std::stable_sort(projects.begin(), projects.end(),
                     [](const RecentProject& a, const RecentProject& b) { return a.savedAt > b.savedAt; });
    return projects;
}

// Removes the record only; photo rows stay until collectPhotoBytes runs. An unknown key deletes
// nothing and still succeeds.
void StoreDatabase::deleteRecord(const QString& key)
{
    SqlTransaction sql(database(), true, QStringLiteral("Could not delete the album"), moveAsidePending_);
    QSqlQuery remove = sql.prepare(QStringLiteral("DELETE FROM project WHERE key = ?"));
    sql.run(remove, {key});
    sql.commit();
}

int StoreDatabase::collectPhotoBytes()
{
    // Reading the records and deleting happen in one written transaction, so no record can be
    // written in between and lose the bytes it names.
    SqlTransaction sql(database(), true, QStringLiteral("Could not collect photo bytes"), moveAsidePending_);
    QSet<QString> marked;
    QSqlQuery records = sql.prepare(QStringLiteral("SELECT value FROM project"));
    sql.run(records);
    while (records.next()) {
        const auto record = parseRecord(records.value(0).toString());
        if (!record)
            continue;
        for (const auto& id : recordPhotoIds(*record)) {
            const QString text = QString::fromStdString(id);
            // An id "17" marks three keys, "17", "17.thumb" and "17.display", whether or not such
            // rows exist.
            marked << text << text + QStringLiteral(".thumb") << text + QStringLiteral(".display");
        }
    }

    // The keys are gathered first and deleted afterwards, so the table is not changed while it is
    // being scanned.
    QStringList unmarked;
    QSqlQuery keys = sql.prepare(QStringLiteral("SELECT key FROM photos"));
    sql.run(keys);
    while (keys.next()) {
        const QString key = keys.value(0).toString();
        if (!marked.contains(key))
            unmarked.append(key);
    }
    // Leaving without a commit is enough here: nothing was written, and the destructor's rollback
    // releases the write lock.
    if (unmarked.isEmpty())
        return 0;
    QSqlQuery remove = sql.prepare(QStringLiteral("DELETE FROM photos WHERE key = ?"));
    for (const auto& key : unmarked)
        sql.run(remove, {key});
    sql.commit();
    return static_cast<int>(unmarked.size());
}

} // namespace quillory
