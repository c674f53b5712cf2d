#include "app/MailStore.h"
#include "app/UIController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "portal/GlobalMessageHandler.h"
#include "tests/portal/PortalTestSupport.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace kavo::test {
namespace {

std::shared_ptr<KavoMessage> mail(int32_t type, const std::string& text, int8_t friendRequest = 0) {
    auto m = std::make_shared<KavoMessage>();
    m->setType(type);
    m->setMessage(text);
    m->setIsRequestAddFriend(friendRequest);
    return m;
}

std::vector<std::string> texts(const KavoMessageList& list) {
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->message());
    return out;
}

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

// What a later run would read back for a player once the coalesced save is due.
std::optional<std::vector<std::string>> storedTexts(int32_t iddb) {
    platform::RunLoop::main().advance(MailStore::kSaveInterval);
    const platform::Value value = defaults().objectForKey(UIController::listMessageKey(iddb));
    if (value.isNull()) return std::nullopt;
    auto list = KavoMessage::unarchiveList(value.dataValue());
    if (!list) return std::vector<std::string>{"<unreadable>"};
    return texts(*list);
}

// The sign-in reply of `iddb`, through the dispatcher and its main-thread twin.
void signIn(int32_t iddb) {
    deliver(3, Bytes().int32(iddb).int64(0).int16(0).int32(0));
}

class Mailbox : public ::testing::Test {
protected:
    PortalEnvironment env;
    platform::ScopedManualClock clock;
};

TEST_F(Mailbox, ArchiveKeepsEveryStoredFieldAndDropsTheScreenOnes) {
    auto m = std::make_shared<KavoMessage>();
    m->setFromID(12);
    m->setFromName("đức");
    m->setMessage("xin chào");
    m->setIsRead(1);
    m->setIsReply(1);
    m->setType(3);
    m->setTime(0x1'2345'6789LL);
    m->setIsRequestAddFriend(1);
    m->setIsSee(1);
    m->setIsPrivateLine(1);
    m->setSenderAvatarID(7);
    m->setForWho(1);

    auto back = KavoMessage::unarchiveList(KavoMessage::archiveList({m, mail(1, "b")}));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    const KavoMessage& r = *(*back)[0];
    EXPECT_EQ(r.fromID(), 12);
    EXPECT_EQ(r.fromName(), "đức");
    EXPECT_EQ(r.message(), "xin chào");
    EXPECT_EQ(r.isRead(), 1);
    EXPECT_EQ(r.isReply(), 1);
    EXPECT_EQ(r.type(), 3);
    EXPECT_EQ(r.time(), 0x1'2345'6789LL);
    EXPECT_EQ(r.isRequestAddFriend(), 1);
    EXPECT_EQ(r.isSee(), 1);
    EXPECT_EQ(r.isPrivateLine(), 1);
    EXPECT_EQ((*back)[1]->isPrivateLine(), 0);
    EXPECT_EQ(r.senderAvatarID(), 0);
    EXPECT_EQ(r.forWho(), 0);
    EXPECT_EQ((*back)[1]->message(), "b");
}

TEST_F(Mailbox, ArchiveRecordsKeepTheStoredKeyNames) {
    const platform::ArchiveRecord record = mail(1, "x")->encode();
    EXPECT_EQ(record.className(), "KavoMessage");
    EXPECT_EQ(record.fields().keys(), (std::vector<std::string>{"fromID", "type", "time", "fromName", "message",
                                                                "isRead", "isReply", "isRequestAddFriend", "isSee"}));
}

TEST_F(Mailbox, CutOrForeignArchivesAreNotMailboxes) {
    const platform::Bytes bytes = KavoMessage::archiveList({mail(1, "a"), mail(2, "b")});
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(KavoMessage::unarchiveList(platform::Bytes(bytes.begin(), bytes.begin() + n))) << n;
    }
    platform::ArchiveRecord other("Player");
    other.encodeInt(1, "IDDB");
    EXPECT_FALSE(KavoMessage::unarchiveList(platform::KeyedArchive::archive({other})));
}

TEST_F(Mailbox, ChangesAreStoredWithinASecondUnderTheSignedInPlayer) {
    signIn(11);
    auto a = mail(1, "a");
    UIController::addItemIntoListMessage(a);
    UIController::addItemIntoListMessage(mail(3, "request", 1));
    UIController::addItemIntoListMessage(mail(3, "plain"));
    defaults().reset(); // as after the application was killed
    EXPECT_EQ(storedTexts(11), (std::vector<std::string>{"plain", "request", "a"}));

    UIController::removeAllAddFriendMessagesIntoListMessage();
    EXPECT_EQ(storedTexts(11), (std::vector<std::string>{"plain", "a"}));
    UIController::removeItemIntoListMessage(a);
    EXPECT_EQ(storedTexts(11), (std::vector<std::string>{"plain"}));
    EXPECT_TRUE(UIController::listMessageWithFilter(7).empty());
    EXPECT_EQ(texts(UIController::listMessageWithFilter(3)), std::vector<std::string>{"plain"});
}

TEST_F(Mailbox, SigningInAsAnotherPlayerShowsOnlyTheirMail) {
    signIn(11);
    UIController::addItemIntoListMessage(mail(1, "for 11"));
    signIn(12);
    EXPECT_TRUE(UIController::listMessage().empty());
    UIController::addItemIntoListMessage(mail(1, "for 12"));
    signIn(11);
    EXPECT_EQ(texts(UIController::listMessage()), std::vector<std::string>{"for 11"});
    EXPECT_EQ(storedTexts(12), std::vector<std::string>{"for 12"});
}

TEST_F(Mailbox, MailBeforeSignInIsKeptInMemoryAndPutInFrontOfTheStoredMail) {
    signIn(12);
    UIController::addItemIntoListMessage(mail(1, "stored"));
    UIController::signOutListMessage(); // the connection ended

    UIController::addItemIntoListMessage(mail(1, "early"));
    EXPECT_EQ(storedTexts(12), std::vector<std::string>{"stored"}); // nobody signed in: nothing saved
    signIn(12);
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"early", "stored"}));
    EXPECT_EQ(storedTexts(12), (std::vector<std::string>{"early", "stored"}));
}

// The mailbox is asked for as the connection starts, so the welcome notice comes before
// the sign-in restores the stored mailbox: the stored notices it replaces stay out.
TEST_F(Mailbox, ANoticeBeforeSignInReplacesTheStoredNoticesAndKeepsTheOtherMail) {
    signIn(12);
    UIController::addItemsIntoListMessage({mail(4, "welcome 1"), mail(1, "letter")});
    UIController::signOutListMessage();

    UIController::addItemIntoListMessage(mail(4, "welcome 2"));
    signIn(12);
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"welcome 2", "letter"}));
    EXPECT_EQ(storedTexts(12), (std::vector<std::string>{"welcome 2", "letter"}));

    // Without a new notice the stored one stays.
    UIController::signOutListMessage();
    UIController::addItemIntoListMessage(mail(1, "early"));
    signIn(12);
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"early", "welcome 2", "letter"}));
}

// The friend requests also come before the sign-in restores the stored mailbox: each new
// list replaces the stored requests, so three sign-ins leave one request, and the other
// stored mail stays.
TEST_F(Mailbox, AFriendRequestListBeforeSignInReplacesTheStoredRequestsAndKeepsTheOtherMail) {
    signIn(12);
    UIController::addItemIntoListMessage(mail(1, "letter"));
    for (int signIns = 0; signIns < 3; ++signIns) {
        UIController::signOutListMessage();
        deliver(104, Bytes().byte(4).int32(301).utf("dung"));
        PortalEnvironment::runMainThread();
        signIn(12);
    }
    const auto requests = UIController::listMessageWithFilter(KavoMessage::kTypeFriendRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front()->fromName(), "dung");
    EXPECT_EQ(UIController::listMessageWithFilter(1).size(), 1u);
    EXPECT_EQ(storedTexts(12)->size(), 2u);
}

TEST_F(Mailbox, NeverSavedUnderAnotherPlayersKey) {
    signIn(11);
    UIController::addItemIntoListMessage(mail(1, "eleven"));
    auto someoneElse = std::make_shared<Player>();
    someoneElse->setIDDB(12);
    UIController::setMyInfo(someoneElse); // replaced, but the mailbox was not restored for 12
    UIController::addItemIntoListMessage(mail(1, "stray"));
    EXPECT_EQ(storedTexts(11), std::vector<std::string>{"eleven"});
    EXPECT_FALSE(storedTexts(12));
}

TEST_F(Mailbox, UnreadableStoredMailboxCountsAsEmpty) {
    defaults().setData({0x01, 0x02, 0x03}, UIController::listMessageKey(21));
    defaults().setString("not an archive", UIController::listMessageKey(22));
    signIn(21);
    EXPECT_TRUE(UIController::listMessage().empty());
    UIController::addItemIntoListMessage(mail(1, "fresh"));
    EXPECT_EQ(storedTexts(21), std::vector<std::string>{"fresh"});
    signIn(22);
    EXPECT_TRUE(UIController::listMessage().empty());
}

TEST_F(Mailbox, SignInReplyRestoresTheMailOfThatPlayer) {
    signIn(31);
    UIController::addItemIntoListMessage(mail(1, "old mail"));
    signIn(32);
    UIController::addItemIntoListMessage(mail(1, "mail of 32"));

    deliver(3, Bytes().int32(31).int64(0).int16(0).int32(0));
    EXPECT_EQ(texts(UIController::listMessage()), std::vector<std::string>{"old mail"});
    deliver(3, Bytes().int32(33).int64(0).int16(0).int32(0));
    EXPECT_TRUE(UIController::listMessage().empty());
}

TEST_F(Mailbox, PrivateChatAndMailboxRepliesLandInTheMailbox) {
    deliver(3, Bytes().int32(41).int64(0).int16(0).int32(0));
    deliver(5, Bytes().int32(2).utf("Bo").utf("hi"));
    deliver(1701, Bytes().int32(1).int64(1).int32(3).utf("X").utf("m1").int32(2).int64(2).int32(3).utf("X").utf("m2"));
    PortalEnvironment::runMainThread();
    // The batch comes newest first and each goes to the front in turn.
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"m1", "m2", "hi"}));
    EXPECT_EQ(storedTexts(41), (std::vector<std::string>{"m1", "m2", "hi"}));
}

} // namespace
} // namespace kavo::test

namespace kavo::test {
namespace {

std::shared_ptr<KavoMessage> serverMail(int32_t type, int64_t time, int32_t fromId, const std::string& from,
                                        const std::string& text) {
    auto m = std::make_shared<KavoMessage>();
    m->setType(type);
    m->setTime(time);
    m->setFromID(fromId);
    m->setFromName(from);
    m->setMessage(text);
    return m;
}

// A mail is the same mail when its type, server time, sender and text all match.
struct SameMailCase {
    const char* name;
    std::shared_ptr<KavoMessage> second;
    size_t listed;
};

class SameMail : public ::testing::TestWithParam<SameMailCase> {
protected:
    PortalEnvironment env;
    platform::ScopedManualClock clock;
};

TEST_P(SameMail, IsListedOnceAndAnyDifferenceMakesAnotherMail) {
    signIn(51);
    ASSERT_TRUE(UIController::addItemIntoListMessage(serverMail(4, 1700, 1, "admin", "Chào mừng")));
    EXPECT_EQ(UIController::addItemIntoListMessage(GetParam().second), GetParam().listed == 2);
    EXPECT_EQ(UIController::listMessageCount(), GetParam().listed);
    EXPECT_EQ(storedTexts(51)->size(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameMail,
    ::testing::Values(SameMailCase{"Identical", serverMail(4, 1700, 1, "admin", "Chào mừng"), 1},
                      SameMailCase{"OtherType", serverMail(2, 1700, 1, "admin", "Chào mừng"), 2},
                      SameMailCase{"OtherTime", serverMail(4, 1701, 1, "admin", "Chào mừng"), 2},
                      SameMailCase{"OtherSenderId", serverMail(4, 1700, 2, "admin", "Chào mừng"), 2},
                      SameMailCase{"OtherSenderName", serverMail(4, 1700, 1, "mod", "Chào mừng"), 2},
                      SameMailCase{"OtherText", serverMail(4, 1700, 1, "admin", "Chào mừng!"), 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mailbox, ChatLinesWithoutAServerTimeAreNeverTakenForDuplicates) {
    signIn(52);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(UIController::addItemIntoListMessage(serverMail(0, 0, 9, "ban", "ok")));
    EXPECT_EQ(UIController::listMessageCount(), 2u);
}

TEST_F(Mailbox, ABatchGoesInFrontAsSingleAddsWouldWithItsDuplicatesLeftOut) {
    signIn(53);
    UIController::addItemIntoListMessage(serverMail(1, 5, 1, "a", "old"));
    const auto stored =
        UIController::addItemsIntoListMessage({serverMail(1, 7, 1, "a", "newest"), serverMail(1, 5, 1, "a", "old"),
                                               serverMail(1, 6, 1, "a", "middle"), serverMail(1, 6, 1, "a", "middle")});
    EXPECT_EQ(texts(stored), (std::vector<std::string>{"newest", "middle"}));
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"middle", "newest", "old"}));
}

TEST_F(Mailbox, AFloodIsSavedAtOnceThenAtMostOnceASecondAndWhatIsPendingAtSignOut) {
    signIn(54);
    UIController::addItemIntoListMessage(serverMail(1, 1, 1, "a", "m1"));
    // What a killed process would leave: the first mail only.
    auto storedNow = [] {
        const platform::Value value = defaults().objectForKey(UIController::listMessageKey(54));
        auto list = KavoMessage::unarchiveList(value.dataValue());
        return list ? list->size() : size_t(0);
    };
    EXPECT_EQ(storedNow(), 1u);
    for (int i = 2; i <= 500; ++i)
        UIController::addItemIntoListMessage(serverMail(1, i, 1, "a", "m" + std::to_string(i)));
    EXPECT_EQ(storedNow(), 1u) << "not once per mail";
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(storedNow(), 1u);
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(storedNow(), 500u) << "a second after the first save";

    UIController::addItemIntoListMessage(serverMail(1, 501, 1, "a", "m501"));
    EXPECT_EQ(storedNow(), 500u);
    UIController::signOutListMessage();
    EXPECT_EQ(storedNow(), 501u) << "signing out writes what was pending";
}

TEST_F(Mailbox, AStoredMailboxOfManyMailsComesBackWhole) {
    KavoMessageList many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(
            serverMail(1, 1'700'000'000'000LL + i, i % 7, "gui" + std::to_string(i % 7), "thu " + std::to_string(i)));
    defaults().setData(KavoMessage::archiveList(many), UIController::listMessageKey(55));
    signIn(55);
    const auto listed = UIController::listMessage();
    ASSERT_EQ(listed.size(), 20000u);
    EXPECT_EQ(listed.front()->message(), "thu 0");
    EXPECT_EQ(listed.back()->message(), "thu 19999");
    EXPECT_EQ(listed.back()->time(), 1'700'000'019'999LL);
}

// What a save stores is the archive of the whole list as it is then: whatever came, went or
// was marked read.
TEST_F(Mailbox, EverySaveStoresTheArchiveOfTheWholeListAsItIsThen) {
    KavoMessageList stored;
    for (int i = 0; i < 6; ++i)
        stored.push_back(serverMail(1, 100 + i, 1, "a", "stored " + std::to_string(i)));
    defaults().setData(KavoMessage::archiveList(stored), UIController::listMessageKey(56));
    UIController::addItemIntoListMessage(serverMail(4, 99, 1, "admin", "early"));
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"the sign-in", [] { signIn(56); }},
        {"a new mail", [] { UIController::addItemIntoListMessage(serverMail(1, 200, 2, "b", "new")); }},
        {"a stored mail gone", [] { UIController::removeItemIntoListMessage(UIController::listMessage()[3]); }},
        {"a stored mail read",
         [] {
             UIController::listMessage()[4]->setIsRead(1); // saved with the next change
             UIController::addItemIntoListMessage(serverMail(1, 201, 2, "b", "newer"));
         }},
        {"the newest gone", [] { UIController::removeItemIntoListMessage(UIController::listMessage().front()); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        platform::RunLoop::main().advance(MailStore::kSaveInterval);
        const platform::Bytes saved = KavoMessage::archiveList(UIController::listMessage());
        // The archive is made later, by the writer; a mail read meanwhile is the next save's.
        UIController::listMessage().back()->setIsRead(!UIController::listMessage().back()->isRead());
        EXPECT_EQ(defaults().dataForKey(UIController::listMessageKey(56)), saved) << "after " << what;
    }
    EXPECT_EQ(UIController::listMessageCount(), 7u);
}

// The first mail after the sign-in is saved at once: that save replaces the stored archive,
// whose bytes nothing needs once the list is restored. The next waits for the second.
TEST_F(Mailbox, TheFirstMailAfterTheSignInIsSavedAtOnceAndTheNextWithinASecond) {
    defaults().setData(KavoMessage::archiveList({serverMail(1, 5, 1, "a", "stored")}),
                       UIController::listMessageKey(62));
    signIn(62);
    const auto storedNow = [] {
        return texts(KavoMessage::unarchiveList(defaults().dataForKey(UIController::listMessageKey(62)))
                         .value_or(KavoMessageList{}));
    };
    EXPECT_EQ(storedNow(), std::vector<std::string>{"stored"});
    UIController::addItemIntoListMessage(serverMail(4, 6, 1, "admin", "welcome"));
    EXPECT_EQ(storedNow(), (std::vector<std::string>{"welcome", "stored"}));
    UIController::addItemIntoListMessage(serverMail(1, 7, 1, "b", "next"));
    EXPECT_EQ(storedNow(), (std::vector<std::string>{"welcome", "stored"}));
    platform::RunLoop::main().advance(MailStore::kSaveInterval);
    EXPECT_EQ(storedNow(), (std::vector<std::string>{"next", "welcome", "stored"}));
}

// A second sign-in reply of the same player on the same connection keeps the list in
// memory: the mail that came since the last write is not lost to the older stored list.
TEST_F(Mailbox, SigningInAgainAsTheSamePlayerKeepsTheMailNotWrittenYet) {
    signIn(59);
    UIController::addItemIntoListMessage(serverMail(1, 10, 1, "a", "written"));
    UIController::addItemIntoListMessage(serverMail(1, 11, 1, "a", "waiting for its write"));
    signIn(59);
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"waiting for its write", "written"}));
    EXPECT_EQ(storedTexts(59), (std::vector<std::string>{"waiting for its write", "written"}));
}

// The identities are counted as mail comes and goes: a restored mail sent again is not
// listed twice, and one that left the list is listed again when it comes again.
TEST_F(Mailbox, AMailIsKnownAsListedOrGoneAfterEachChange) {
    const auto copy = [](int64_t time) { return serverMail(1, time, 1, "a", "thu " + std::to_string(time)); };
    defaults().setData(KavoMessage::archiveList({copy(3), copy(2), copy(1)}), UIController::listMessageKey(60));
    signIn(60);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"restored", [] {}},
        {"a new mail came", [&] { UIController::addItemIntoListMessage(copy(4)); }},
        {"another mail went", [] { UIController::removeItemIntoListMessage(UIController::listMessage().back()); }},
        {"the list was replaced", [] { UIController::setListMessage(UIController::listMessage()); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_FALSE(UIController::addItemIntoListMessage(copy(2))) << what;
    }
    UIController::removeItemIntoListMessage(UIController::listMessageWithFilter(1)[2]); // thu 2
    EXPECT_TRUE(UIController::addItemIntoListMessage(copy(2))) << "gone, then sent again";
    EXPECT_EQ(texts(UIController::listMessage()), (std::vector<std::string>{"thu 2", "thu 4", "thu 3"}));
}

// A listed mail may change after it was counted: one whose server time went to 0 (a chat
// line's, which has no identity) and that then leaves the list is gone from the identities
// too. Once nothing else holds it, the mail it was sent as comes again and is listed anew.
TEST_F(Mailbox, AListedMailWhoseTimeWentToZeroAndThatWentIsListedWhenItComesAgain) {
    signIn(60);
    const auto sent = [] { return serverMail(1, 5, 1, "admin", "thu 5"); };
    {
        auto listed = sent();
        ASSERT_TRUE(UIController::addItemIntoListMessage(listed));
        listed->setTime(0);
        UIController::removeItemIntoListMessage(listed);
    }
    // Saved, so that no snapshot of the list still holds the mail that went.
    EXPECT_EQ(storedTexts(60), std::vector<std::string>{});
    EXPECT_TRUE(UIController::addItemIntoListMessage(sent())) << "the mail that went, sent again";
    EXPECT_EQ(texts(UIController::listMessage()), std::vector<std::string>{"thu 5"});
}

// The stored read and seen marks are two marks: each comes back as it was stored.
TEST_F(Mailbox, AStoredMailComesBackSeenButUnreadOrReadButUnseen) {
    auto seen = serverMail(3, 101, 5, "admin", "seen, not read");
    seen->setIsSee(1);
    auto read = serverMail(3, 102, 5, "admin", "read, not seen");
    read->setIsRead(1);
    defaults().setData(KavoMessage::archiveList({seen, read}), UIController::listMessageKey(57));
    signIn(57);
    const KavoMessageList list = UIController::listMessage();
    ASSERT_EQ(list.size(), 2u);
    const auto marks = [](const KavoMessage& m) { return std::to_string(m.isRead()) + std::to_string(m.isSee()); };
    EXPECT_EQ(marks(*list[0]), "01") << "seen, not read";
    EXPECT_EQ(marks(*list[1]), "10") << "read, not seen";
}

// A mailbox reply (1701) of these mails through the dispatcher; its twin is not run yet.
void deliverMail(const KavoMessageList& mails) {
    Bytes body;
    for (const auto& m : mails)
        body.int32(m->type()).int64(m->time()).int32(m->fromID()).utf(m->fromName()).utf(m->message());
    deliver(1701, body);
}

// Mail that waited for the sign-in is saved at once with the stored mails behind it: each
// stored mail keeps the marks it was stored with, the waiting mail has its own, and the
// stored copy of a mail sent again is left out.
TEST_F(Mailbox, TheSignInsSaveKeepsTheStoredMailsMarksAndLeavesOutWhatWasSentAgain) {
    auto seen = serverMail(3, 101, 5, "admin", "seen");
    seen->setIsSee(1);
    auto read = serverMail(3, 102, 5, "admin", "read");
    read->setIsRead(1);
    auto both = serverMail(3, 103, 5, "admin", "both");
    both->setIsRead(1);
    both->setIsSee(1);
    auto plain = serverMail(3, 104, 5, "admin", "plain");
    defaults().setData(KavoMessage::archiveList({seen, read, both, plain}), UIController::listMessageKey(58));
    deliverMail({serverMail(3, 103, 5, "admin", "both"), serverMail(3, 200, 5, "admin", "new")});
    PortalEnvironment::runMainThread();
    signIn(58);

    // Written by the sign-in, before any interval is over.
    ASSERT_TRUE(defaults().flush());
    const platform::Value value = defaults().objectForKey(UIController::listMessageKey(58));
    ASSERT_FALSE(value.isNull());
    const auto list = KavoMessage::unarchiveList(value.dataValue());
    ASSERT_TRUE(list);
    std::vector<std::string> stored;
    for (const auto& m : *list)
        stored.push_back(m->message() + " " + std::to_string(m->isRead()) + std::to_string(m->isSee()));
    EXPECT_EQ(stored, (std::vector<std::string>{"both 00", "new 00", "seen 01", "read 10", "plain 00"}));
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The main thread's processor time that `work` takes: the least of three runs, each after
// its own `setUp`. Another process's load lengthens none of them, and the least leaves a
// cold first run out.
double leastCpuSeconds(const std::function<void()>& setUp, const std::function<void()>& work) {
    double least = 1e9;
    for (int run = 0; run < 5; ++run) {
        setUp();
        const double before = threadCpuSeconds();
        work();
        least = std::min(least, threadCpuSeconds() - before);
    }
    return least;
}

// A mail the server sends again is found through the identity index, which holds each mail:
// it costs what it repeats, about what as many new mails cost, not a walk of the mailbox. A
// stored mailbox of 20,000 mails: 200 of its newest sent again before the sign-in (the
// restore leaves those stored copies out), and 200 of its oldest after it (not listed
// again), each against 200 new mails the same way. A walk of the list per repeat costs
// hundreds of times as much as the new mails.
TEST_F(Mailbox, AMailSentAgainCostsWhatItRepeatsNotTheMailboxsLength) {
    constexpr int kStored = 20'000;
    constexpr int kSent = 200;
    constexpr int32_t kPlayer = 71;
    const auto storedMail = [](int i) {
        return serverMail(1, 1'700'000'000'000LL - i, 5, "admin", "thu " + std::to_string(i));
    };
    KavoMessageList mailbox;
    for (int i = 0; i < kStored; ++i)
        mailbox.push_back(storedMail(i));
    const platform::Bytes archive = KavoMessage::archiveList(mailbox);
    KavoMessageList newest, oldest, fresh;
    for (int i = 0; i < kSent; ++i) {
        newest.push_back(storedMail(i));
        oldest.push_back(storedMail(kStored - 1 - i));
        fresh.push_back(serverMail(1, 1'800'000'000'000LL + i, 5, "admin", "moi " + std::to_string(i)));
    }

    // The stored mailbox read for the sign-in, with `waiting` listed before it.
    StoredMailbox stored;
    const auto readWith = [&](const KavoMessageList& waiting) {
        UIController::signOutListMessage();
        defaults().setData(archive, UIController::listMessageKey(kPlayer));
        deliverMail(waiting);
        PortalEnvironment::runMainThread();
        stored = UIController::readListMessage(kPlayer);
        auto me = std::make_shared<Player>();
        me->setIDDB(kPlayer);
        UIController::setMyInfo(me);
    };
    const auto restore = [&] { ASSERT_TRUE(UIController::restoreListMessage(stored)); };
    // Leaving the repeated stored copies out moves the list's tail, so the restore of repeats
    // costs some ten times the new mails' (10.07 times, beside 32 test processes, once); a walk
    // per repeat costs hundreds of times as much.
    constexpr double kWalk = 30;
    const double restoreRepeats = leastCpuSeconds([&] { readWith(newest); }, restore);
    EXPECT_EQ(UIController::listMessageCount(), size_t(kStored));
    const double restoreNew = leastCpuSeconds([&] { readWith(fresh); }, restore);
    EXPECT_EQ(UIController::listMessageCount(), size_t(kStored + kSent));

    // Signed in, with the save the first mail makes behind: the next mail only arranges one.
    const auto signedIn = [&](const KavoMessageList& sent) {
        readWith({});
        restore();
        UIController::addItemIntoListMessage(serverMail(1, 1'900'000'000'000LL, 5, "admin", "dau tien"));
        deliverMail(sent);
    };
    const double addRepeats = leastCpuSeconds([&] { signedIn(oldest); }, PortalEnvironment::runMainThread);
    EXPECT_EQ(UIController::listMessageCount(), size_t(kStored + 1));
    const double addNew = leastCpuSeconds([&] { signedIn(fresh); }, PortalEnvironment::runMainThread);
    EXPECT_EQ(UIController::listMessageCount(), size_t(kStored + 1 + kSent));

    EXPECT_LT(restoreRepeats, kWalk * restoreNew) << "the sign-in's restore of " << kSent << " mails sent again took "
                                               << restoreRepeats << " s, of as many new ones " << restoreNew << " s";
    EXPECT_LT(addRepeats, kWalk * addNew) << kSent << " mails sent again took " << addRepeats << " s, as many new ones "
                                       << addNew << " s";
}

// Mail sent again before the sign-in stays in front of the stored list, and each stored copy
// of it goes, wherever it lay (the newest, the oldest, between), as does a stored notice that
// a new one replaces: the other stored mails keep their order.
TEST_F(Mailbox, MailSentAgainBeforeTheSignInLeavesOutItsStoredCopyWhereverItLay) {
    KavoMessageList stored;
    for (int i = 0; i < 9; ++i)
        stored.push_back(serverMail(i == 3 ? 4 : 1, 500 - i, 5, "admin", "s" + std::to_string(i)));
    defaults().setData(KavoMessage::archiveList(stored), UIController::listMessageKey(72));
    deliverMail({stored[8], stored[0], stored[5], serverMail(4, 600, 5, "admin", "thong bao moi")});
    PortalEnvironment::runMainThread();
    std::vector<std::string> expected = texts(UIController::listMessage());
    ASSERT_EQ(expected.size(), 4u);
    signIn(72);
    for (const char* kept : {"s1", "s2", "s4", "s6", "s7"})
        expected.push_back(kept);
    EXPECT_EQ(texts(UIController::listMessage()), expected);
    EXPECT_EQ(storedTexts(72), expected);
    EXPECT_FALSE(UIController::addItemIntoListMessage(serverMail(1, 500 - 8, 5, "admin", "s8"))) << "listed once";
}

} // namespace
} // namespace kavo::test
