/*
 * Walks the folded forms of two names side by side. Where both stand at a digit, the whole runs
 * are compared as numbers; elsewhere single characters are compared by code. Different names can
 * therefore compare equal, as IMG_2 and img_02 do.
 */
#include "session/NaturalNameOrder.h"

namespace quillory {

namespace {

// Base letters in lower case: accents are split off (compatibility decomposition) and dropped.
QString foldedForOrder(const QString& text)
{
    // The compatibility form also turns digits such as a superscript 2 into plain ones, which
    // isDigit then accepts.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing)
            continue;
        folded.append(c.toCaseFolded());
    }
    return folded;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compares the digit runs starting at `i` and `j` by value; moves both past their runs.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    const auto skipZeros = [](const QString& s, qsizetype& k) {
        while (k < s.size() && s[k] == u'0')
            ++k;
    };
    // 007 and 7 both leave 7. A run of zeros alone leaves nothing, which sorts before any other
    // number.
    skipZeros(a, i);
    skipZeros(b, j);
    const qsizetype startA = i;
    const qsizetype startB = j;
    while (i < a.size() && isDigit(a[i]))
        ++i;
    while (j < b.size() && isDigit(b[j]))
        ++j;
    const qsizetype lengthA = i - startA;
    const qsizetype lengthB = j - startB;
    // Without leading zeros the longer run is the larger number: 9 sorts before 10. Equal lengths
    // compare digit by digit, so no run is too long for an integer type.
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    return QStringView(a).mid(startA, lengthA).compare(QStringView(b).mid(startB, lengthB));
}

} // namespace

int naturalNameCompare(const QString& left, const QString& right)
{
    const QString a = foldedForOrder(left);
    const QString b = foldedForOrder(right);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareNumbers(a, i, b, j); order != 0)
                return order;
            // Both positions have moved past at least one digit, so the loop always advances.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up here; the one with text left sorts after it, as IMG_2 does after IMG.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace quillory
