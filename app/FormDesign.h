// What the main window looks like, as data: its captions, the place of every
// control at 96 pixels per inch, and how each control follows the window's
// edges. The window code only turns this into controls.
#pragma once

#include <array>
#include <string_view>

namespace lorvane::app {

// The application's title: the taskbar's text and every message box's caption.
inline constexpr std::string_view kApplicationTitle = "Lorvane";
inline constexpr std::string_view kFormCaption = "Lorvane 1.5";

inline constexpr int kDesignClientWidth = 759;
inline constexpr int kDesignClientHeight = 383;
// The window font, Arial 8 pt, is 13 pixels from line to line at 96 pixels
// per inch; a larger system text size shows as a taller line, and the window
// grows with it.
inline constexpr std::string_view kFontFace = "Arial";
inline constexpr int kFontPoints = 8;
inline constexpr int kDesignLineHeight = 13;

inline constexpr std::string_view kParseLabelCaption =
    "parses RMC, GGA, GSV, GSA and WPL sentences";
inline constexpr std::string_view kLogfileLabelCaption = "Log &File:";
inline constexpr std::string_view kSelectFileCaption = "...";
inline constexpr std::string_view kConvertCaption =
    "&Convert GPS log and open the KML file in Google Earth";

// The text of InfoMemo, line by line (its two misspellings are the program's
// own and stay).
inline constexpr std::array<std::string_view, 6> kInfoMemoLines{{
    "Lorvane converts a GPS log file (in plain NMEA format) to a KML file (placemark file for "
    "Google Earth) and opens this file in Google Earth.",
    "",
    "How to read the generated data:",
    "- the height of the icons is an indiacator for the velocity",
    "- the color of the icons is an indiacator for the number of satellites",
    "- the size of the icons is an indicator for the HDOP",
}};

// The edges of the client area that a control keeps its distance to when the
// window's size differs from the design; left and right together stretch it.
enum Anchor : unsigned {
  kAnchorLeft = 1,
  kAnchorTop = 2,
  kAnchorRight = 4,
  kAnchorBottom = 8,
};

struct Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct ControlPlace {
  std::string_view Name;
  Rect Design;  // at 96 pixels per inch, in the design's client area
  unsigned Anchors;
};

inline constexpr ControlPlace kHeaderPicture{
    "HeaderPicture", {0, 0, 759, 215}, kAnchorLeft | kAnchorTop};
inline constexpr ControlPlace kParseLabel{
    "ParseLabel", {509, 200, 245, 14}, kAnchorLeft | kAnchorTop};
inline constexpr ControlPlace kInfoMemo{"InfoMemo", {8, 224, 745, 97}, kAnchorLeft | kAnchorTop};
inline constexpr ControlPlace kLogfileLabel{
    "LogfileLabel", {8, 328, 40, 14}, kAnchorLeft | kAnchorTop};
inline constexpr ControlPlace kGPSLogfileEdit{
    "GPSLogfileEdit", {56, 328, 665, 22}, kAnchorLeft | kAnchorTop | kAnchorRight};
inline constexpr ControlPlace kSelectFileButton{
    "SelectFileButton", {728, 328, 27, 25}, kAnchorTop | kAnchorRight};
inline constexpr ControlPlace kConvertButton{
    "ConvertButton", {56, 352, 665, 25}, kAnchorLeft | kAnchorTop | kAnchorRight};

// Where a control goes in a client area of `clientWidth` x `clientHeight`
// when the design is drawn `scale` times its size: the design rectangle
// scaled (rounded to whole pixels), then moved or stretched by its anchors to
// follow the edges of the client area. A control anchored to neither of two
// opposite edges keeps its relative position between them.
Rect PlaceControl(const ControlPlace& control, double scale, int clientWidth, int clientHeight);

// How much larger than designed the window is drawn for a window font that is
// `lineHeight` pixels from line to line, in steps of a quarter: 1 at the
// design's own line height and for any smaller text.
double TextScale(int lineHeight);

// `length` design pixels drawn `scale` times their size, rounded.
int Scaled(int length, double scale);

}  // namespace lorvane::app
