/*
 * Checks that the settings store returns every value as text and keeps it across store objects.
 * Each test works on a fresh temporary folder, except one that goes through XDG_CONFIG_HOME and
 * one that points at a folder it cannot write. Defaults of several types come back converted to
 * text, written text comes back exactly, and a write that cannot be saved throws.
 */
#include "app/core/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

TEST(SettingsStore, DefaultsAsText) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    // An integer default of 0 comes back as the text "0".
    EXPECT_EQ(store.read(AppName, SectionName, "Check4", 0), "0");
    // A boolean default is rendered as "False", not "0" or "false".
    EXPECT_EQ(store.read(AppName, SectionName, "Snapshot", false), "False");
    EXPECT_EQ(store.read(AppName, SectionName, "Extension", QStringLiteral("jpg")), "jpg");
    EXPECT_EQ(store.read(AppName, SectionName, "LastFolder", QString()), "");
}

TEST(SettingsStore, ValuesSurviveANewStoreAndEmptyTextStaysEmpty) {
    QTemporaryDir dir;
    {
        SettingsStore store(dir.path());
        // The inner scope destroys this store before a new one opens the same folder, so the reads
        // below must come from what was saved.
        store.write(AppName, SectionName, "Check4", "1");
        store.write(AppName, SectionName, "Snapshot", "");
        store.write(AppName, SectionName, "LastFolder", "/home/ann/Photos, 2019 = \"best\"");
    }
    SettingsStore again(dir.path());
    EXPECT_EQ(again.read(AppName, SectionName, "Check4", 0), "1");
    // Written empty text reads back empty instead of falling back to the "False" default.
    EXPECT_EQ(again.read(AppName, SectionName, "Snapshot", false), "");
    // Commas, an equals sign and double quotes survive the round trip unchanged.
    EXPECT_EQ(again.read(AppName, SectionName, "LastFolder", QString()), "/home/ann/Photos, 2019 = \"best\"");
    // Another section of the same application does not see them.
    EXPECT_EQ(again.read(AppName, "Other", "Check4", 0), "0");
}

TEST(SettingsStore, DefaultFolderFollowsXdgConfigHome) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    SettingsStore store;
    // Without a folder argument, the store places the application's ini file directly in
    // XDG_CONFIG_HOME.
    EXPECT_EQ(store.filePath(AppName), dir.path() + "/Tarnwick.ini");
    // Restores the variable so that later tests in the same process see the original environment.
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SettingsStore, WriteThatCannotBeSavedFails) {
    // The folder lies under /proc, where it cannot be created, so saving the value must fail.
    SettingsStore store("/proc/no-such-folder");
    EXPECT_THROW(store.write(AppName, SectionName, "Check4", "1"), std::exception);
}

} // namespace
