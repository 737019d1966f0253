// The brand pictures are shown as images, which cannot use the page's fonts: every form that
// BrandMark can pick draws its wordmark as outlines, so it looks the same on every machine.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { brandImage } from './BrandMark';

const PUBLIC_DIR = join(__dirname, '..', '..', 'public');

const FORMS = [
  brandImage('isotype', 'color', 'light'),
  brandImage('signature', 'color', 'light'),
  brandImage('signature', 'color', 'dark'),
  brandImage('signature', 'monochrome', 'light'),
  brandImage('signature', 'monochrome', 'dark'),
];

describe('the brand pictures', () => {
  it.each(FORMS.map((form) => [form.composition, form.src]))('%s (%s) is a well-formed SVG with no text to set', (_composition, src) => {
    const svg = new DOMParser().parseFromString(readFileSync(join(PUBLIC_DIR, src), 'utf8'), 'image/svg+xml');
    expect(svg.querySelector('parsererror')).toBeNull();
    expect(svg.documentElement.getAttribute('viewBox')).toMatch(/^0 0 \d+ 64$/);
    expect(svg.querySelectorAll('text, tspan')).toHaveLength(0);
    expect(svg.querySelectorAll('path').length).toBeGreaterThan(0);
  });
});
