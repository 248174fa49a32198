/*
 * Builds a real DesignerSession on FakeStore, FakeFiles and a settings file in a temporary
 * directory, so a test can drive the session and look at both its state and the calls it made. The
 * static helpers make settings and photos to feed in; settle() lets work that waits for the event
 * loop run before it is checked.
 */
#pragma once
// A designer session over fake persistence and a throw-away profile.

#include "support/FakePersistence.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"

#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

namespace quillory::testing {

class SessionFixture : public ::testing::Test {
protected:
    // The order of these members matters: preferences needs the directory's path, and session
    // needs store, files and preferences. Destruction runs backwards, so session goes first.
    QTemporaryDir profile;
    Preferences preferences{profile.filePath(QStringLiteral("settings.ini"))};
    FakeStore store;
    FakeFiles files;
    DesignerSession session{store, files, preferences};

    static AlbumSettings albumSettings(const std::string& name = "Holiday")
    {
        AlbumSettings settings;
        settings.name = name;
        settings.size = "12x8";
        settings.unit = "in";
        settings.presetFamily = "inch";
        return settings;
    }

    // Set needsFull and give a path to get a photo that FakeFiles::relinkOnOpen() relinks; with
    // either missing it passes through unchanged.
    static PhotoRef photo(const std::string& id, bool needsFull = false, std::optional<std::string> path = std::nullopt)
    {
        auto p = std::make_shared<PoolPhoto>();
        p->id = id;
        p->name = id + ".jpg";
        p->needsFull = needsFull;
        p->path = std::move(path);
        return p;
    }

    // A spread list with one more blank spread than the present one.
    void addSpread()
    {
        session.changeSpreads(SpreadUpdate([](const SpreadList& present) {
            auto items = present.toVector();
            items.push_back(std::make_shared<Spread>());
            return SpreadList(std::move(items));
        }));
    }

    // Lets queued continuations and timers run.
    static void settle(int ms = 0) { QTest::qWait(ms); }

    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const auto& n : session.noticeBoard().notices())
            texts << n.message;
        return texts;
    }
};

} // namespace quillory::testing
