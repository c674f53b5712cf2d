/*
 * Lets the font library read a font's file through a cache of recent blocks, so that each size
 * opened from one file shares that cache. reader() builds an SDL stream whose callbacks keep a
 * position of their own and call read(). read() serves short reads from block() and passes long
 * ones straight to readFile(). open() records the file's identity with its descriptor closed right
 * away. readFile() opens the path again for each read and reads only while that identity still
 * matches, so a replaced or rewritten file yields short reads.
 */
#include "platform/ui/FontFile.h"

#include <SDL_rwops.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// A reader's own place in the file.
struct ReaderState {
    FontFile* file;
    int64_t position;
};

ReaderState& stateOf(SDL_RWops* rw) {
    return *static_cast<ReaderState*>(rw->hidden.unknown.data1);
}

Sint64 readerSize(SDL_RWops* rw) {
    return stateOf(rw).file->size();
}

Sint64 readerSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END)
        return SDL_SetError("a font file's reader: unknown seek");
    ReaderState& state = stateOf(rw);
    // The base a seek counts from; an offset that would go before the start or overflow is
    // refused, and SDL_SetError's negative result is the error. For example, at position 100,
    // RW_SEEK_CUR with -150 is refused.
    const int64_t from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? state.position : state.file->size();
    if (offset < -from || offset > std::numeric_limits<int64_t>::max() - from)
        return SDL_SetError("a font file's reader: seek out of the file");
    state.position = from + offset;
    return state.position;
}

size_t readerRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    ReaderState& state = stateOf(rw);
    // The item count is capped so that size * count cannot overflow size_t; the result counts
    // whole items only.
    const size_t bytes = size * std::min(count, std::numeric_limits<size_t>::max() / size);
    const size_t copied = state.file->read(state.position, into, bytes);
    state.position += int64_t(copied);
    return copied / size;
}

size_t readerWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("a font file is read only");
    return 0;
}

// Frees only the reader's own position and the stream; the FontFile is not owned by the reader and
// stays.
int readerClose(SDL_RWops* rw) {
    delete &stateOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

// The identity of the file open as `descriptor`; false when it cannot be read or is no
// regular file.
bool identityOf(int descriptor, FontFile::Identity& identity) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // Device and inode change when another file is put at the path; size and modification time
    // change when the same file is rewritten.
    identity = {uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
                int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec)};
    return true;
}

} // namespace

std::unique_ptr<FontFile> FontFile::open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    Identity identity;
    // The descriptor is closed whatever was found: a directory or other non-regular file gives
    // nullptr like a missing one.
    const bool found = identityOf(descriptor, identity);
    ::close(descriptor);
    return found ? std::unique_ptr<FontFile>(new FontFile(path, identity)) : nullptr;
}

SDL_RWops* FontFile::reader() {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = readerSize;
    rw->seek = readerSeek;
    rw->read = readerRead;
    rw->write = readerWrite;
    rw->close = readerClose;
    rw->hidden.unknown.data1 = new ReaderState{this, 0};
    return rw;
}

size_t FontFile::readFile(int64_t offset, char* into, size_t count) const {
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    Identity now;
    size_t done = 0;
    // A mismatch reads nothing, so the caller sees 0 bytes and fails rather than mixing bytes from
    // two files.
    if (identityOf(descriptor, now) && now == identity_) {
        while (done < count) {
            const ssize_t got = ::pread(descriptor, into + done, count - done, off_t(offset + int64_t(done)));
            // A read interrupted by a signal is retried; end of file (0) or an error stops with
            // what was read so far.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
    }
    ::close(descriptor);
    return done;
}

const std::vector<char>* FontFile::block(int64_t index) {
    // reads_ works as a clock, advanced on each lookup; the block with the smallest used value was
    // looked up longest ago.
    ++reads_;
    const auto found = slotOf_.find(index);
    if (found != slotOf_.end()) {
        Block& kept = blocks_[found->second];
        kept.used = reads_;
        return &kept.bytes;
    }
    // A new slot while there is room, else the one read longest ago.
    size_t slot = blocks_.size();
    if (blocks_.size() < kMostBlocks) {
        blocks_.emplace_back();
    } else {
        slot = size_t(std::min_element(blocks_.begin(), blocks_.end(),
                                       [](const Block& a, const Block& b) { return a.used < b.used; }) -
                      blocks_.begin());
        slotOf_.erase(blocks_[slot].index);
    }
    Block& fresh = blocks_[slot];
    const int64_t start = index * int64_t(kBlockBytes);
    // The last block is shorter: for a 1000-byte file, block 3 starts at 768 and holds 232 bytes.
    fresh.bytes.resize(size_t(std::min(int64_t(kBlockBytes), size_ - start)));
    // Until the read succeeds the slot maps to no index, so a failed read leaves no entry in
    // slotOf_ that points at half-filled bytes.
    fresh.index = -1;
    if (readFile(start, fresh.bytes.data(), fresh.bytes.size()) != fresh.bytes.size()) return nullptr;
    fresh.index = index;
    fresh.used = reads_;
    slotOf_[index] = slot;
    return &fresh.bytes;
}

size_t FontFile::read(int64_t offset, void* into, size_t count) {
    // count is clamped to the bytes left after offset, so no block past the end is ever asked for.
    if (offset < 0 || offset >= size_) return 0;
    count = size_t(std::min(int64_t(count), size_ - offset));
    char* out = static_cast<char*>(into);
    // Long reads skip the cache, so a table read whole does not push out the glyph blocks that are
    // read again and again.
    if (count > kLongestCachedRead) return readFile(offset, out, count);
    size_t done = 0;
    while (done < count) {
        const int64_t at = offset + int64_t(done);
        // A read may span blocks: offset 500, count 20 reads bytes 244 to 255 of block 1, then
        // bytes 0 to 7 of block 2.
        const std::vector<char>* bytes = block(at / int64_t(kBlockBytes));
        if (!bytes) break;
        const size_t from = size_t(at % int64_t(kBlockBytes));
        const size_t take = std::min(count - done, bytes->size() - from);
        std::memcpy(out + done, bytes->data() + from, take);
        done += take;
    }
    return done;
}

} // namespace platform::ui
