/*
 * Reads, writes and deletes one secret through QtKeychain jobs and turns each job's finished
 * signal into a future. The three store methods build a job and hand it to runJob, which applies
 * the common settings, starts it and lets a small callback translate its outcome. readAccountToken
 * puts the environment in front of the store, so a token set there is answered without touching
 * the keychain.
 */
#include "output/AccountTokenStore.h"

#include "AppInfo.h"

#include <QPromise>
#include <QtGlobal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace quillory {

namespace {

// The account token's entry in the secret store.
QString serviceName()
{
    return appinfo::applicationId() + QStringLiteral(".proof");
}

// Together with the service name this locates the entry; changing either leaves an already stored
// token unfound.
const QString kAccountKey = QStringLiteral("account-token");

// The job must already carry anything special to its type, such as the text to write, because it
// is started here.
template <class JobType, class Result, class Answer>
QFuture<Result> runJob(JobType* job, Answer answer)
{
    // The promise has to outlive this function, so the slot shares ownership of it until the job
    // reports.
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // A secret never lands in a plain-text file, whatever the store can reach.
    job->setInsecureFallback(false);
    // The job deletes itself after finishing, so callers keep no pointer to it.
    job->setAutoDelete(true);
    job->setKey(kAccountKey);
    QObject::connect(job, &QKeychain::Job::finished, job, [promise, answer](QKeychain::Job* finished) {
        promise->addResult(answer(static_cast<JobType*>(finished)));
        promise->finish();
    });
    job->start();
    return future;
}

QString storeError(const QKeychain::Job* job)
{
    const QString detail = job->errorString().trimmed();
    return detail.isEmpty() ? QStringLiteral("The system's secret store cannot be reached.")
                            : QStringLiteral("The system's secret store cannot be reached (%1).").arg(detail);
}

} // namespace

QFuture<TokenRead> KeychainTokenStore::read()
{
    return runJob<QKeychain::ReadPasswordJob, TokenRead>(new QKeychain::ReadPasswordJob(serviceName()),
                                                         [](QKeychain::ReadPasswordJob* job) {
                                                             TokenRead read;
                                                             // A missing entry sets neither field: nothing stored
                                                             // is a normal answer, not an error.
                                                             if (job->error() == QKeychain::NoError) {
                                                                 const QString token = job->textData().trimmed();
                                                                 if (!token.isEmpty())
                                                                     read.token = token;
                                                             } else if (job->error() != QKeychain::EntryNotFound) {
                                                                 read.error = storeError(job);
                                                             }
                                                             return read;
                                                         });
}

QFuture<QString> KeychainTokenStore::write(const QString& token)
{
    auto* job = new QKeychain::WritePasswordJob(serviceName());
    job->setTextData(token);
    return runJob<QKeychain::WritePasswordJob, QString>(job, [](QKeychain::WritePasswordJob* finished) {
        return finished->error() == QKeychain::NoError ? QString() : storeError(finished);
    });
}

QFuture<QString> KeychainTokenStore::remove()
{
    return runJob<QKeychain::DeletePasswordJob, QString>(
        new QKeychain::DeletePasswordJob(serviceName()), [](QKeychain::DeletePasswordJob* job) {
            // Deleting an absent entry counts as success, since the wanted state is already
            // reached.
            const bool gone = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
            return gone ? QString() : storeError(job);
        });
}

std::optional<QString> environmentAccountToken()
{
    const QString token = qEnvironmentVariable(kProofTokenVariable).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

QFuture<TokenRead> readAccountToken(AccountTokenStore& store)
{
    if (auto token = environmentAccountToken())
        return QtFuture::makeReadyFuture(TokenRead{token, QString()});
    return store.read();
}

} // namespace quillory
