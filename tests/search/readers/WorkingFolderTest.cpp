// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/WorkingFolder.h"

#include "common/NativeText.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace glim;

namespace {

// Each test gets a fresh QTemporaryDir and TEMP points at it. SetUp keeps the old value, and
// TearDown puts that value back.
class WorkingFolderCleanup : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(temp.path()));
    }
    void TearDown() override { qputenv("TEMP", saved); }

    // A folder as a killed program leaves it: its files still there, last touched long ago.
    QString leftBehind(const QString& name) {
        const QString path = temp.filePath(name);
        QDir().mkpath(path);
        test::writeFile(path + "/dump.sh", "exec exiftool");
        test::writeFile(path + "/dump.txt", "Make : Canon");
        // The ageing comes last because writing the two files into the folder set its modification
        // time to now.
        age(path);
        return path;
    }
    static void age(const QString& path) {
        // Access and modification times are both set an hour before the current time.
        const utimbuf old{::time(nullptr) - 3600, ::time(nullptr) - 3600};
        ::utime(QFile::encodeName(path).constData(), &old);
    }

    QTemporaryDir temp;
    QByteArray saved;
};

TEST_F(WorkingFolderCleanup, FoldersWhoseOwnerIsGoneAreRemovedOthersStay) {
    const QString dead = leftBehind("glimmerine-dead01");
    const QString fresh = temp.filePath("glimmerine-fresh1"); // its maker may be about to lock it
    QDir().mkpath(fresh);
    const QString foreign = leftBehind("glimmerine-other1");
    // chown to 65534 can only succeed as root. For any other user the check passes anyway, and the
    // folder then stays owned by the test's own user.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0 || ::geteuid() != 0, true);
    const QString unrelated = leftBehind("someone-else");
    WorkingFolder live;
    ASSERT_TRUE(live.isValid());
    test::writeFile(live.dumpPath(), "in use");
    // Once aged and holding a dump, this folder differs from the dead one only in that its
    // WorkingFolder is still alive.
    age(live.path());

    // A second WorkingFolder is made while `live` is still in scope, and the expectations below
    // are checked after it.
    WorkingFolder next;
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_TRUE(QFile::exists(live.dumpPath())) << "a live program's folder is kept";
    // The folder changed owner only when running as root, so only then does its survival prove
    // anything.
    if (::geteuid() == 0) {
        EXPECT_TRUE(QFile::exists(foreign)) << "another user's folder is not ours to remove";
    }
}

} // namespace
