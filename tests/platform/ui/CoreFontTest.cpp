#include "platform/ui/Font.h"
#include "platform/ui/FontFile.h"
#include "tests/platform/foundation/TempDir.h"

#include <SDL_ttf.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <thread>

using namespace platform::ui;

namespace {

const char* const kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every character from `first` to `last`, as UTF-8.
std::string charactersBetween(char32_t first, char32_t last) {
    std::string text;
    for (char32_t c = first; c <= last; ++c) {
        if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
        } else {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
        }
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}

// A surface's pixels, row by row, without the padding at the end of each row.
std::string pixelsOf(SDL_Surface* surface) {
    std::string pixels;
    if (!surface) return pixels;
    const auto* rows = static_cast<const char*>(surface->pixels);
    const size_t rowBytes = size_t(surface->w) * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y)
        pixels.append(rows + size_t(y) * size_t(surface->pitch), rowBytes);
    return pixels;
}

} // namespace

TEST(Font, SameTextMeasuresTheSameEveryTime) {
    Font font = Font::system(14);
    Size first = font.measure("Tiến lên miền Nam");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(font.measure("Tiến lên miền Nam"), first);
    EXPECT_GT(first.width, 50);
    EXPECT_GE(first.height, 14);
    EXPECT_EQ(Font::named("Helvetica", 14).measure("abc"), font.measure("abc"));
    EXPECT_EQ(font.measure("").width, 0);
}

TEST(Font, BoldIsWiderAndBiggerIsWider) {
    EXPECT_GT(Font::boldSystem(14).measure("Xin chào").width, Font::system(14).measure("Xin chào").width);
    EXPECT_TRUE(Font::named("Helvetica-Bold", 12).bold());
    EXPECT_GT(Font::system(20).measure("Xin chào").width, Font::system(10).measure("Xin chào").width);
}

TEST(Font, LongVietnameseSentenceWrapsIntoLinesThatFit) {
    Font font = Font::system(14);
    std::string sentence = "Kavo Online gửi lời chào đến bạn! Bạn có khỏe không? Chúc bạn một ngày vui vẻ và "
                           "nhiều may mắn khi chơi tiến lên, phỏm và mậu binh cùng bạn bè.";
    auto lines = font.wrap(sentence, 200);
    EXPECT_GE(lines.size(), 4u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(font.measure(line).width, 200) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence); // only the breaking spaces are gone
    EXPECT_EQ(font.wrap(sentence, 200), lines);

    Size all = font.measureWrapped(sentence, 200);
    EXPECT_DOUBLE_EQ(all.height, lines.size() * font.lineHeight());
    EXPECT_DOUBLE_EQ(font.measureWrapped(sentence, 200, 2).height, 2 * font.lineHeight());
}

TEST(Font, WordWiderThanTheLineIsBrokenBetweenCharacters) {
    Font font = Font::system(12);
    auto lines = font.wrap("ĐườngPhốỨngHòaĐườngPhốỨngHòa", 60);
    EXPECT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(font.measure(line).width, 60);
        joined += line;
    }
    EXPECT_EQ(joined, "ĐườngPhốỨngHòaĐườngPhốỨngHòa"); // no character cut in half
    EXPECT_EQ(font.wrap("a\nb", 100), (std::vector<std::string>{"a", "b"}));
}

// A page's address wider than the line breaks after a '/', between its parts, never inside
// a name; a part wider than the line alone is still broken between characters.
TEST(Font, AnAddressWiderThanTheLineBreaksAfterItsSlashes) {
    Font font = Font::system(14);
    const std::string address = "http://127.0.0.1:12347/more-games.html";
    const double width = font.measure("http://127.0.0.1:12347/more-gam").width;
    const auto notice = font.wrap("Máy này không mở được trang " + address, width);
    ASSERT_GE(notice.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(notice.end() - 2, notice.end()),
              (std::vector<std::string>{"http://127.0.0.1:12347/", "more-games.html"}));
    const double narrow = font.measure("http://127.0.0.1:1234").width;
    EXPECT_EQ(font.wrap(address, narrow), (std::vector<std::string>{"http://", "127.0.0.1:12347/", "more-games.html"}));
    const auto lines = font.wrap("a/" + std::string(40, 'x'), font.measure("a/xxxxx").width);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "a/");
    for (const auto& line : lines)
        EXPECT_LE(font.measure(line).width, font.measure("a/xxxxx").width) << line;
}

TEST(Font, MeasuringFromSeveralThreadsAgrees) {
    Font font = Font::boldSystem(16);
    Size expected = font.measure("Mậu Binh");
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (Font::boldSystem(16).measure("Mậu Binh") != expected) ++mismatches;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

// The font's file is read through a cache of its blocks: every read, wherever it starts and
// ends and however many blocks it spans, gives the file's own bytes, also once the cache is
// full and its blocks change, and none reads past the end.
TEST(Font, ItsFileReadsAsTheFileHoldsIt) {
    const std::string whole = fileBytes(kBoldFile);
    ASSERT_GT(whole.size(), 4 * FontFile::kBlockBytes * FontFile::kMostBlocks);
    auto file = FontFile::open(kBoldFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), int64_t(whole.size()));
    EXPECT_EQ(FontFile::open("/nonexistent/font.ttf"), nullptr);

    std::mt19937 random(7);
    const size_t block = FontFile::kBlockBytes;
    std::vector<char> read(2 * FontFile::kLongestCachedRead);
    const auto readsAsTheFile = [&](int64_t at, size_t count) {
        const size_t expected = std::min(count, whole.size() - size_t(at));
        EXPECT_EQ(file->read(at, read.data(), count), expected) << "at " << at;
        return std::memcmp(read.data(), whole.data() + at, expected) == 0;
    };
    // Over the file, in pieces of a glyph's place to its outline's size, from anywhere: the
    // cache is filled and then its blocks are given to others.
    for (int i = 0; i < 20000; ++i) {
        const size_t count = 1 + random() % (i % 2 ? 8 : FontFile::kLongestCachedRead);
        const int64_t at = int64_t(random() % (whole.size() - count));
        ASSERT_TRUE(readsAsTheFile(at, count)) << "at " << at << ", " << count << " bytes";
    }
    // Across a block's edge, over several blocks, longer than the cache keeps, and at the end.
    EXPECT_TRUE(readsAsTheFile(int64_t(5 * block - 3), 10));
    EXPECT_TRUE(readsAsTheFile(int64_t(7 * block + 1), 2 * block + 5));
    EXPECT_TRUE(readsAsTheFile(int64_t(11 * block + 9), FontFile::kLongestCachedRead));
    EXPECT_TRUE(readsAsTheFile(int64_t(13 * block + 9), FontFile::kLongestCachedRead + 1));
    EXPECT_TRUE(readsAsTheFile(int64_t(whole.size() - 7), 7));
    EXPECT_TRUE(readsAsTheFile(int64_t(whole.size() - 7), 20));
    EXPECT_EQ(file->read(int64_t(whole.size()), read.data(), 10), 0u);
    EXPECT_EQ(file->read(-1, read.data(), 10), 0u);

    // The font library's reader keeps its own place.
    SDL_RWops* reader = file->reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(SDL_RWsize(reader), int64_t(whole.size()));
    EXPECT_EQ(SDL_RWseek(reader, -4, RW_SEEK_END), int64_t(whole.size()) - 4);
    char tail[8] = {};
    EXPECT_EQ(SDL_RWread(reader, tail, 1, sizeof tail), 4u);
    EXPECT_EQ(std::string(tail, 4), whole.substr(whole.size() - 4));
    EXPECT_EQ(SDL_RWseek(reader, 100, RW_SEEK_SET), 100);
    EXPECT_EQ(SDL_RWseek(reader, 20, RW_SEEK_CUR), 120);
    EXPECT_EQ(SDL_RWread(reader, tail, 2, 4), 4u);
    EXPECT_EQ(std::string(tail, 8), whole.substr(120, 8));
    EXPECT_LT(SDL_RWseek(reader, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWclose(reader), 0);
}

// A font file put anew at its path since it was found is not read: the blocks read before stay
// the first file's, and the rest reads nothing rather than another file's bytes among them.
TEST(Font, ItsFileReplacedSinceItWasFoundIsNotRead) {
    platform::test::TempDir dir;
    const std::string whole = fileBytes(kBoldFile);
    const auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    write(dir.file("face.ttf"), whole);
    auto file = FontFile::open(dir.file("face.ttf"));
    ASSERT_NE(file, nullptr);
    char bytes[16] = {};
    ASSERT_EQ(file->read(100, bytes, sizeof bytes), sizeof bytes);
    write(dir.file("other.ttf"), std::string(whole.size(), 'x'));
    ASSERT_EQ(std::rename(dir.file("other.ttf").c_str(), dir.file("face.ttf").c_str()), 0);
    ASSERT_EQ(file->read(100, bytes, sizeof bytes), sizeof bytes);
    EXPECT_EQ(std::string(bytes, sizeof bytes), whole.substr(100, sizeof bytes));
    EXPECT_EQ(file->read(int64_t(whole.size() / 2), bytes, sizeof bytes), 0u);
}

// Each size, regular and bold, measures and draws every text as the same face opened by the
// font library from its file, whichever parts of the file the texts read (the Vietnamese
// letters, and more of the file than the cache keeps).
TEST(Font, EverySizeMeasuresAndDrawsAsItsFile) {
    const std::vector<std::string> texts = {
        "Tiến lên miền Nam, Mậu Binh và Phỏm: ĐƯỢC RỒI!",
        charactersBetween(0x100, 0x24F) + charactersBetween(0x370, 0x52F),
        charactersBetween(0x1E00, 0x1FFF) + charactersBetween(0x2100, 0x22FF),
    };
    for (const bool bold : {false, true}) {
        for (const int size : {14, 31}) {
            const Font font = bold ? Font::boldSystem(size) : Font::system(size);
            // The font's own first: it starts the font library.
            auto* handle = static_cast<TTF_Font*>(font.ttfHandle());
            ASSERT_NE(handle, nullptr);
            TTF_Font* byName = nullptr;
            {
                std::lock_guard<std::mutex> lock(Font::ttfMutex());
                byName = TTF_OpenFont(bold ? kBoldFile : kRegularFile, size);
            }
            ASSERT_NE(byName, nullptr) << TTF_GetError();
            for (const std::string& text : texts) {
                const double measured = font.measure(text).width;
                std::lock_guard<std::mutex> lock(Font::ttfMutex());
                int width = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(byName, text.c_str(), &width, &height), 0);
                EXPECT_EQ(measured, double(width)) << (bold ? "bold " : "") << size << ": " << text.substr(0, 20);
                // Drawn in part: drawing the whole of the long ones takes seconds.
                const std::string part = text.substr(0, 120);
                SDL_Surface* drawn = TTF_RenderUTF8_Blended(handle, part.c_str(), {255, 255, 255, 255});
                SDL_Surface* drawnByName = TTF_RenderUTF8_Blended(byName, part.c_str(), {255, 255, 255, 255});
                ASSERT_TRUE(drawn && drawnByName);
                EXPECT_EQ(drawn->w, drawnByName->w);
                EXPECT_EQ(drawn->h, drawnByName->h);
                EXPECT_TRUE(pixelsOf(drawn) == pixelsOf(drawnByName))
                    << (bold ? "bold " : "") << size << " drawn otherwise: " << text.substr(0, 20);
                SDL_FreeSurface(drawn);
                SDL_FreeSurface(drawnByName);
            }
            const double lineHeight = font.lineHeight(), ascent = font.ascent();
            std::lock_guard<std::mutex> lock(Font::ttfMutex());
            EXPECT_EQ(lineHeight, double(TTF_FontLineSkip(byName)));
            EXPECT_EQ(ascent, double(TTF_FontAscent(byName)));
            TTF_CloseFont(byName);
        }
    }
}
