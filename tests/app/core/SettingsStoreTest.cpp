// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/SettingsStore.h"

#include "common/RuntimeError.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"
#include "support/Situation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// With no file written, read returns the default as text: the integer 0 as "0", false as "False",
// and a string as itself, including the empty one.
TEST(SettingsStore, DefaultsAsText) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.read(AppName, SectionName, "Check4", 0), "0");
    EXPECT_EQ(store.read(AppName, SectionName, "Snapshot", false), "False");
    EXPECT_EQ(store.read(AppName, SectionName, "Extension", QStringLiteral("jpg")), "jpg");
    EXPECT_EQ(store.read(AppName, SectionName, "LastFolder", QString()), "");
}

// The inner block ends the first store before a second store on the same folder reads back. An
// empty written value reads as "" and not as the default, and commas, equals signs and quotes in a
// value come back unchanged.
TEST(SettingsStore, ValuesSurviveANewStoreAndEmptyTextStaysEmpty) {
    QTemporaryDir dir;
    {
        SettingsStore store(dir.path());
        store.write(AppName, SectionName, "Check4", "1");
        store.write(AppName, SectionName, "Snapshot", "");
        store.write(AppName, SectionName, "LastFolder", "/home/ann/Photos, 2019 = \"best\"");
    }
    SettingsStore again(dir.path());
    EXPECT_EQ(again.read(AppName, SectionName, "Check4", 0), "1");
    EXPECT_EQ(again.read(AppName, SectionName, "Snapshot", false), "");
    EXPECT_EQ(again.read(AppName, SectionName, "LastFolder", QString()), "/home/ann/Photos, 2019 = \"best\"");
    // Another section of the same application does not see them.
    EXPECT_EQ(again.read(AppName, "Other", "Check4", 0), "0");
}

// The variable is saved and put back so that later tests see it as before; a store made without a
// folder puts its file directly under it.
TEST(SettingsStore, DefaultFolderFollowsXdgConfigHome) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    SettingsStore store;
    EXPECT_EQ(store.filePath(AppName), dir.path() + "/Tarnwick.ini");
    qputenv("XDG_CONFIG_HOME", saved);
}

// The folder cannot be created under /proc, so the write has nowhere to save and must throw.
TEST(SettingsStore, WriteThatCannotBeSavedFails) {
    SettingsStore store("/proc/no-such-folder");
    EXPECT_THROW(store.write(AppName, SectionName, "Check4", "1"), std::exception);
}

// A folder where the settings file should be makes both write and read throw RuntimeError, and the
// folder is left as it was.
TEST(SettingsStore, SettingsFileThatIsAFolderFailsToReadAndToWrite) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Tarnwick.ini"));
    EXPECT_THROW(store.write(AppName, SectionName, "Check4", "1"), RuntimeError);
    EXPECT_THROW(store.read(AppName, SectionName, "Check4", 0), RuntimeError);
    EXPECT_TRUE(QFileInfo(store.filePath(AppName)).isDir());
}

// An unopenable file gives "<missing>", so a missing copy fails the comparison instead of matching
// empty content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct DamageCase {
    const char* situation;
    QByteArray content;
};

// Each damage notice adds two entries, the damaged path and then the path of its copy. dir is
// declared before store, so the folder exists when store is built from it.
class DamagedSettingsFile : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        store.setDamageNotice(
            [this](const QString& damaged, const QString& copy) { notices << damaged << copy; });
    }
    QTemporaryDir dir;
    SettingsStore store{dir.path()};
    QStringList notices;
};

// The first read sets the damaged file aside as ".damaged" and returns the default. Damage found
// later goes to ".damaged.2", and the first copy keeps the original bytes.
TEST_P(DamagedSettingsFile, IsKeptAsideOnceAndTheStoreStartsFromDefaults) {
    const QString ini = store.filePath(AppName);
    test::writeFile(ini, GetParam().content);

    EXPECT_EQ(store.read(AppName, SectionName, "Check4", 0), "0");
    EXPECT_EQ(notices, (QStringList{ini, ini + ".damaged"}));
    EXPECT_EQ(contentOf(ini + ".damaged"), GetParam().content);

    // From here on the store works as on a first start, and a write is no failure.
    EXPECT_NO_THROW(store.write(AppName, SectionName, "Check4", "1"));
    EXPECT_EQ(store.read(AppName, SectionName, "Check4", 0), "1");
    EXPECT_EQ(notices.size(), 2);

    // A second damaged file never replaces the copy of the first.
    test::writeFile(ini, GetParam().content + "\n[again");
    // This write meets the damaged file, so the write path also sets it aside, and the value is
    // saved into a fresh file.
    store.write(AppName, SectionName, "Extension", "png");
    EXPECT_EQ(notices.mid(2), (QStringList{ini, ini + ".damaged.2"}));
    EXPECT_EQ(contentOf(ini + ".damaged"), GetParam().content);
    EXPECT_EQ(store.read(AppName, SectionName, "Extension", "jpg"), "png");
    // Check4 was only in the file that was set aside, so it reads as the default again.
    EXPECT_EQ(store.read(AppName, SectionName, "Check4", 0), "0");
}

// Gives 512 bytes from a fixed xorshift seed, shifting left 13, right 17 and left 5 on each step,
// and keeps the low byte of each state.
QByteArray randomBytes() {
    QByteArray bytes;
    quint32 x = 2463534242u; // xorshift: the same bytes at every run
    for (int i = 0; i < 512; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettingsFile, ::testing::Values(
    DamageCase{"random bytes",                 randomBytes()},
    DamageCase{"section header without bracket", "[Glimmerine\nCheck4=1\nExtension=png\n"},
    DamageCase{"line without an equals sign",  "[Glimmerine]\nCheck4=1\nthis is no setting\n"}),
    test::SituationName());
// clang-format on

TEST(SettingsStore, DamagedFileThatCannotBeSetAsideIsAReadErrorAndStaysAsItWas) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    const QByteArray damaged = "[Glimmerine\nCheck4=1\n";
    test::writeFile(store.filePath(AppName), damaged);
    // The folder becomes read and enter only, so the copy cannot be created there.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        test::PermissionChecksApply checks;
        EXPECT_THROW(store.read(AppName, SectionName, "Check4", 0), RuntimeError);
        EXPECT_THROW(store.write(AppName, SectionName, "Check4", "0"), RuntimeError);
    }
    // Write permission is given back so the file can be checked and the temporary folder can be
    // removed.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(contentOf(store.filePath(AppName)), damaged);
    EXPECT_FALSE(QFileInfo::exists(store.filePath(AppName) + ".damaged"));
}

// value is checked only when error is nullptr.
struct NumberCase {
    const char* situation;
    const char* text;
    int value;         // when no error
    const char* error; // the description, or nullptr
};

class StoredNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Rows without an error compare the value. Rows with an error must throw RuntimeError with exactly
// that description, and a call that does not throw is reported as a failure. The rows show that
// halves round to even (2.5 to 2, 1.5 to 2) and that the range is -32768 to 32767, so 32768 gives
// "Overflow".
TEST_P(StoredNumberTest, ConvertsAsTheCheckBoxValueDoes) {
    const NumberCase& c = GetParam();
    if (!c.error) {
        EXPECT_EQ(StoredTextToInteger(QString::fromUtf8(c.text)), c.value);
        return;
    }
    try {
        StoredTextToInteger(QString::fromUtf8(c.text));
        ADD_FAILURE() << "no error for " << c.text;
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description(), QString::fromUtf8(c.error));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StoredNumberTest, ::testing::Values(
    NumberCase{"plain digit",                "1",      1,     nullptr},
    NumberCase{"blanks around it",           " 2 ",    2,     nullptr},
    NumberCase{"decimal fraction of zero",   "1.0",    1,     nullptr},
    NumberCase{"half rounds to even down",   "2.5",    2,     nullptr},
    NumberCase{"half rounds to even up",     "1.5",    2,     nullptr},
    NumberCase{"largest of the type",        "32767",  32767, nullptr},
    NumberCase{"smallest of the type",       "-32768", -32768,nullptr},
    NumberCase{"one past the largest",       "32768",  0,     "Overflow"},
    NumberCase{"far too large",              "1e300",  0,     "Overflow"},
    NumberCase{"a word",                     "yes",    0,     "Type mismatch"},
    NumberCase{"empty text",                 "",       0,     "Type mismatch"},
    NumberCase{"digits and letters",         "1a",     0,     "Type mismatch"}),
    test::SituationName());
// clang-format on

} // namespace
