#include "support/SvgPlot.h"

#if LORVANE_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

#include <cctype>
#include <cstdlib>
#include <optional>

namespace lorvane::support {

#if !LORVANE_HAVE_LIBXML2

SvgPlot ReadSvgPlot(std::string_view) {
  SvgPlot plot;
  plot.Problem = "no XML reader in this build";
  return plot;
}

#else

namespace {

// What a shape takes from the groups around it.
struct Inherited {
  std::string Fill = "#000000";
  std::string Stroke = "none";
  double StrokeWidth = 1;
  double FontSize = 16;
};

std::optional<std::string> Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// "#abc" -> "#aabbcc"; other colours as they stand.
std::string LongColor(std::string color) {
  if (color.size() == 4 && color[0] == '#') {
    return std::string{'#', color[1], color[1], color[2], color[2], color[3], color[3]};
  }
  return color;
}

Inherited Apply(xmlNodePtr node, Inherited from) {
  if (const auto fill = Attribute(node, "fill")) from.Fill = LongColor(*fill);
  if (const auto stroke = Attribute(node, "stroke")) from.Stroke = LongColor(*stroke);
  if (const auto width = Attribute(node, "stroke-width")) from.StrokeWidth = Number(*width);
  if (const auto size = Attribute(node, "font-size")) from.FontSize = Number(*size);
  return from;
}

std::string Name(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

std::string Content(xmlNodePtr node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// The corners of path data made of M, L, H, V (absolute) and l, h, v
// (relative) commands and a closing z; empty for anything else.
std::vector<std::pair<double, double> > PathCorners(const std::string& data) {
  std::vector<std::pair<double, double> > corners;
  double x = 0;
  double y = 0;
  const char* at = data.c_str();
  const auto number = [&]() {
    while (*at == ' ' || *at == ',') ++at;
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    at = end;
    return value;
  };
  while (*at != '\0') {
    const char command = *at++;
    switch (command) {
      case 'M':
      case 'L':
        x = number();
        y = number();
        break;
      case 'l':
        x += number();
        y += number();
        break;
      case 'H':
        x = number();
        break;
      case 'h':
        x += number();
        break;
      case 'V':
        y = number();
        break;
      case 'v':
        y += number();
        break;
      case 'z':
      case 'Z':
        return corners;
      default:
        return {};
    }
    corners.emplace_back(x, y);
  }
  return corners;
}

bool IsWholeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(std::isdigit(static_cast<unsigned char>(text[i])) || (i == 0 && text[i] == '-')))
      return false;
  }
  return text != "-";
}

void Walk(xmlNodePtr node, const Inherited& outer, SvgPlot& plot) {
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const Inherited here = Apply(child, outer);
    const std::string name = Name(child);
    if (name == "g") {
      Walk(child, here, plot);
    } else if (name == "circle" || name == "path") {
      if (here.Fill == "none") continue;
      SvgMark mark;
      if (name == "circle") {
        mark.X = Number(Attribute(child, "cx").value_or(""));
        mark.Y = Number(Attribute(child, "cy").value_or(""));
        mark.Radius = Number(Attribute(child, "r").value_or(""));
      } else {
        const auto corners = PathCorners(Attribute(child, "d").value_or(""));
        for (const auto& [x, y] : corners) {
          mark.X += x / static_cast<double>(corners.size());
          mark.Y += y / static_cast<double>(corners.size());
        }
        mark.Corners = corners.size();
      }
      mark.Fill = here.Fill;
      mark.Stroke = here.Stroke;
      mark.StrokeWidth = here.StrokeWidth;
      for (xmlNodePtr inner = child->children; inner != nullptr; inner = inner->next) {
        if (inner->type == XML_ELEMENT_NODE && Name(inner) == "title") mark.Title = Content(inner);
      }
      plot.Marks.push_back(mark);
    } else if (name == "text") {
      const std::string text = Content(child);
      plot.Texts.push_back(text);
      if (!IsWholeNumber(text)) continue;
      plot.Labels.push_back({Number(Attribute(child, "x").value_or("")),
                             Number(Attribute(child, "y").value_or("")), text, here.FontSize,
                             here.Fill});
    }
  }
}

}  // namespace

SvgPlot ReadSvgPlot(std::string_view svg) {
  SvgPlot plot;
  xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "plot.svg", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document == nullptr) {
    plot.Problem = "not well-formed";
    return plot;
  }
  xmlNodePtr root = xmlDocGetRootElement(document);
  if (root == nullptr || Name(root) != "svg") {
    plot.Problem = "the root is no <svg>";
  } else {
    plot.Width = Attribute(root, "width").value_or("");
    plot.Height = Attribute(root, "height").value_or("");
    plot.ViewBox = Attribute(root, "viewBox").value_or("");
    plot.Class = Attribute(root, "class").value_or("");
    Walk(root, Apply(root, Inherited{}), plot);
  }
  xmlFreeDoc(document);
  return plot;
}

#endif

}  // namespace lorvane::support
