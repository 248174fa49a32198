#pragma once
// The decoder's general route over Qt's image readers (imaging/GeneralImageReader.h).

#include "imaging/GeneralImageReader.h"

#include <QByteArrayView>

#include <memory>

namespace quillory::imaging {

std::unique_ptr<GeneralImageReader> openPluginImageReader(QByteArrayView bytes, quint32 target);

} // namespace quillory::imaging
