#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_RWops;

namespace platform::ui {

// A font's file, read by every size opened from it. Each size reads through a reader of its
// own (its own position); all of them share a small cache of the file's blocks. The font
// library reads a few bytes of a glyph at a time, the same ones again each time it measures a
// text: from the cache such a read costs a copy, where a read of the file cost a system call or
// two, and only the blocks read lately are kept, not the whole file. The blocks are small, as
// the reads are (a glyph's place and width take a few bytes, its outline a few hundred): a
// larger block mostly holds bytes nobody reads. A read longer than kLongestCachedRead (a
// table, read whole as a size is opened) is not kept.
// The file is opened for each read that the cache does not serve and closed again, so that no
// descriptor stays open for the fonts; a file that is no longer the one first found (replaced
// or changed since) is not read: its reads fail, and the font library draws nothing rather than
// mixing two files' bytes.
// Not thread-safe: every read comes through the font library, under its lock.
class FontFile {
public:
    // nullptr when the file cannot be opened.
    static std::unique_ptr<FontFile> open(const std::string& path);
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    int64_t size() const { return size_; }
    // Copies up to `count` bytes from `offset` into `into`: how many it copied, fewer at the end
    // of the file or where the file cannot be read.
    size_t read(int64_t offset, void* into, size_t count);
    // A reader of the whole file from its start, for the font library, which closes it when it
    // closes the font. The file outlives it.
    SDL_RWops* reader();

    static constexpr size_t kBlockBytes = 256;
    static constexpr size_t kMostBlocks = 128;
    static constexpr size_t kLongestCachedRead = 1024;

    // What tells the file first found from another one since put at its path.
    struct Identity {
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modified = 0, modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

private:
    FontFile(std::string path, Identity identity) : path_(std::move(path)), identity_(identity), size_(identity.size) {}
    // The block's bytes (shorter at the end of the file), nullptr where it cannot be read.
    const std::vector<char>* block(int64_t index);
    size_t readFile(int64_t offset, char* into, size_t count) const;

    struct Block {
        int64_t index = -1;
        uint64_t used = 0;
        std::vector<char> bytes;
    };
    std::string path_;
    Identity identity_;
    int64_t size_;
    std::vector<Block> blocks_;
    std::unordered_map<int64_t, size_t> slotOf_;
    uint64_t reads_ = 0;
};

} // namespace platform::ui
