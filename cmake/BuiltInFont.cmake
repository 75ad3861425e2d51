# Bakes the game's built-in font from an installed typeface and links it into the engine.

find_path(FONT_FOLDER DejaVuSerif-Bold.ttf PATHS /usr/share/fonts PATH_SUFFIXES truetype/dejavu dejavu TTF REQUIRED)
set_source_files_properties(tools/mkdisc/Typeface.cpp PROPERTIES
                            COMPILE_DEFINITIONS OSTRAVEL_FONT_FOLDER="${FONT_FOLDER}")

# It takes its few sources from the disc builder, not the whole layer, so that the font is seldom baked again.
add_executable(mkfont tools/mkfont/main.cpp tools/mkdisc/FontBaker.cpp tools/mkdisc/RecordBuilder.cpp
               tools/mkdisc/Typeface.cpp)
target_include_directories(mkfont PRIVATE src tools)
target_link_libraries(mkfont PRIVATE PkgConfig::FREETYPE)

add_custom_command(
    OUTPUT BuiltInFontData.cpp
    COMMAND mkfont BuiltInFontData.cpp
    DEPENDS mkfont
    COMMENT "Baking the built-in font")
target_sources(vorn PRIVATE ${PROJECT_BINARY_DIR}/BuiltInFontData.cpp)
