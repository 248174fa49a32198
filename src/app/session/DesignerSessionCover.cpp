// The session's cover themes: settings first (not undone), then the spreads as one step.
#include "session/DesignerSession.h"

#include "cover/CoverTheme.h"

namespace quillory {

// Counts the changed backgrounds by comparing the spread lists from before and after the step. The
// settings are copied first, because the notice's button needs the old values long after
// changeSettings has replaced them.
void DesignerSession::applyCoverTheme(const CoverTheme& theme)
{
    if (!hasAlbum())
        return;
    const AlbumSettings settingsBefore = *settings_;
    const SpreadList before = spreads();
    changeSettings([&theme](AlbumSettings& settings) { settings = settingsWithCoverTheme(settings, theme); });
    changeSpreads(SpreadUpdate([theme](const SpreadList& present) { return spreadsWithCoverTheme(present, theme); }));
    const SpreadList after = spreads();
    // Every page background of the album may have changed: say how many, with a way back.
    int changed = 0;
    // The lists are compared index by index, so the count needs equal sizes. A spread counts once
    // even when both its pages changed: one spread with both backgrounds new and another with only
    // the left new give 2, and the cover is left out.
    if (before.size() == after.size())
        for (std::size_t i = 0; i < after.size(); ++i)
            if (!after[i]->isCover() && (before[i]->bgLeft != after[i]->bgLeft || before[i]->bgRight != after[i]->bgRight))
                ++changed;
    const QString message = changed == 0   ? QStringLiteral("Vibe applied")
                            : changed == 1 ? QStringLiteral("Vibe applied: 1 spread's background changed")
                                           : QStringLiteral("Vibe applied: %1 spreads' backgrounds changed").arg(changed);
    noticeBoard_.notify(message, NoticeKind::Success, NoticeAction{QStringLiteral("Undo"), [this, settingsBefore, after] {
                                                                       // The button works only while the present list is
                                                                       // still the one this theme produced. After a later
                                                                       // edit, undo() would take back that edit instead.
                                                                       if (!hasAlbum() || !spreads().isSameAs(after))
                                                                           return;
                                                                       undo();
                                                                       // undo() restores spreads only, so these two
                                                                       // settings are put back by hand; other settings keep
                                                                       // what they were given since.
                                                                       changeSettings([&settingsBefore](AlbumSettings& settings) {
                                                                           settings.spreadBg = settingsBefore.spreadBg;
                                                                           settings.activeVibe = settingsBefore.activeVibe;
                                                                       });
                                                                   }});
}

void DesignerSession::clearCoverTheme()
{
    if (!hasAlbum())
        return;
    changeSettings([](AlbumSettings& settings) { settings = settingsWithoutCoverTheme(settings); });
    changeSpreads(SpreadUpdate([](const SpreadList& present) { return spreadsWithoutCoverTheme(present); }));
}

} // namespace quillory
