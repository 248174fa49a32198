#pragma once
// The photo menus' file actions ("Show in Explorer", "Edit in Adobe Photoshop"): a host
// command run on the photo's original; a failure's text becomes an error notice.

#include "document/Album.h"

#include <QString>

namespace quillory {

struct ScreenServices;

// Runs `command` ("show_in_explorer" or "edit_in_photoshop") with the photo's path; nothing
// without a bus or a path.
void runPhotoFileCommand(ScreenServices& services, const PhotoRef& photo, const QString& command);

} // namespace quillory
