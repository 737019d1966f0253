#!/usr/bin/env python3
"""Writes the four signature forms of the Quarlent brand mark with the wordmark drawn as outlines.

A picture shown as an image cannot use the page's fonts, so a wordmark set as SVG text would be
drawn in whatever font the machine has. The wordmark is therefore taken from Inter (the interface
font, from the web client's installed font package) at weight 650 and written as one path, laid
out as the text was: 33 units high, letter spacing -0.5, from x 78 on the baseline y 44, and
scaled sideways to 148 units, beside the 64-unit isotype.

Outputs (relative to the repository root), each a 232 x 64 picture:
  frontend/public/brand/quarlent-logo-color.svg            colour mark, dark wordmark
  frontend/public/brand/quarlent-signature-color-dark.svg  colour mark for dark backgrounds
  frontend/public/brand/quarlent-signature-dark.svg        monochrome, dark
  frontend/public/brand/quarlent-signature-white.svg       monochrome, white

Needs fontTools with Brotli (Debian: python3-fonttools python3-brotli) and the web client's npm
packages installed (frontend/node_modules). The output is deterministic.

Usage: /usr/bin/python3 tools/make_brand_wordmark.py
"""

from pathlib import Path

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from fontTools.varLib.instancer import instantiateVariableFont

ROOT = Path(__file__).resolve().parent.parent
FONT = ROOT / "frontend/node_modules/@fontsource-variable/inter/files/inter-latin-wght-normal.woff2"
BRAND_DIR = ROOT / "frontend/public/brand"

WORD = "Quarlent"
WEIGHT = 650
FONT_SIZE = 33
LETTER_SPACING = -0.5
ORIGIN_X = 78
BASELINE_Y = 44
WORD_WIDTH = 148

INK_DARK = "#14142B"
INK_WHITE = "#FFFFFF"

# The isotype: a rounded square with a "Q" of a ring and a short tail, in white on the brand blue,
# or cut out of a single-colour square for the monochrome forms.
COLOR_ISOTYPE = (
    '<rect width="64" height="64" rx="16" fill="{fill}"/>'
    '<circle cx="31" cy="30" r="13" fill="none" stroke="#FFFFFF" stroke-width="6.5"/>'
    '<path d="M38.5 37.5 L47 46" stroke="#FFFFFF" stroke-width="6.5" stroke-linecap="round"/>'
)
MONOCHROME_ISOTYPE = (
    '<defs><mask id="q"><rect width="64" height="64" fill="#fff"/>'
    '<circle cx="31" cy="30" r="13" fill="none" stroke="#000" stroke-width="6.5"/>'
    '<path d="M38.5 37.5 L47 46" stroke="#000" stroke-width="6.5" stroke-linecap="round"/></mask></defs>'
    '<rect width="64" height="64" rx="16" fill="{fill}" mask="url(#q)"/>'
)

FORMS = {
    "quarlent-logo-color.svg": (COLOR_ISOTYPE.format(fill="#2F33F5"), INK_DARK),
    "quarlent-signature-color-dark.svg": (COLOR_ISOTYPE.format(fill="#3D41FF"), INK_WHITE),
    "quarlent-signature-dark.svg": (MONOCHROME_ISOTYPE.format(fill=INK_DARK), INK_DARK),
    "quarlent-signature-white.svg": (MONOCHROME_ISOTYPE.format(fill=INK_WHITE), INK_WHITE),
}


def wordmark_path() -> str:
    """The word as one SVG path in the picture's units, rounded to hundredths."""
    font = instantiateVariableFont(TTFont(FONT), {"wght": WEIGHT})
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = FONT_SIZE / font["head"].unitsPerEm
    names = [cmap[ord(letter)] for letter in WORD]

    # Advances in picture units, with the letter spacing after every letter but the last.
    advances = [glyph_set[name].width * scale for name in names]
    natural_width = sum(advances) + LETTER_SPACING * (len(names) - 1)
    squeeze = WORD_WIDTH / natural_width

    pen = SVGPathPen(glyph_set, ntos=lambda value: f"{value:.2f}".rstrip("0").rstrip("."))
    x = 0.0
    for name, advance in zip(names, advances):
        # Font units grow upwards; the picture's grow downwards from the baseline.
        transform = (scale * squeeze, 0, 0, -scale, ORIGIN_X + x * squeeze, BASELINE_Y)
        glyph_set[name].draw(TransformPen(pen, transform))
        x += advance + LETTER_SPACING
    return pen.getCommands()


def main() -> None:
    path = wordmark_path()
    for file_name, (isotype, ink) in FORMS.items():
        svg = (
            '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 232 64" width="232" height="64">'
            f'{isotype}<path d="{path}" fill="{ink}"/></svg>\n'
        )
        (BRAND_DIR / file_name).write_text(svg, encoding="utf-8")


if __name__ == "__main__":
    main()
