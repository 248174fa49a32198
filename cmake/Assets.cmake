# Bundled typefaces and icons come from the npm packages that scripts/setup installs into
# assets/node_modules; they are embedded as Qt resources and never committed.
set(QUILLORY_NODE_MODULES "${CMAKE_SOURCE_DIR}/assets/node_modules")
if(NOT EXISTS "${QUILLORY_NODE_MODULES}/@fontsource/outfit")
  message(FATAL_ERROR "Bundled assets are missing: run scripts/setup first")
endif()

# Latin faces of every bundled family (interface typeface and the title typefaces).
file(GLOB QUILLORY_FONT_FILES "${QUILLORY_NODE_MODULES}/@fontsource/*/files/*-latin-[0-9]*.woff")
list(SORT QUILLORY_FONT_FILES)

# Only the icons the interface uses (assets/icons.txt, one lucide name per line).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/icons.txt")
file(STRINGS "${CMAKE_SOURCE_DIR}/assets/icons.txt" QUILLORY_ICON_NAMES REGEX "^[a-z0-9-]+$")
set(QUILLORY_ICON_FILES "")
foreach(icon IN LISTS QUILLORY_ICON_NAMES)
  set(path "${QUILLORY_NODE_MODULES}/lucide-static/icons/${icon}.svg")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Icon '${icon}' listed in assets/icons.txt is not in lucide-static")
  endif()
  list(APPEND QUILLORY_ICON_FILES "${path}")
endforeach()

# Adds the bundled fonts under :/fonts, the icons under :/icons and the committed brand
# assets under :/ to a target.
function(quillory_add_assets target)
  set(font_aliases "")
  foreach(f IN LISTS QUILLORY_FONT_FILES)
    get_filename_component(name "${f}" NAME)
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  qt_add_resources(${target} "quillory_fonts" PREFIX "/fonts" FILES ${QUILLORY_FONT_FILES})
  foreach(f IN LISTS QUILLORY_ICON_FILES)
    get_filename_component(name "${f}" NAME)
    set_source_files_properties("${f}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  qt_add_resources(${target} "quillory_icons" PREFIX "/icons" FILES ${QUILLORY_ICON_FILES})
  qt_add_resources(${target} "quillory_brand" PREFIX "/" BASE "${CMAKE_SOURCE_DIR}/assets"
    FILES "${CMAKE_SOURCE_DIR}/assets/favicon.svg" "${CMAKE_SOURCE_DIR}/assets/style.qss"
          "${CMAKE_SOURCE_DIR}/assets/brand-light.svg" "${CMAKE_SOURCE_DIR}/assets/brand-dark.svg")
endfunction()
