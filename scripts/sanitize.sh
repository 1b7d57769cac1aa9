#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests once more under the sanitizers: every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests of the threaded parts (the readers, the search run,
# the cache) with ThreadSanitizer. Each build has a folder of its own beside ./build.
#   sanitize.sh [asan|tsan]...     default: both
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
passes=("$@")
[[ ${#passes[@]} -eq 0 ]] && passes=(asan tsan)
bash "$top/scripts/deps.sh" --test

for pass in "${passes[@]}"; do
  case $pass in
  asan)
    # The package is built and checked by the test command; here only the programs matter.
    bash "$top/scripts/build.sh" "$top/build-asan" -DGLIMMERINE_ASAN=ON -DGLIMMERINE_BUILD_TESTS=ON -DGLIMMERINE_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$top/scripts/asan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0 \
      bash "$top/scripts/run-tests.sh" "$top/build-asan" --timeout 600 -E '^Package'
    ;;
  tsan)
    # The suites of the parts that work on threads of their own or talk to processes from one:
    # the readers, the search run and the window's search, the cache, the folder walk, the
    # exports, the preview decoder, and glimmerine-find with its readers. The hover preview's own
    # tests stay out: Qt scales the picture on threads of its own pool, which it was not built to
    # show this sanitizer, so every run there reports Qt's memory as raced. So do the tag names'
    # window tests, which paint the shown window and so scale its pictures there too. Names are whole suite
    # names as ctest lists them ("Suite.Test" or "Rows/Suite.Test/row"), so that a pattern that
    # no longer names a suite selects nothing rather than something else.
    suites=(
      ReaderPoolTest ReaderPoolStart SilentReaders StayOpenReaderTest TooLargeReplies
      ShellAndWait CreepTest MetadataDumpTest
      OneShotTeardown QtProcessStarterTest
      SearchRunMatching SearchRunQueryChange SearchRunWithCache SearchRunStop SearchRunTeardown
      LookAheadTeardown MatchWorkerTeardown WindowSearch
      MetadataCacheTest PruneTest CacheFilesTest
      FolderScan FolderTree
      TextExport ClipboardExport SpreadsheetExport CsvExport ExportCommands
      PreviewDecoding PreviewDecoderTest
      FindCommand FindCompare FindStatus FindReaders
      CompareLanguageFinds
    )
    tsan_suites="(^|/)($(IFS='|'; echo "${suites[*]}"))\\."
    bash "$top/scripts/build.sh" "$top/build-tsan" -DGLIMMERINE_TSAN=ON -DGLIMMERINE_BUILD_TESTS=ON -DGLIMMERINE_BUILD_BENCH=OFF
    # Qt's event dispatcher on glib adds uninstrumented threads of its own; its plain one has none.
    QT_NO_GLIB=1 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/scripts/tsan.supp" \
      bash "$top/scripts/run-tests.sh" "$top/build-tsan" --timeout 600 \
      -R "$tsan_suites"
    ;;
  *)
    echo "sanitize.sh: unknown pass '$pass' (asan or tsan)" >&2
    exit 2
    ;;
  esac
done
