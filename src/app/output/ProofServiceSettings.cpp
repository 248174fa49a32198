/*
 * Loads and saves the three service addresses as trimmed preferences and judges whether they can
 * be used. The same mayCarryToken rule serves the settings check here and the check before a
 * request is sent, so both agree on which addresses may receive a token.
 */
#include "output/ProofServiceSettings.h"

#include "session/Preferences.h"

#include <QHostAddress>

namespace quillory {

namespace {

// An unset preference and one holding only blanks both read as empty, which isComplete() counts as
// missing.
QString trimmedValue(const Preferences& preferences, const QString& key)
{
    return preferences.value(key).value_or(QString()).trimmed();
}

// Why `address` cannot be the service's `what` address; empty when it can.
QString addressProblem(const QString& what, const QString& address, bool carriesToken)
{
    // Strict parsing rejects malformed text instead of repairing it. The empty test comes before
    // the validity test because an empty URL is invalid too and would get the less helpful
    // message.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty())
        return QStringLiteral("The %1 address is not set.").arg(what);
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("The %1 address is not a web address.").arg(what);
    if (carriesToken && !mayCarryToken(url))
        return QStringLiteral("The %1 address must use https.").arg(what);
    return QString();
}

} // namespace

// Checked in the order site, API, account, and only the first problem is told. The site may use
// plain http because no token is sent to it.
QString ProofServiceSettings::problem() const
{
    for (const QString& problem :
         {addressProblem(QStringLiteral("site"), site, false), addressProblem(QStringLiteral("API"), api, true),
          addressProblem(QStringLiteral("account"), account, true)})
        if (!problem.isEmpty())
            return problem;
    return QString();
}

ProofServiceSettings loadProofServiceSettings(const Preferences& preferences)
{
    return {trimmedValue(preferences, prefkeys::kProofSite), trimmedValue(preferences, prefkeys::kProofApi),
            trimmedValue(preferences, prefkeys::kProofAccount)};
}

void saveProofServiceSettings(Preferences& preferences, const ProofServiceSettings& settings)
{
    preferences.setValue(prefkeys::kProofSite, settings.site.trimmed());
    preferences.setValue(prefkeys::kProofApi, settings.api.trimmed());
    preferences.setValue(prefkeys::kProofAccount, settings.account.trimmed());
}

bool isLoopbackUrl(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // QHostAddress parses literal IP addresses and does no name lookup, so a host name other than
    // "localhost" gives a null address and counts as remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool mayCarryToken(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackUrl(url));
}

QString proofServiceMissingText()
{
    return QStringLiteral("Set the proof service's site, API and account addresses under \u201cProof service\u2026\u201d "
                          "before uploading a proof.");
}

} // namespace quillory
