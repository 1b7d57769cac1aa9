// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/DataFolder.h"

#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// A layout of files under a scratch root, and where the program's data and skin are found in it.
struct LayoutCase {
    const char* situation;
    std::vector<const char*> files; // a name ending in "/" is a folder
    const char* expectedData;       // relative to the root
    const char* expectedSkin;       // relative to the root; "config" is the user's folder
};

class DataLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DataLayoutTest, FindsTheDataFolderAndTheSkin) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("usr/bin");
    QDir(root.path()).mkpath("config");
    for (const char* name : GetParam().files) {
        const QString path = root.filePath(QString::fromUtf8(name));
        if (path.endsWith('/')) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QDir().mkpath(QFileInfo(path).path());
            test::writeFile(path, "QWidget {}");
        }
    }
    const QString data = DataFolderFor(root.filePath("usr/bin"));
    EXPECT_EQ(data, root.filePath(QString::fromUtf8(GetParam().expectedData)));
    EXPECT_EQ(SkinFileFor(data, root.filePath("config")),
              root.filePath(QString::fromUtf8(GetParam().expectedSkin)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DataLayoutTest, ::testing::Values(
    LayoutCase{"BuildTreeUsesTheProgramFolder", {"usr/bin/x/o.cjs"},                 "usr/bin",              "usr/bin/x/o.cjs"},
    LayoutCase{"InstalledUsesShare",            {"usr/share/glimmerine/Samples/"},   "usr/share/glimmerine", "usr/share/glimmerine/x/o.cjs"},
    LayoutCase{"AFileNamedLikeShareIsNotIt",    {"usr/share/glimmerine"},            "usr/bin",              "usr/bin/x/o.cjs"},
    LayoutCase{"UserSkinComesFirst",            {"usr/share/glimmerine/x/o.cjs",
                                                 "config/glimmerine/x/o.cjs"},       "usr/share/glimmerine", "config/glimmerine/x/o.cjs"},
    LayoutCase{"UserSkinThatIsAFolderIsPassed", {"usr/share/glimmerine/",
                                                 "config/glimmerine/x/o.cjs/"},      "usr/share/glimmerine", "usr/share/glimmerine/x/o.cjs"}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

} // namespace
