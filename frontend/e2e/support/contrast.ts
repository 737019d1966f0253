// Contrast ratios of colours as the browser computes them (WCAG 2 relative luminance), for the
// tests that measure controls no accessibility rule looks at: field edges, switch tracks, radios.

export interface Rgba {
  r: number;
  g: number;
  b: number;
  a: number;
}

/** Reads a computed colour: "rgb(…)", "rgba(…)" or "color(srgb …)"; channels 0 to 1. */
export function parseComputedColor(text: string): Rgba {
  const rgb = /^rgba?\(([^)]+)\)$/.exec(text.trim());
  if (rgb) {
    const [r = 0, g = 0, b = 0, a = 1] = rgb[1]!.split(/[\s,/]+/).filter(Boolean).map(Number);
    return { r: r / 255, g: g / 255, b: b / 255, a };
  }
  const srgb = /^color\(srgb ([^)]+)\)$/.exec(text.trim());
  if (srgb) {
    const [r = 0, g = 0, b = 0, a = 1] = srgb[1]!.split(/[\s/]+/).filter(Boolean).map(Number);
    return { r, g, b, a };
  }
  throw new Error(`not a computed colour: ${text}`);
}

/** `layers` from the top down; the last must be opaque. */
export function composite(layers: readonly Rgba[]): Rgba {
  let result: Rgba | null = null;
  for (const layer of [...layers].reverse()) {
    result =
      result === null
        ? layer
        : {
            r: layer.r * layer.a + result.r * (1 - layer.a),
            g: layer.g * layer.a + result.g * (1 - layer.a),
            b: layer.b * layer.a + result.b * (1 - layer.a),
            a: 1,
          };
  }
  if (result === null) throw new Error('no colour to composite');
  return result;
}

function luminance({ r, g, b }: Rgba): number {
  const linear = (channel: number) => (channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

export function contrastRatio(first: Rgba, second: Rgba): number {
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a) as [number, number];
  return (light + 0.05) / (dark + 0.05);
}
