// The page view's own default style sheet: how elements look before a page's styles apply
// (litehtml itself knows none). Internal to the WebBrowser stand-in.
#pragma once

namespace qvwin::ole::detail {

// Context() in page_view.cpp loads this once as litehtml's master sheet. Every document starts
// from these rules, and the page's own style elements, linked sheets and style attributes are
// applied on top of them.
inline const char* PageMasterCss() {
  // A raw string literal, so the CSS needs no escaping. Hiding head, script, style, title and
  // iframe keeps their text out of layout, which is consistent with scripts and frames not being
  // shown. The table display values give litehtml its table model, and the margins and 40px list
  // indents follow the usual HTML defaults.
  return R"css(
html { display: block; color: black; }
head, script, style, title, meta, link, noscript, object, embed, iframe { display: none; }
body { display: block; margin: 8px; }
div, p, form, center, address, blockquote, dl, dt, dd, fieldset, hr, pre, section, header, footer, nav,
article, aside, h1, h2, h3, h4, h5, h6, ul, ol, menu, dir { display: block; }
p, dl, blockquote, pre, ul, ol { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { font-weight: bold; margin: 1.33em 0; }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
a:link, a:visited { color: #0000CC; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
hr { border: 1px inset #808080; margin: 0.5em auto; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
ul ul { list-style-type: circle; }
dd { margin-left: 40px; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
input, select, textarea, button { display: inline-block; }
)css";
}

}  // namespace qvwin::ole::detail
