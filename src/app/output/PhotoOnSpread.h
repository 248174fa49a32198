#pragma once
// Where a placed photo prints, named as the user finds it: the spread's label and the photo's
// number on it, or its part of the cover. The print checks list photos this way.

#include <QString>

namespace quillory {

struct PhotoOnSpread {
    int spreadIndex = 0; // in the album's spread list
    QString spreadLabel; // "Cover", "Spread 1", … (spreadLabel)
    int frame = 0;       // the photo's number on its spread (as the badges count); 0 on the cover
    QString coverPart;   // "back", "front" or "logo" on the cover
    QString photoName;
};

} // namespace quillory
