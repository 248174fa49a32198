/*
 * Pairs pool photos with candidate files by name, giving out each candidate entry at most once.
 * The constructor prepares a normalised name and stem for each file; take() looks for the full
 * name, then the stem, and lets an equal size decide between several hits. Used entries stay
 * marked, so a result depends on the calls before it.
 */
#include "session/OriginalMatcher.h"

#include <QLocale>

namespace quillory {

QString normaliseFileName(const QString& nameOrPath)
{
    // With no separator both searches give -1, so the cut starts at 0 and keeps the whole text.
    const qsizetype cut = std::max(nameOrPath.lastIndexOf(QLatin1Char('/')), nameOrPath.lastIndexOf(QLatin1Char('\\')));
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toLower(nameOrPath.mid(cut + 1).normalized(QString::NormalizationForm_C).trimmed());
}

QString fileStem(const QString& normalisedName)
{
    const qsizetype dot = normalisedName.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".jpg" stays whole, while "a.b.jpg" gives "a.b".
    return dot > 0 ? normalisedName.left(dot) : normalisedName;
}

OriginalMatcher::OriginalMatcher(const QList<OriginalCandidate>& candidates)
{
    entries_.reserve(std::size_t(candidates.size()));
    for (const OriginalCandidate& file : candidates) {
        const QString name = normaliseFileName(file.name.isEmpty() ? file.path : file.name);
        entries_.push_back(Entry{file, name, fileStem(name)});
    }
}

std::optional<OriginalCandidate> OriginalMatcher::take(const PoolPhoto& photo)
{
    const QString name = normaliseFileName(QString::fromStdString(!photo.name.empty() || !photo.path ? photo.name : *photo.path));
    const QString stem = fileStem(name);

    std::vector<Entry*> found;
    for (Entry& entry : entries_)
        if (!entry.used && entry.name == name)
            found.push_back(&entry);
    // Lets "a.jpg" find "a.png". An empty stem would match every nameless candidate, so it is left
    // out.
    if (found.empty() && !stem.isEmpty())
        for (Entry& entry : entries_)
            if (!entry.used && entry.stem == stem)
                found.push_back(&entry);
    if (found.empty())
        return std::nullopt;

    // The first hit in candidate order stands unless one has the photo's size; a size of 0 never
    // counts as equal.
    Entry* winner = found.front();
    if (photo.size != 0)
        for (Entry* entry : found)
            if (entry->file.size != 0 && entry->file.size == photo.size) {
                winner = entry;
                break;
            }
    winner->used = true;
    return winner->file;
}

} // namespace quillory
