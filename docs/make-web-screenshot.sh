#!/usr/bin/env bash
# Takes docs/satellite-view.png: the satellite-view page of one position of
# the sample document, as Debian's chromium shows it on a narrow screen. The
# browser test takes the picture (tests/web/BrowserTest.cpp); this copies it.
# Run it by hand after changing how the page looks. Needs a build with its
# tests (build/, or the folder given as $1) and chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
(cd tests && "../$build/tests/test_web" --gtest_filter=Browser.TakesAScreenshotOfThePage)
cp "$build/screenshots/satellite-view.png" docs/satellite-view.png
echo "wrote docs/satellite-view.png"
