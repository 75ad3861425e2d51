// The widget's narration: a streamed theme, one sound, or a numbered sequence of clips turned with the pages.
#include "main/hud/TextWidget.h"

#include "elem/kesh/util/StringUtil.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/HelpTextEntry.h"

namespace game {

namespace {

constexpr float kNarrationDucking = 25;

}  // namespace

// Tries the sources in order and stops at the first that fits: the theme, a sound with exactly
// that name, then numbered clips. The entry's "image" stands in for a missing "audio", and the
// earlier clips and sound are dropped even when both are empty.
void TextWidget::setupNarration(const EntryView& view) {
    const vorn::ConfigTable& entry = view.get();
    const std::string audio = entry.getString("audio", entry.getString("image", ""));
    clips.clear();
    sound.reset();
    if (audio.empty())
        return;
    if (entry.getBool("streamingAudio", false)) {
        vorn::DynamicMusic::playTheme(audio.c_str());
        return;
    }
    if (const auto* data = vorn::findResource<plim::SoundDataResource>(audio.c_str())) {
        vorn::Sound::playAndRelease(data, plim::DialogChannel);
        return;
    }
    const auto clip = [&](int number) {
        return vorn::findResource<plim::SoundDataResource>(kesh::stringprintf("%s%03d", audio.c_str(), number).c_str());
    };
    // With a length of -1 the clips run to the first missing number: from a start of 1, "x001" and
    // "x002" without "x003" give two. With a set length only the first clip must exist; a later
    // gap is stored as null, so the clips after it keep their places.
    if (sequenceLength == -1) {
        for (int number = sequenceStart; const auto* data = clip(number); ++number)
            clips.push_back(data);
    } else if (clip(sequenceStart)) {
        for (int number = sequenceStart; number < sequenceStart + sequenceLength; ++number)
            clips.push_back(clip(number));
    }
    if (clips.empty())
        return;
    vorn::setMixingChannelVolume(plim::EffectsChannel, g_TitleOptions.soundEffectsVolume - kNarrationDucking);
    currentClip = 0;
    playClip(clips.front());
}

void TextWidget::playClip(const plim::SoundDataResource* clip) {
    sound.reset(clip ? vorn::Sound::make(clip, plim::DialogChannel) : nullptr);
    if (sound)
        sound->play();
}

bool TextWidget::narrationPlaying() const {
    return sound && sound->isPlaying();
}

bool TextWidget::advanceAudio() {
    // True means that no clip is left. With three clips successive calls return false, false and
    // true; the third also stops the last clip, and later calls return here.
    if (clips.empty() || currentClip >= clips.size())
        return true;
    if (narrationPlaying())
        sound->stop();
    if (++currentClip >= clips.size())
        return true;
    playClip(clips[currentClip]);
    return false;
}

}  // namespace game
