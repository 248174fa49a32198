// Deleting a spread that holds photos offers "Undo" on its notice; the notice's button and what
// it brings back.
#include "session/LayoutSessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

namespace {

// Makes a spread whose left page has one frame holding a photo; this is the kind whose deletion
// offers "Undo". Frame and photo ids derive from the spread's: "a" gives "l-a" and "photo-a".
SpreadRef withPhoto(const std::string& id)
{
    return spreadOf({frameAt("l-" + id, 0, 0, 100, 100, aspectPhoto("photo-" + id, 1.5))}, {}, id);
}

// The same spread without a photo, so deleting it adds no notice.
SpreadRef empty(const std::string& id)
{
    return spreadOf({frameAt("l-" + id, 0, 0, 100, 100)}, {}, id);
}

SpreadRef coverWithFront()
{
    // Works on a copy, since the front image has to be set on a spread that can be changed.
    auto cover = std::make_shared<Spread>(*coverSpread());
    cover->cover.frontImage = aspectPhoto("front", 1.5);
    return cover;
}

// The spreads' ids, with "" for a spread made since `known` was set up.
std::vector<std::string> idsKnownFrom(const SpreadList& spreads, const std::vector<SpreadRef>& known)
{
    std::vector<std::string> ids;
    for (const SpreadRef& spread : spreads) {
        // A spread made during the test gets an id the test can't predict, so it is matched by
        // absence and shown as "".
        const bool old = std::any_of(known.begin(), known.end(), [&](const SpreadRef& k) { return k->id == spread->id; });
        ids.push_back(old ? spread->id : std::string());
    }
    return ids;
}

} // namespace

class DeletedSpreadUndo : public LayoutSessionFixture {
protected:
    // The notices with a button ("Project opened" has none).
    QList<Notice> undoNotices() const
    {
        QList<Notice> found;
        for (const Notice& notice : session.noticeBoard().notices())
            if (notice.action)
                found << notice;
        return found;
    }
};

TEST_F(DeletedSpreadUndo, UndoBringsTheSpreadBackToItsPlace)
{
    // Each case deletes one spread, may change the list, then presses "Undo". In the second,
    // deleting b leaves a, c and adding makes a, c, new; b returns at index 1, giving a, b, c,
    // new. In the third, c was at index 2 but only a is left, so c goes to the end. There b has no
    // photo, so deleting it adds no second notice with a button.
    const struct Case {
        const char* what;
        std::vector<SpreadRef> spreads;
        int deleted;
        // Done between the deletion and "Undo".
        std::function<void(DesignerSession&)> meanwhile;
        const char* notice;
        std::vector<std::string> afterUndo;
        // In these four cases this is the index of the restored spread.
        int active;
        // 0 when the deletion itself is undone; 3 when the deletion, the change in between and the
        // restoring each count as a step.
        std::size_t steps; // undo steps after "Undo"
    } cases[] = {
        {"right away: the deletion is undone",
         {withPhoto("a"), withPhoto("b"), empty("c")},
         1,
         nullptr,
         "Spread deleted",
         {"a", "b", "c"},
         1,
         0},
        {"after another change: back as a step of its own",
         {withPhoto("a"), withPhoto("b"), empty("c")},
         1,
         [](DesignerSession& s) { s.spreadListEdits().addSpread(); },
         "Spread deleted",
         {"a", "b", "c", ""},
         1,
         3},
        {"after the list shrank: at its end",
         {withPhoto("a"), empty("b"), withPhoto("c")},
         2,
         [](DesignerSession& s) { s.spreadListEdits().deleteSpread(1); },
         "Spread deleted",
         {"a", "c"},
         1,
         3},
        {"the cover, after a spread moved: in front",
         {coverWithFront(), empty("a"), empty("b")},
         0,
         [](DesignerSession& s) { s.spreadListEdits().moveSpread(1, -1); },
         "Cover deleted",
         {"cover", "b", "a"},
         0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening afresh gives each case an empty history, which the step counts depend on.
        openWith(c.spreads);
        session.spreadListEdits().deleteSpread(c.deleted);
        ASSERT_EQ(undoNotices().size(), 1);
        // A copy, because the notice leaves the board once its action has run and its id is needed
        // again for the second press.
        const Notice notice = undoNotices().front();
        EXPECT_EQ(notice.message, QString::fromUtf8(c.notice));
        EXPECT_EQ(notice.action.label, QStringLiteral("Undo"));
        if (c.meanwhile)
            c.meanwhile(session);
        session.noticeBoard().runNoticeAction(notice.id);
        EXPECT_EQ(idsKnownFrom(session.spreads(), c.spreads), c.afterUndo);
        EXPECT_EQ(session.activeIndex(), c.active);
        EXPECT_EQ(undoSteps(), c.steps);
        EXPECT_TRUE(undoNotices().isEmpty()) << "the notice goes with its button";
        // A second press finds nothing to do.
        session.noticeBoard().runNoticeAction(notice.id);
        EXPECT_EQ(session.spreads().size(), c.afterUndo.size());
    }
}

TEST_F(DeletedSpreadUndo, NoUndoForEmptySpreadsOrAnotherAlbum)
{
    openWith({empty("a"), empty("b")});
    // Counted beforehand because opening an album may post notices of its own.
    const qsizetype before = session.noticeBoard().notices().size();
    session.spreadListEdits().deleteSpread(1);
    EXPECT_EQ(session.noticeBoard().notices().size(), before) << "nothing of value went";

    openWith({withPhoto("a"), withPhoto("b")});
    session.spreadListEdits().deleteSpread(0);
    ASSERT_EQ(undoNotices().size(), 1);
    const int id = undoNotices().front().id;
    // The notice stays for its time, but its button belonged to the album that was replaced.
    openWith({withPhoto("x")});
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Spread deleted")));
    EXPECT_TRUE(undoNotices().isEmpty());
    // Pressing by the remembered id must not bring spread a into the new album, which keeps just
    // x.
    session.noticeBoard().runNoticeAction(id);
    ASSERT_EQ(session.spreads().size(), 1u);
    EXPECT_EQ(session.spreads()[0]->id, "x");
}
