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

const QString kAutosaveKey = QStringLiteral("__autosave__");

// SQLite's primary result codes for a file that is not a database or is damaged.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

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

QByteArray toByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

// Thumbnails and display copies are JPEG or PNG; the type is read from the bytes.
QString imageTypeOf(const Bytes& bytes)
{
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G'};
    const bool isPng = bytes->size() >= sizeof png && std::memcmp(bytes->data(), png, sizeof png) == 0;
    return isPng ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
}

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
    Json record = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (record.is_discarded())
        return std::nullopt;
    return record;
}

// One transaction; rolled back unless committed.
class Transaction {
public:
    Transaction(QSqlDatabase& db, bool write) : db_(db)
    {
        QSqlQuery begin(db_);
        if (!begin.exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
            error_ = begin.lastError();
    }
    ~Transaction()
    {
        if (!done_ && !error_.isValid() && db_.isOpen())
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const QSqlError& beginError() const { return error_; }
    QSqlError commit()
    {
        QSqlQuery end(db_);
        if (!end.exec(QStringLiteral("COMMIT")))
            return end.lastError();
        done_ = true;
        return {};
    }

private:
    QSqlDatabase& db_;
    QSqlError error_;
    bool done_ = false;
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
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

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
    if (!QFile::rename(file_, aside))
        return;
    for (const auto* suffix : {"-wal", "-shm"})
        if (QFile::exists(file_ + QLatin1String(suffix)))
            QFile::rename(file_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    qCWarning(lcSession).noquote() << "The project store was damaged and was moved aside to" << aside;
}

void StoreDatabase::writePhotoBytes(const QList<PhotoRef>& photos)
{
    if (photos.isEmpty())
        return;
    auto& db = database();
    const QString context = QStringLiteral("Could not store the photos");
    Transaction transaction(db, true);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());

    QSqlQuery put(db);
    put.prepare(QStringLiteral("INSERT OR REPLACE INTO photos (key, type, bytes) VALUES (?, ?, ?)"));
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM photos WHERE key = ?"));
    const auto store = [&](const QString& key, const QString& type, const Bytes& bytes) {
        put.bindValue(0, key);
        put.bindValue(1, type);
        put.bindValue(2, toByteArray(bytes));
        if (!put.exec())
            fail(context, put.lastError());
    };
    const auto drop = [&](const QString& key) {
        remove.bindValue(0, key);
        if (!remove.exec())
            fail(context, remove.lastError());
    };

    for (const auto& photo : photos) {
        const QString id = QString::fromStdString(photo->id);
        if (photo->thumbBlob)
            store(id + QStringLiteral(".thumb"), imageTypeOf(photo->thumbBlob), photo->thumbBlob);
        if (photo->path) {
            drop(id + QStringLiteral(".display"));
            drop(id);
            continue;
        }
        if (photo->displayBlob)
            store(id + QStringLiteral(".display"), imageTypeOf(photo->displayBlob), photo->displayBlob);
        if (photo->file) {
            const std::string type = photo->fileType.empty() ? mimeForName(photo->name) : photo->fileType;
            store(id, QString::fromStdString(type), photo->file);
        }
    }
    if (const auto error = transaction.commit(); error.isValid())
        fail(context, error);
}

qint64 StoreDatabase::writeRecord(const QString& key, const Album& album)
{
    const qint64 savedAt = QDateTime::currentMSecsSinceEpoch();
    const QByteArray value = QByteArray::fromStdString(projectRecord(album, savedAt).dump());
    auto& db = database();
    const QString context = QStringLiteral("Could not store the album");
    Transaction transaction(db, true);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());
    QSqlQuery put(db);
    put.prepare(QStringLiteral("INSERT OR REPLACE INTO project (key, value) VALUES (?, ?)"));
    put.bindValue(0, key);
    put.bindValue(1, QString::fromUtf8(value));
    if (!put.exec())
        fail(context, put.lastError());
    if (const auto error = transaction.commit(); error.isValid())
        fail(context, error);
    return savedAt;
}

std::optional<StoredProject> StoreDatabase::readProject(const QString& key)
{
    auto& db = database();
    const QString context = QStringLiteral("Could not read the album");
    // One read transaction: the record and the bytes it names come from the same moment.
    Transaction transaction(db, false);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());

    QSqlQuery get(db);
    get.prepare(QStringLiteral("SELECT value FROM project WHERE key = ?"));
    get.bindValue(0, key);
    if (!get.exec())
        fail(context, get.lastError());
    if (!get.next())
        return std::nullopt;
    const auto record = parseRecord(get.value(0).toString());
    if (!record || !record->is_object())
        throw StoreError(context + QStringLiteral(": the stored record is not readable"));

    QSqlQuery bytesOf(db);
    bytesOf.prepare(QStringLiteral("SELECT type, bytes FROM photos WHERE key = ?"));
    const auto read = [&](const QString& photoKey, std::string* type = nullptr) -> Bytes {
        bytesOf.bindValue(0, photoKey);
        if (!bytesOf.exec())
            fail(context, bytesOf.lastError());
        if (!bytesOf.next())
            return nullptr;
        if (type)
            *type = bytesOf.value(0).toString().toStdString();
        return toBytes(bytesOf.value(1).toByteArray());
    };

    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    std::vector<PhotoRef> photos;
    for (const auto& entry : recordPhotoEntries(*record)) {
        const QString id = entry.is_object() ? photoIdText(entry.value("id", Json())) : QString();
        if (id.isEmpty())
            continue;
        KeptPhotoBytes kept;
        kept.original = read(id, &kept.originalType);
        kept.thumbnail = read(id + QStringLiteral(".thumb"));
        kept.display = read(id + QStringLiteral(".display"));
        if (auto photo = photoFromKeptBytes(entry, kept, nowMs))
            photos.push_back(std::make_shared<const PoolPhoto>(std::move(*photo)));
    }
    return StoredProject{albumFromRecord(*record, PhotoList(std::move(photos))), recordSavedAt(*record)};
}

QList<RecentProject> StoreDatabase::listRecent()
{
    auto& db = database();
    const QString context = QStringLiteral("Could not list the stored albums");
    Transaction transaction(db, false);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());

    QSqlQuery all(db);
    if (!all.exec(QStringLiteral("SELECT key, value FROM project")))
        fail(context, all.lastError());
    QSqlQuery bytesOf(db);
    bytesOf.prepare(QStringLiteral("SELECT bytes FROM photos WHERE key = ?"));
    const auto readImage = [&](const QString& photoKey) -> std::optional<QImage> {
        bytesOf.bindValue(0, photoKey);
        if (!bytesOf.exec())
            fail(context, bytesOf.lastError());
        if (!bytesOf.next())
            return std::nullopt;
        return QImage::fromData(bytesOf.value(0).toByteArray());
    };

    QList<RecentProject> projects;
    while (all.next()) {
        const QString key = all.value(0).toString();
        if (key != kAutosaveKey && !key.startsWith(QStringLiteral("proj_")))
            continue;
        const auto record = parseRecord(all.value(1).toString());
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
            if (!thumb)
                thumb = readImage(thumbId);
            project.thumb = thumb.value_or(QImage());
        }
        projects.append(std::move(project));
    }
    std::stable_sort(projects.begin(), projects.end(),
                     [](const RecentProject& a, const RecentProject& b) { return a.savedAt > b.savedAt; });
    return projects;
}

void StoreDatabase::deleteRecord(const QString& key)
{
    auto& db = database();
    const QString context = QStringLiteral("Could not delete the album");
    Transaction transaction(db, true);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM project WHERE key = ?"));
    remove.bindValue(0, key);
    if (!remove.exec())
        fail(context, remove.lastError());
    if (const auto error = transaction.commit(); error.isValid())
        fail(context, error);
}

int StoreDatabase::collectPhotoBytes()
{
    auto& db = database();
    const QString context = QStringLiteral("Could not collect photo bytes");
    // Written (IMMEDIATE) from the start: no record can be written between reading the
    // records and deleting.
    Transaction transaction(db, true);
    if (transaction.beginError().isValid())
        fail(context, transaction.beginError());

    QSet<QString> marked;
    QSqlQuery records(db);
    if (!records.exec(QStringLiteral("SELECT value FROM project")))
        fail(context, records.lastError());
    while (records.next()) {
        const auto record = parseRecord(records.value(0).toString());
        if (!record)
            continue;
        for (const auto& id : recordPhotoIds(*record)) {
            const QString text = QString::fromStdString(id);
            marked << text << text + QStringLiteral(".thumb") << text + QStringLiteral(".display");
        }
    }

    QStringList unmarked;
    QSqlQuery keys(db);
    if (!keys.exec(QStringLiteral("SELECT key FROM photos")))
        fail(context, keys.lastError());
    while (keys.next()) {
        const QString key = keys.value(0).toString();
        if (!marked.contains(key))
            unmarked.append(key);
    }
    if (unmarked.isEmpty())
        return 0;

    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM photos WHERE key = ?"));
    for (const auto& key : unmarked) {
        remove.bindValue(0, key);
        if (!remove.exec())
            fail(context, remove.lastError());
    }
    if (const auto error = transaction.commit(); error.isValid())
        fail(context, error);
    return static_cast<int>(unmarked.size());
}

} // namespace quillory
