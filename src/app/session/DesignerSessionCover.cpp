// The session's cover themes: settings first (not undone), then the spreads as one step.
#include "session/DesignerSession.h"

#include "cover/CoverTheme.h"

namespace quillory {

void DesignerSession::applyCoverTheme(const CoverTheme& theme)
{
    if (!hasAlbum())
        return;
    changeSettings([&theme](AlbumSettings& settings) { settings = settingsWithCoverTheme(settings, theme); });
    changeSpreads(SpreadUpdate([theme](const SpreadList& present) { return spreadsWithCoverTheme(present, theme); }));
}

void DesignerSession::clearCoverTheme()
{
    if (!hasAlbum())
        return;
    changeSettings([](AlbumSettings& settings) { settings = settingsWithoutCoverTheme(settings); });
    changeSpreads(SpreadUpdate([](const SpreadList& present) { return spreadsWithoutCoverTheme(present); }));
}

} // namespace quillory
