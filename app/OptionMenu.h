// The option items of the Options menu, as one table: where each item sits,
// its caption, and the option it shows and edits. The window builds the
// menu, sets the check marks and binds the clicks from it.
#pragma once

#include <array>
#include <string_view>

#include "options/ConversionOptions.h"

namespace lorvane::app {

// The submenus of the Options menu that hold option items.
enum class OptionSubmenu { None, IconPopups, VelocityUnit, IconHeight };

struct OptionSubmenuItem {
  OptionSubmenu Submenu;
  std::string_view Name;
  std::string_view Caption;
};

inline constexpr std::array<OptionSubmenuItem, 3> kOptionSubmenus{{
    {OptionSubmenu::IconPopups, "propertiesiniconpopups1", "properties in icon popups ..."},
    {OptionSubmenu::VelocityUnit, "velocityunit1", "metric ..."},
    {OptionSubmenu::IconHeight, "heightoficonsrepresents1", "height of icons represents ..."},
}};

// A toggle item shows its option as a check mark and flips it. The two items
// of a radio pair share one option: the first stands for true, the second
// for false.
enum class OptionItemKind { Toggle, RadioTrue, RadioFalse };

struct OptionMenuItem {
  std::string_view Name;
  std::string_view Caption;
  OptionSubmenu Submenu;
  OptionItemKind Kind;
  bool options::ConversionOptions::*Field;
  bool SeparatorBefore = false;
};

using options::ConversionOptions;

// In menu order. A submenu takes its place in the Options menu where its
// first item comes.
inline constexpr std::array<OptionMenuItem, 19> kOptionMenuItems{{
    {"displayGPSnofixpositionsintraces", "display \"GPS no fix positions\" in traces",
     OptionSubmenu::None, OptionItemKind::Toggle,
     &ConversionOptions::DisplayGPSNoFixPositionsInTraces},
    {"displayGPSnofixpositionsaswaypoints", "display \"GPS no fix positions\" as waypoints",
     OptionSubmenu::None, OptionItemKind::Toggle,
     &ConversionOptions::DisplayGPSNoFixPositionsAsWaypoints},
    {"time1", "time", OptionSubmenu::IconPopups, OptionItemKind::Toggle,
     &ConversionOptions::IconInfo_Time},
    {"speed1", "speed", OptionSubmenu::IconPopups, OptionItemKind::Toggle,
     &ConversionOptions::IconInfo_Speed},
    {"height1", "height", OptionSubmenu::IconPopups, OptionItemKind::Toggle,
     &ConversionOptions::IconInfo_Height},
    {"numberofsatellites1", "number of satellites", OptionSubmenu::IconPopups,
     OptionItemKind::Toggle, &ConversionOptions::IconInfo_NumberOfSatellites},
    {"positionofsatellites1", "position of satellites", OptionSubmenu::IconPopups,
     OptionItemKind::Toggle, &ConversionOptions::IconInfo_PositionOfSatellites},
    {"HDOP1", "HDOP", OptionSubmenu::IconPopups, OptionItemKind::Toggle,
     &ConversionOptions::IconInfo_HDOP},
    {"availablerecordsets1", "available record sets", OptionSubmenu::IconPopups,
     OptionItemKind::Toggle, &ConversionOptions::IconInfo_AvailableRecordSets},
    {"displayOpenStreetMaplayer", "display OpenStreetMap layer", OptionSubmenu::None,
     OptionItemKind::Toggle, &ConversionOptions::DisplayOpenStreetMapLayer},
    {"kmh1", "Speed: km / h | Height: m", OptionSubmenu::VelocityUnit, OptionItemKind::RadioTrue,
     &ConversionOptions::VelocityUnit_kmh},
    {"mph1", "Speed: mph | Height: feet", OptionSubmenu::VelocityUnit, OptionItemKind::RadioFalse,
     &ConversionOptions::VelocityUnit_kmh},
    {"velocityatthisposition1", "velocity at this position", OptionSubmenu::IconHeight,
     OptionItemKind::RadioTrue, &ConversionOptions::HeightRepresentsVelocity},
    {"geometricheightatthisposition1", "geometric height at this position",
     OptionSubmenu::IconHeight, OptionItemKind::RadioFalse,
     &ConversionOptions::HeightRepresentsVelocity},
    {"startGoogleEarthafterconversion", "start Google Earth after conversion", OptionSubmenu::None,
     OptionItemKind::Toggle, &ConversionOptions::StartGoogleEarthAfterConversion, true},
    {"readallsatellitesystems1", "read all satellite systems (GN, GL, GA, GB, ...)",
     OptionSubmenu::None, OptionItemKind::Toggle, &ConversionOptions::AllSatelliteSystems},
    {"timestamps1", "time stamps for Google Earth's time slider", OptionSubmenu::None,
     OptionItemKind::Toggle, &ConversionOptions::TimeStamps},
    {"subsecondpositions1", "a position for every fix (receivers faster than 1 Hz)",
     OptionSubmenu::None, OptionItemKind::Toggle, &ConversionOptions::SubSecondPositions},
    {"selfcontaineddocument1", "write a KMZ that works without the web site", OptionSubmenu::None,
     OptionItemKind::Toggle, &ConversionOptions::SelfContainedDocument},
}};

// The rest of the menu bar.
inline constexpr std::string_view kOptionsMenuCaption = "&Options";
inline constexpr std::string_view kExitCaption = "Exit Lorvane";
inline constexpr std::string_view kHelpMenuCaption = "&Help";
inline constexpr std::string_view kHomepageCaption = "&Homepage";
// What the site behind the documents is for, and how to turn it off.
inline constexpr std::string_view kWebSiteCaption = "The documents' &web site";
inline constexpr std::string_view kAboutCaption = "&About Lorvane";

// What a click on `item` does to `options`: a toggle flips its option, a
// radio item sets its option to the value it stands for (so a second click
// changes nothing).
void ApplyOptionClick(const OptionMenuItem& item, options::ConversionOptions& options) noexcept;

// Whether `item` shows a check mark for `options`. Of a radio pair exactly
// one item is checked.
bool IsOptionItemChecked(const OptionMenuItem& item,
                         const options::ConversionOptions& options) noexcept;

// The caption of a submenu that holds option items.
std::string_view OptionSubmenuCaption(OptionSubmenu submenu) noexcept;

}  // namespace lorvane::app
