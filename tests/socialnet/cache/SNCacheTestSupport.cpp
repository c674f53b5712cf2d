/*
 * Test support for the disk cache: a file delegate that records the names the cache index asks to
 * write or delete, and a fixture that gives each test a fresh temporary folder and a manual clock,
 * and lets it read or change the index database "cache.db" directly. The delegate keeps its lists
 * under a mutex, so cache calls from other threads and the test's reads do not race. SetUp must
 * run before rows, execOnFile or advanceClock, since they use folder_, indexFolder_ and clock_.
 */
#include "tests/socialnet/cache/SNCacheTestSupport.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/SqliteDatabase.h"
#include "sdk/socialnet/SNSettings.h"

#include <cstdlib>
#include <filesystem>

namespace socialnet::test {

// Only the name is kept; the index and the contents are ignored.
void RecordingFileDelegate::cacheIndexWriteFileWithName(SNCacheIndex&, const std::string& name, const std::string&) {
    std::lock_guard lock(mutex_);
    written_.push_back(name);
}

void RecordingFileDelegate::cacheIndexDeleteFileWithName(SNCacheIndex&, const std::string& name) {
    std::lock_guard lock(mutex_);
    deleted_.push_back(name);
}

// Returns a copy taken under the lock, so the test can look at it while the cache goes on
// recording.
std::vector<std::string> RecordingFileDelegate::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::string> RecordingFileDelegate::deleted() const {
    std::lock_guard lock(mutex_);
    return deleted_;
}

void CacheFolderFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sn-cache-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern's own buffer and returns null on failure; an empty
    // folder_ then fails the assertion and ends SetUp.
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    ASSERT_FALSE(folder_.empty());
    indexFolder_ = folder_;
    clock_ = std::make_unique<platform::ScopedManualClock>();
}

void CacheFolderFixture::TearDown() {
    // A session a test made announced the install, once a process: the next test's may again.
    socialnet::SNSettings::resetInstallPingForTesting();
    // The clock goes before the folder, and advanceClock is usable only between SetUp and here.
    clock_.reset();
    std::error_code ignored;
    // The error_code overload does not throw, so a removal that fails leaves the folder behind
    // without failing the test.
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<IndexRow> CacheFolderFixture::rows() const {
    platform::SqliteDatabase db;
    std::vector<IndexRow> result;
    // A database that is missing or cannot be opened gives no rows rather than a failure, so a
    // test can check that nothing was indexed.
    if (!db.open(platform::joinPath(indexFolder_, "cache.db"))) return result;
    // Ordered by key, so a comparison does not depend on the order of insertion.
    auto select = db.prepare("SELECT uuid, key, access_time, file_size FROM cache_index ORDER BY key");
    while (select.step() == platform::SqliteDatabase::kRow)
        result.push_back({select.columnText(0), select.columnText(1), select.columnDouble(2), select.columnInt(3)});
    return result;
}

void CacheFolderFixture::execOnFile(const std::string& sql) const {
    platform::SqliteDatabase db;
    // A failed ASSERT returns only from this helper; the calling test goes on unless it checks for
    // a fatal failure itself.
    ASSERT_TRUE(db.open(platform::joinPath(indexFolder_, "cache.db")));
    ASSERT_TRUE(db.exec(sql)) << db.errorMessage();
}

void CacheFolderFixture::advanceClock(double seconds) {
    // Moves the manual clock by `seconds` from its current reading; a negative value moves it
    // back.
    clock_->clock().set(clock_->clock().now() + seconds);
}

} // namespace socialnet::test
