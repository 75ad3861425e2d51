/*
 * Watches the disc drive and, while it is in trouble, draws a message in the player's language in
 * place of the game. The drive's status picks a text from a table, which is wrapped to the screen
 * and drawn centred as one whole frame. A blocking load calls `callDisplayDiscCoverErrorMessage`
 * for each frame it waits and `recoverFromDisplayDiscCoverErrorMessage` once at its end; the two
 * share the saved music volume, so they belong together in that order.
 */
#include "main/framework/DiscError.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Color.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "main/framework/GameController.h"
#include "main/framework/Reset.h"
#include "main/frontend/TitleOptions.h"
#include "platform/Dvd.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

constexpr const char* kMessageFont = "interface/hud/fonts/glinde_mt_regular24b";
constexpr float kWrapWidth = 576.0f;
constexpr float kLineSpacing = 48.0f;
// Applied to the whole message before it is wrapped; wrapping swaps single characters and so never
// makes it longer.
constexpr std::size_t kMaxMessageLength = 511;
constexpr std::size_t kMaxLineLength = 79;
// Doubles as the mark for "no volume saved" in `s_currentMusicVolume`.
constexpr float kSilentVolume = -100.0f;

// For a status outside 1 to 5, which has no column in the table.
constexpr const wchar_t* kUnexplainedError = L"An unexplained error happened.";

using StatusTexts = std::array<const wchar_t*, 5>;  ///< for the statuses 1 to 5

// Each text stands whole on its line, as the screen shows it.
// clang-format off
constexpr std::array<StatusTexts, kLanguageCount> kMessages{{
    {
        L"The Disc Cover is open.  If you want to continue the game, please close the Disc Cover.",
        L"Please insert the Ostravel Game Disc.",
        L"Please insert the Ostravel Game Disc.",
        L"The Game Disc could not be read.  Please\nread the Nintendo GameCube\nInstruction Booklet\nfor more information.",
        L"An error has occurred.\nTurn the power off and refer to the\nNintendo GameCube Instruction Booklet\nfor further instructions.",
    },
    {
        L"Le couvercle est ouvert. Pour continuer à jouer, veuillez fermer le couvercle.",
        L"Veuillez insérer le disque Ostravel.",
        L"Veuillez insérer le disque Ostravel.",
        L"La lecture du disque a échoué. Veuillez vous référer au manuel d'instructions Nintendo GameCube pour de plus amples informations.",
        L"Une erreur est survenue. Eteignez la console et référez-vous au manuel d'instructions Nintendo GameCube pour de plus amples informations.",
    },
    {
        L"La tapa está abierta. Si quieres seguir jugando, debes cerrar la tapa.",
        L"Coloca el disco de Ostravel.",
        L"Coloca el disco de Ostravel.",
        L"No se puede leer el disco. Consulta el manual de instrucciones de Nintendo GameCube para obtener más información.",
        L"Se ha producido un error. Apaga la consola y consulta el manual de instrucciones de Nintendo GameCube para obtener más información.",
    },
    {
        L"Il coperchio del disco è aperto. Chiudi il \ncoperchio del disco se vuoi proseguire nel gioco \nOstravel.",
        L"Inserisci il disco di gioco Ostravel.",
        L"Questo non è il disco di gioco Ostravel. Inserisci il \ndisco di gioco Ostravel.",
        L"Impossibile leggere il disco di gioco. Per ulteriori indicazioni\nconsulta il manuale di istruzioni del Nintendo GameCube.",
        L"Si è verificato un errore. Spegni\ne consulta il manuale d'istruzioni\ndel Nintendo GameCube per ulteriori indicazioni.",
    },
    {
        L"Der Disc-Deckel ist geöffnet. Bitte schließe \nden Disc-Deckel, um mit Ostravel fortzufahren.",
        L"Bitte lege die Ostravel-Disc ein.",
        L"Das ist nicht die Ostravel-Disc. Bitte lege die\nOstravel-Disc ein.",
        L"Game Disc kann nicht gelesen werden. \nBitte lies die Bedienungsanleitung des Nintendo\nGameCube, um weitere Informationen zu erhalten.",
        L"Ein Fehler ist aufgetreten. Bitte schalte den \nNintendo GameCube aus und lies die Bedienungsanleitung, \num weitere Informationen zu erhalten.",
    },
}};
// clang-format on

float s_currentMusicVolume = kSilentVolume;

// Measures the characters from `from` up to but not including `to`; `from` must not lie beyond the
// end of the text, or `substr` throws.
float extent(const plim::FontResource* font, const std::wstring& text, std::size_t from, std::size_t to) {
    return vorn::ui::stringExtent(font, std::wstring_view(text).substr(from, to - from));
}

}  // namespace

bool discCoverOpened = false;

const wchar_t* getDiscErrorText(Language language, kesh::disk::Status status) {
    const int index = static_cast<int>(status);
    if (index == 0)
        return nullptr;
    // This keeps the table index below within 0 to 4, for negative statuses too.
    if (index < 1 || index > 5)
        return kUnexplainedError;
    const int column = static_cast<int>(language);
    // A language outside the table falls back to the first row, English. Statuses count from 1 and
    // columns from 0: language 3 with status 4 reads `kMessages[3][3]`, the Italian text for an
    // unreadable disc.
    return kMessages[column >= 1 && column < kLanguageCount ? column : 0][index - 1];
}

bool checkDiscCover() {
    const platform::DriveState state = platform::DVDGetDriveStatus();
    // A busy drive is at work, not in trouble. Every other state counts as not ready, so the flag
    // can be set with the lid closed.
    const bool ready = state == platform::DriveState::Idle || state == platform::DriveState::Busy;
    discCoverOpened = !ready;
    return ready;
}

std::int64_t displayDiscCoverErrorMessage() {
    // Comes before the early return, so the rumble is cleared even on a call that finds the drive
    // ready.
    getGameController().rumble = 0.0f;
    const kesh::disk::Status status = kesh::disk::getStatus();
    // After a fatal error the reset check is left out; the message tells the player to turn the
    // power off.
    if (status != kesh::disk::Status::FatalError)
        checkReset();
    if (status == kesh::disk::Status::Ready)
        return 0;
    if (status == kesh::disk::Status::CoverOpen)
        vorn::DynamicMusic::stopMusic(0);
    return fullscreenMessageNoLookup(getDiscErrorText(Localization::getLocalization().getLanguage(), status));
}

void callDisplayDiscCoverErrorMessage() {
    vorn::pauseAllSounds();
    // A second error in the same load keeps the volume saved by the first.
    if (s_currentMusicVolume == kSilentVolume)
        s_currentMusicVolume = g_TitleOptions.musicVolume;
    // Must follow the save above, which reads the volume that this call is about to replace.
    g_TitleOptions.setMusicVolume(kSilentVolume);
    displayDiscCoverErrorMessage();
}

// Needs an earlier `callDisplayDiscCoverErrorMessage`: until then the saved volume is still the
// silent mark, and that is what would be set.
void recoverFromDisplayDiscCoverErrorMessage() {
    vorn::resumeAllSounds();
    g_TitleOptions.setMusicVolume(s_currentMusicVolume);
    // Clears the save so that the next load in trouble stores the volume anew.
    s_currentMusicVolume = kSilentVolume;
}

// Fills lines greedily: at each space it measures the line so far, remembers the last space that
// still fitted, and breaks there once the line grows too wide. If each character were 12 wide, 48
// would fit; with spaces at 40 and 52, the first measures 480 and is remembered, the second
// measures 624, so the break goes to 40.
float wrapText(std::wstring& text, const plim::FontResource* font) {
    // Drops the breaks written into the texts, so that they don't add to the ones made here.
    std::ranges::replace(text, L'\n', L' ');
    std::size_t lineStart = 0;
    std::size_t candidate = std::wstring::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L' ')
            continue;
        if (extent(font, text, lineStart, i) <= kWrapWidth) {
            // A first word that is too wide alone leaves this unset, and without a space to break
            // at it stays whole.
            candidate = i;
        } else if (candidate != std::wstring::npos) {
            text[candidate] = L'\n';
            lineStart = candidate;
        }
    }
    // The loop measures only at spaces, so the last word, with none behind it, is checked here.
    if (extent(font, text, lineStart, text.size()) > kWrapWidth && candidate != std::wstring::npos) {
        text[candidate] = L'\n';
        lineStart = candidate;
    }
    return extent(font, text, lineStart, text.size());
}

std::int64_t fullscreenMessageNoLookup(const wchar_t* text) {
    gorel::beginScene();
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    const auto* font = vorn::findResource<plim::FontResource>(kMessageFont);
    if (!font)
        font = vorn::ui::getDefaultFont();

    // A null text becomes an empty one, which still gives a black frame.
    std::wstring message(text ? text : L"");
    if (message.size() > kMaxMessageLength)
        message.resize(kMaxMessageLength);
    // Measures with the font that draws the text, and must come before the newlines are counted
    // for the height.
    wrapText(message, font);
    vorn::ui::setupFontShader(font, kesh::Color4f::WHITE);

    // Half the height between the first and last line, so the block sits around the centre. Three
    // lines hold two newlines and are drawn at 48, 0 and -48.
    float y = static_cast<float>(std::ranges::count(message, L'\n')) * kLineSpacing * 0.5f;
    // The `<=` gives an empty message one pass with an empty line; `start` then becomes size + 1
    // and the loop ends.
    for (std::size_t start = 0; start <= message.size();) {
        std::size_t end = message.find(L'\n', start);
        if (end == std::wstring::npos)
            end = message.size();
        // Characters past the limit are dropped, not moved to another line, since `start` goes on
        // behind the newline.
        const std::wstring_view line = std::wstring_view(message).substr(start, std::min(end - start, kMaxLineLength));
        // Starting half the line's width to the left centres each line by itself.
        vorn::ui::drawText(font, kesh::Vec2f{-vorn::ui::stringExtent(font, line) * 0.5f, y}, line);
        y -= kLineSpacing;
        start = end + 1;
    }
    gorel::drawing::flush();
    return gorel::endScene(true);
}

}  // namespace game
