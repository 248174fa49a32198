# Headers that nearly every file of a target includes, parsed once per target instead of once
# per file: the standard library, the JSON library, Qt and GoogleTest. Each list adds to the
# one before it, following the layering (the core never sees Qt, the host never sees Qt Gui);
# the host's Gui part has the host's list with <QImage>, in the same alphabetical order.
set(QUILLORY_PCH_CORE <algorithm> <functional> <map> <memory> <optional> <string> <vector> <nlohmann/json.hpp>)
set(QUILLORY_PCH_HOST ${QUILLORY_PCH_CORE} <QByteArray> <QFuture> <QObject> <QString>
    <QtConcurrent/QtConcurrentRun>)
set(QUILLORY_PCH_HOST_GUI ${QUILLORY_PCH_CORE} <QByteArray> <QFuture> <QImage> <QObject> <QString>
    <QtConcurrent/QtConcurrentRun>)
set(QUILLORY_PCH_APP ${QUILLORY_PCH_HOST_GUI} <QPainter> <QPointer> <QTimer> <QWidget>)
set(QUILLORY_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

# Precompiled headers and ccache: ccache reuses such compiles only when told that the header's
# time stamps and the compiler's predefined macros may be ignored.
function(quillory_precompile target)
  if(NOT QUILLORY_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
