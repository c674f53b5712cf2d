/*
 * Checks the framing layer: encodeFrame turns a TEA key and a Message into length-prefixed bytes,
 * FrameReader takes bytes in pieces of any size and hands out whole frame bodies, and
 * decodeFrameBody deciphers a body back into a Message or refuses it with a reason. A frame is a
 * 4-byte big-endian length, then a flag byte, a 4-byte plain length and 8-byte enciphered blocks.
 * The tests pin that byte layout, the length limit, partial reads, the buffer drop and what
 * decodeFrameBody refuses.
 */
#include "net/FrameReader.h"

#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

using kavo::FrameReader;
using kavo::Message;
using kavo::TEA;
using kavo::test::ByteVector;
using kavo::test::fromHex;
using kavo::test::toHex;

TEST(Frames, ACommandWithAnEmptyBodyIsSeventeenBytes) {
    auto frame = kavo::encodeFrame(TEA(1700000000000LL), Message(1));
    // 17 = 4 length bytes plus the 13 they count: flag 1, plain length 4 and one 8-byte block
    // holding the 2-byte command id; so the first 9 bytes read length 13, flag 01 and plain length
    // 2.
    ASSERT_EQ(frame.size(), 17u);
    EXPECT_EQ(toHex(ByteVector(frame.begin(), frame.begin() + 9)), "0000000d0100000002");
}

TEST(Frames, AFrameComesBackWhetherItArrivesWholeOrByteByByte) {
    TEA tea(42);
    Message original(1702);
    original.writeUTF("hello");
    original.writeInt(-5);
    auto frame = kavo::encodeFrame(tea, original);
    // Two copies back to back, so the second frame must start exactly where the first ends in the
    // reader's buffer.
    ByteVector twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());

    // Pieces of the whole stream, of 1 byte and of 3 bytes: with 3, frame boundaries fall inside a
    // piece, and next() is drained after each append because one piece may finish more than one
    // frame.
    for (size_t piece : {twice.size(), size_t(1), size_t(3)}) {
        FrameReader reader;
        std::vector<Message> got;
        ByteVector body;
        for (size_t at = 0; at < twice.size(); at += piece) {
            reader.append(twice.data() + at, std::min(piece, twice.size() - at));
            while (reader.next(body) == FrameReader::Result::Frame)
                got.push_back(*kavo::decodeFrameBody(tea, body));
        }
        ASSERT_EQ(got.size(), 2u) << piece;
        EXPECT_EQ(got[1].commandId(), 1702);
        EXPECT_EQ(got[1].readUTF(), "hello");
        EXPECT_EQ(got[1].readInt(), -5);
        // Nothing is left buffered once both frames are taken.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

// The reader drops what it took once that is 64 KB and half its buffer: a stream of that much,
// every frame but a few split across reads, comes back frame for frame past the drop.
TEST(Frames, FramesSplitAcrossReadsComeBackPastTheBufferDrop) {
    TEA tea(7);
    ByteVector stream;
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) {
        Message message(1702);
        message.writeInt(i);
        message.writeUTF(std::string(500 + i % 7, char('a' + i % 26)));
        auto frame = kavo::encodeFrame(tea, message);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // More than twice 64 KB, so the buffer passes the drop point with frames still to come.
    ASSERT_GT(stream.size(), 2u * 64 * 1024);
    FrameReader reader;
    ByteVector body;
    int next = 0;
    constexpr size_t kRead = 997; // no frame's size: most frames end inside a read
    for (size_t at = 0; at < stream.size(); at += kRead) {
        reader.append(stream.data() + at, std::min(kRead, stream.size() - at));
        for (auto got = reader.next(body); got == FrameReader::Result::Frame; got = reader.next(body)) {
            auto message = kavo::decodeFrameBody(tea, body);
            ASSERT_TRUE(message) << "frame " << next;
            ASSERT_EQ(message->readInt(), next) << "frame " << next;
            EXPECT_EQ(message->readUTF(), std::string(500 + next % 7, char('a' + next % 26)));
            ++next;
        }
        // Checked after every read, so a failure points at the read where it began.
        ASSERT_TRUE(reader.error().empty()) << reader.error();
    }
    EXPECT_EQ(next, kFrames);
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(Frames, ALengthAboveTheLimitBreaksTheStream) {
    FrameReader reader;
    ByteVector body;
    // Length 0x01000001 is one above the largest allowed, 0x01000000; it is refused from the
    // header alone, before any body arrives, and the error stays for later calls.
    auto oversize = fromHex("01000001 01");
    reader.append(oversize.data(), oversize.size());
    EXPECT_EQ(reader.next(body), FrameReader::Result::Error);
    EXPECT_FALSE(reader.error().empty());
    EXPECT_EQ(reader.next(body), FrameReader::Result::Error);

    FrameReader atLimit;
    auto limit = fromHex("01000000 01");
    atLimit.append(limit.data(), limit.size());
    // At exactly the limit the header is accepted and the reader waits for the 16 MiB body.
    EXPECT_EQ(atLimit.next(body), FrameReader::Result::NeedMore);
}

TEST(Frames, ALengthOfZeroIsSkippedAndOneGivesAnEmptyBody) {
    FrameReader reader;
    // Prefilled, so the test shows that next() replaces the body rather than leaving it.
    ByteVector body{9};
    // A zero length, then a frame of length 1 that holds only the flag byte 01.
    auto bytes = fromHex("00000000 00000001 01");
    reader.append(bytes.data(), bytes.size());
    ASSERT_EQ(reader.next(body), FrameReader::Result::Frame);
    // The flag byte is not part of the body handed out, so a length-1 frame gives an empty body.
    EXPECT_TRUE(body.empty());
    // The zero-length frame gave no Frame result of its own.
    EXPECT_EQ(reader.next(body), FrameReader::Result::NeedMore);
}

TEST(Frames, BodiesThatCannotBeMessagesAreRefusedWithAReason) {
    TEA tea(1);
    std::string why;
    EXPECT_FALSE(kavo::decodeFrameBody(tea, {}, &why));
    EXPECT_EQ(why, "empty frame body");
    // Eight bytes are a 4-byte plain length and 4 more bytes, not a whole 8-byte block.
    EXPECT_FALSE(kavo::decodeFrameBody(tea, ByteVector(8), &why));
    EXPECT_EQ(why, "frame body does not decipher");
    // A body enciphered from one plain byte deciphers, but one byte is short of the 2-byte command
    // id.
    EXPECT_FALSE(kavo::decodeFrameBody(tea, tea.encrypt(fromHex("01")), &why));
    EXPECT_EQ(why, "frame body holds no command id");
}

// Command 1702 (06a6), body "hello" and -5, key 42: length 21, flag 1, the plain length
// 13 in clear and two enciphered blocks. Kept or handed over, the message gives one frame.
TEST(Frames, AKeptAndAHandedOverMessageGiveTheSameFrame) {
    TEA tea(42);
    Message kept(1702);
    kept.writeUTF("hello");
    kept.writeInt(-5);
    Message handedOver = kept;
    const char* frame = "00000015 01 0000000d e2aa406b338ba4f6 8bba9cdb4addd6e6";
    // The copy and the original give the same bytes under the same key, the copy being moved into
    // encodeFrame.
    EXPECT_EQ(toHex(kavo::encodeFrame(tea, kept)), toHex(fromHex(frame)));
    EXPECT_EQ(toHex(kavo::encodeFrame(tea, std::move(handedOver))), toHex(fromHex(frame)));
    // Encoding kept left it readable from the start.
    EXPECT_EQ(kept.readUTF(), "hello");
}
