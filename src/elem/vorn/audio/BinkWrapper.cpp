/*
 * Plays movies: it opens a file, decodes due frames into a colour buffer and draws that buffer as
 * a quad. The most recently made player is remembered, and the static controls for pausing,
 * rewinding, volume and stopping act on it. Callers can drive update() and render() themselves or
 * let play() run a loop until the end. The movie library's memory comes from callbacks here, which
 * use a pool if one is set and the game heap otherwise.
 */
#include "elem/vorn/audio/BinkWrapper.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/PackablePool.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"
#include "platform/Dvd.h"
#include "platform/movie/Movie.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

constexpr int kFramesPerSecond = 25;

kesh::PackablePool* s_pool = nullptr;
BinkWrapper* s_binkWrapper = nullptr;
bool s_isPaused = false;
float s_volume = 0;
GameStateVar s_volumeAdjust("* audio/bink volume adjust", -6);

/// Lies just before each block that a movie is given. Both are null for heap memory.
struct BlockHeader {
    // This is also the alignment asked of the heap, so the address past the header is still a
    // multiple of 64.
    static constexpr std::size_t kSize = 64;

    kesh::PackablePool* pool = nullptr;
    kesh::PackablePool::Block* block = nullptr;
};

void* mem_alloc(std::size_t size) {
    size += BlockHeader::kSize;
    const kesh::ScopedHeap heap(kesh::kGameHeap);
    kesh::PackablePool::Block* block = s_pool ? s_pool->allocMovableBlock(size) : nullptr;
    // A pool that has no room falls back to the heap. A request for 1000 bytes takes 1064 in
    // either case.
    void* memory = block ? block->getBase() : kesh::kesh_aligned_malloc(BlockHeader::kSize, size);
    if (!memory)
        return nullptr;
    // The pool is recorded because `s_pool` may be another one by the time the block is freed.
    new (memory) BlockHeader{block ? s_pool : nullptr, block};
    return static_cast<std::byte*>(memory) + BlockHeader::kSize;
}

void mem_free(void* memory) {
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<std::byte*>(memory) - BlockHeader::kSize);
    if (header->block)
        header->pool->freeMovableBlock(header->block);
    else
        kesh::kesh_aligned_free(header);
}

std::uint32_t aram_malloc(std::uint32_t size) {
    const gamecube::AudioMemoryBlock* block = gamecube::audioMemAlloc(size, false);
    // The movie library deals in addresses, with 0 for failure.
    return block ? block->address : 0;
}

void aram_free(std::uint32_t address) {
    gamecube::audioMemFree(address);
}

int soundLevel() {
    // The two settings add up in decibels; a sum of 0 gives kFullVolume. A change to the
    // adjustment is heard only when this is next called, by open() or setVolume().
    return kesh::truncateTo(decibelsToGain(s_volume + s_volumeAdjust.get()) * platform::Movie::kFullVolume);
}

class GameCubeBinkWrapper final : public BinkWrapper {
public:
    explicit GameCubeBinkWrapper(std::unique_ptr<platform::Movie> opened)
        : BinkWrapper(std::move(opened)),
          colorBuffer(gorel::createColorBuffer(movie->width(), movie->height(), plim::SurfaceEncoding::Rgba8)) {}
    ~GameCubeBinkWrapper() override { gorel::destroyColorBuffer(colorBuffer); }

    void render(const kesh::Vec4f& rectangle) override {
        using gorel::drawing::ShaderFlag;
        gorel::drawing::setupShader(kesh::Color4f::WHITE, colorBuffer, 0,
                                    ShaderFlag::Clip | ShaderFlag::Opaque | ShaderFlag::Clamp);
        // The picture's first row is its top, and y goes upwards.
        gorel::drawing::drawQuad(rectangle.x, rectangle.y, rectangle.z, rectangle.w, 0, 1, 1, 0);
        gorel::drawing::flush();
    }

private:
    void extract() override {
        void* texels = nullptr;
        int pitch = 0;
        gorel::lockColorBuffer(colorBuffer, &texels, &pitch);
        // Without texels the frame is skipped, but the buffer is unlocked either way.
        if (texels)
            movie->copyToTexture(texels);
        gorel::unlockColorBuffer(colorBuffer);
    }

    plim::SurfaceResource* colorBuffer;
};

bool takePress(unsigned buttonMask) {
    kesh::ControllerState& controller = kesh::getPhysicalController(0);
    for (int button = 0; button < kesh::kButtonCount; ++button) {
        // Bit n stands for button n, so a mask of 5 asks for buttons 0 and 2. Buttons outside the
        // mask are not acknowledged, and a mask of 0 takes no press.
        if ((buttonMask >> button & 1) && controller.acknowledge(kesh::buttonFromNumber(button)))
            return true;
    }
    return false;
}

void drawFrame(BinkWrapper& player, const kesh::Vec4f& rectangle) {
    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    gorel::beginScene();
    gorel::setViewport({0, 0, screen.x, screen.y});
    // The whole screen is cleared, which leaves black around a movie smaller than it.
    gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    ui::setupTransform();
    ui::setOrigin(ui::Anchor::LeftEdge | ui::Anchor::BottomEdge);
    player.render(rectangle);
    gorel::endScene(true);
}

}  // namespace

BinkWrapper::BinkWrapper(std::unique_ptr<platform::Movie> opened)
    : movie(std::move(opened)), size(static_cast<float>(movie->width()), static_cast<float>(movie->height())) {
    s_binkWrapper = this;
}

BinkWrapper::~BinkWrapper() {
    // A newer player may have taken the place, and must keep it.
    if (s_binkWrapper == this)
        s_binkWrapper = nullptr;
}

void BinkWrapper::init() {
    platform::Movie::setSoundMemory({aram_malloc, aram_free});
}

std::unique_ptr<BinkWrapper> BinkWrapper::open(const char* name) {
    init();
    const kesh::PathString path = kesh::getNativePath(kesh::PathString(name) + ".bik");
    auto movie = platform::Movie::open(path, kFramesPerSecond);
    if (!movie) {
        // Opening can fail for other reasons too; only a file that is not on the disc gets the
        // warning.
        if (platform::DVDConvertPathToEntrynum(path) == platform::kNoDiscEntry)
            kesh::disk::warnOfMissingFile(path);
        return nullptr;
    }
    // The flag is shared by all players, so a pause left from an earlier movie would freeze this
    // one.
    s_isPaused = false;
    movie->setVolume(soundLevel());
    return create(std::move(movie));
}

std::unique_ptr<BinkWrapper> BinkWrapper::create(std::unique_ptr<platform::Movie> movie) {
    return std::make_unique<GameCubeBinkWrapper>(std::move(movie));
}

platform::Movie* BinkWrapper::openMovie() {
    // Null without a player and also after stop(), so the controls below then leave the movie
    // alone.
    return s_binkWrapper ? s_binkWrapper->movie.get() : nullptr;
}

void BinkWrapper::update() {
    if (!movie || !movie->isFrameDue() || s_isPaused || ended)
        return;
    if (movie->decodeFrame())
        extract();
    // The last frame is not advanced past, and a read error ends playback as well. The movie stays
    // open, so reset() can start it again.
    if (movie->frameNumber() == movie->frameCount() || movie->hasReadError())
        ended = true;
    else
        movie->nextFrame();
}

void BinkWrapper::stop() {
    movie.reset();
    // The player itself lives on; this flag is what lets a loop such as the one in play() finish.
    ended = true;
}

void BinkWrapper::stopAny() {
    if (s_binkWrapper)
        s_binkWrapper->stop();
}

void BinkWrapper::pause() {
    if (platform::Movie* movie = openMovie())
        movie->setPaused(s_isPaused = true);
}

void BinkWrapper::resume() {
    if (platform::Movie* movie = openMovie())
        movie->setPaused(s_isPaused = false);
}

void BinkWrapper::reset() {
    if (platform::Movie* movie = openMovie()) {
        // Rewinding also ends a pause, or update() would go on showing the old frame.
        resume();
        movie->rewind();
        s_binkWrapper->ended = false;
    }
}

void BinkWrapper::setVolume(float decibels) {
    // Movies can only be made quieter. The value is kept for those opened later.
    s_volume = std::min(decibels, 0.0f);
    if (platform::Movie* movie = openMovie())
        movie->setVolume(soundLevel());
}

void BinkWrapper::setPool(kesh::PackablePool* pool) {
    // Null sends later blocks to the heap. Blocks already given out go back to their own pool,
    // which must outlive them.
    s_pool = pool;
    platform::Movie::setMemory({mem_alloc, mem_free});
}

// False means only that the movie could not be opened; a skipped one or a request to quit still
// gives true. The call blocks until then, but the scheduler's tasks keep running.
bool BinkWrapper::play(const char* name, unsigned buttonMask, bool fullScreen) {
    const std::unique_ptr<BinkWrapper> player = open(name);
    if (!player)
        return false;

    const kesh::Vec2f screen = gorel::getUpdateBufferSize();
    const kesh::Vec2f size = fullScreen ? screen : player->getSize();
    // Centres the picture: 320 by 240 on a screen of 640 by 480 starts at (160, 120).
    const kesh::Vec2f corner = (screen - size) / 2;
    while (!player->atEnd() && !gorel::appShouldQuit()) {
        kesh::getSystemScheduler().runFrame();
        if (takePress(buttonMask))
            break;
        player->update();
        drawFrame(*player, {corner.x, corner.y, size.x, size.y});
    }
    return true;
}

}  // namespace vorn
