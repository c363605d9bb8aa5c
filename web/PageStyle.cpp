#include "web/PageStyle.h"

#include "web/MarkupText.h"
#include "web/SiteIcon.h"

namespace lorvane::web {
namespace {

constexpr std::string_view kStyle =
    "body{font-family:system-ui,-apple-system,'DejaVu Sans',sans-serif;margin:0;padding:1rem;"
    "color:#222;background:#fafafa;line-height:1.45}"
    "main{max-width:42rem;margin:0 auto}"
    "h1{font-size:1.4rem;margin:.2rem 0 1rem}h2{font-size:1.1rem;margin-top:1.6rem}"
    "svg.sky{display:block;width:100%;max-width:26rem;height:auto;margin:0 auto}"
    ".legend{font-size:.85rem;color:#555}"
    "table{border-collapse:collapse;width:100%;margin:1rem 0}"
    "th,td{padding:.3rem .4rem;text-align:left;border-bottom:1px solid #ddd;vertical-align:middle}"
    "td.number{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
    "thead th{background:#eee}"
    ".scroll{overflow-x:auto}"
    "code,pre{font-family:'DejaVu Sans Mono',monospace;font-size:.9em}"
    "pre{background:#eee;padding:.6rem;overflow-x:auto}"
    "footer{margin-top:2rem;font-size:.85rem;color:#666}";

}  // namespace

void AppendPageHead(std::string& out, std::string_view title, std::string_view siteFolder) {
  out +=
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
  AppendMarkupEscaped(out, title);
  out += "</title><link rel=\"icon\" href=\"";
  AppendMarkupEscaped(out, siteFolder);
  out += kSiteIconName;
  out += "\"><style>";
  out += kStyle;
  out += "</style></head><body><main>";
}

void AppendPageTail(std::string& out) { out += "</main></body></html>"; }

}  // namespace lorvane::web
