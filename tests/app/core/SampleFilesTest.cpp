// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/SampleFiles.h"

#include "common/NativeText.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// Bytes 1 to 255 (zero is left out) are decoded to text, scrambled, unscrambled and encoded again,
// and must come back unchanged. Each scrambled character stays at or below 255 and the length
// equals the byte count, so scrambling maps one character to one character.
TEST(Scrambling, EveryByteAndAnyPathRoundTrip) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeBytes(all);
    const QString scrambled = ScrambleText(text, SampleListKey);
    EXPECT_EQ(scrambled.size(), all.size());
    for (QChar c : scrambled)
        EXPECT_LE(c.unicode(), 255);
    EXPECT_EQ(encodeBytes(UnscrambleText(scrambled, SampleListKey)), all);

    // The paths mix characters above 255 with a byte that is not valid UTF-8, and each must still
    // survive a round trip.
    for (const QString& path :
         {QStringLiteral("/home/zoë/Bilder/Straße ★.jpg|/opt/写真/a.png"), decodeBytes("/mnt/caf\xe9.jpg")})
        EXPECT_EQ(UnscrambleText(ScrambleText(path, SampleListKey), SampleListKey), path);
}

// The call is queued before the round trip and must still be pending after it, so scrambling and
// unscrambling do not run the event loop.
TEST(Scrambling, LeavesWhatTheWindowHasQueuedToTheWindow) {
    bool handledMidway = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { handledMidway = true; }, Qt::QueuedConnection);
    const QString path = QStringLiteral("/opt/glimmerine/Samples/alpine-meadow.jpg");
    EXPECT_EQ(UnscrambleText(ScrambleText(path, SampleListKey), SampleListKey), path);
    EXPECT_FALSE(handledMidway);
}

TEST(Scrambling, SumsPast255WrapBy255) {
    // 200 + 'q' (113) = 313, less 255 is 58; 'a' (97) + 'q' = 210.
    EXPECT_EQ(ScrambleText(decodeBytes("\xc8"), "q"), QString(QChar(58)));
    // The second key character, 'o', is 111, so 'a' + 'o' = 208 needs no wrap; this shows the key
    // is applied position by position.
    EXPECT_EQ(ScrambleText("aa", "qo"), QString(QChar(210)) + QChar(97 + 111));
    // Unscrambling 58 with 'q' undoes the wrap and gives back the byte 0xc8.
    EXPECT_EQ(encodeBytes(UnscrambleText(QString(QChar(58)), "q")), QByteArray("\xc8"));
}

} // namespace
