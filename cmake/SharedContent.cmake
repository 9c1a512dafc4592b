# The content of another build of this tree (VH_CONTENT_FROM), in place of
# generating it here: the same folders and targets the data folder's build
# gives, pointing at that build's output. That build must be up to date first.
get_filename_component(vh_content_from ${VH_CONTENT_FROM} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})
if(NOT EXISTS ${vh_content_from}/gamedata/config/datasets.xml
   OR NOT EXISTS ${vh_content_from}/gamedata-archive/Glimmerock.saf)
  message(FATAL_ERROR "VH_CONTENT_FROM=${VH_CONTENT_FROM}: no generated content there "
                      "(build that folder first, or leave VH_CONTENT_FROM empty)")
endif()
set(VH_GAMEDATA ${vh_content_from}/gamedata CACHE INTERNAL "runnable data folder")
set(VH_GAMEDATA_ARCHIVE_DIR ${vh_content_from}/gamedata-archive CACHE INTERNAL "folder of the packed data")
set(VH_CONTENT_FILES ${VH_GAMEDATA_ARCHIVE_DIR}/Glimmerock.saf CACHE INTERNAL "")
add_custom_target(content)
add_custom_target(content_archive)
