// The agent's HTML rendering of a plan, turned into a complete document that the sandboxed preview
// can load: no element or attribute that runs code, loads anything from outside or navigates
// survives, and the document's own policy forbids scripts, images and connections besides.
import { bodyMarkupInSteps, parseHtmlInSteps, stepClock, visitInSteps, type StepClock } from '../../platform/html';

const REMOVED_ELEMENTS = new Set(
  [
    'script',
    'noscript',
    'meta',
    'base',
    'link',
    'iframe',
    'frame',
    'frameset',
    'object',
    'embed',
    'template',
    'animate',
    'animateMotion',
    'animateTransform',
    'set',
  ].map((name) => name.toLowerCase()),
);

const REMOVED_ATTRIBUTES = new Set(['src', 'srcset', 'href', 'xlink:href', 'action', 'formaction', 'target', 'ping']);
const IN_PAGE_LINK_ATTRIBUTES = new Set(['href', 'xlink:href']);

export const PLAN_HTML_POLICY =
  "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src 'none'; connect-src 'none'; base-uri 'none'; form-action 'none'";

/** The plan's look in the app's theme: dark ink on a very light background, or the reverse. */
const THEME_STYLE = {
  light: [':root { color-scheme: light; }', 'html { color: #111827; background: #fafafa; }', ':focus-visible { outline: 2px solid #2563eb; outline-offset: 3px; }'],
  dark: [':root { color-scheme: dark; }', 'html { color: #e5e7eb; background: #111318; }', ':focus-visible { outline: 2px solid #60a5fa; outline-offset: 3px; }'],
} as const;

function baseStyle(theme: PlanTheme): string {
  return [
    ...THEME_STYLE[theme],
    'html { font-family: Inter, ui-sans-serif, system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }',
    '*, *::before, *::after { box-sizing: border-box; }',
    'body { margin: 0; overflow-wrap: anywhere; }',
    'svg { max-width: 100%; }',
    'summary { cursor: pointer; }',
    '@media (prefers-reduced-motion: reduce) { *, *::before, *::after { animation: none !important; transition: none !important; scroll-behavior: auto !important; } }',
  ].join('\n');
}

export type PlanTheme = keyof typeof THEME_STYLE;

function isRemovedAttribute(name: string, value: string): boolean {
  const lower = name.toLowerCase();
  if (lower.startsWith('on')) return true;
  if (!REMOVED_ATTRIBUTES.has(lower)) return false;
  return !(IN_PAGE_LINK_ATTRIBUTES.has(lower) && value.startsWith('#'));
}

function cleanAttributes(element: Element): void {
  for (const attribute of Array.from(element.attributes)) {
    if (isRemovedAttribute(attribute.name, attribute.value)) element.removeAttribute(attribute.name);
  }
}

/** Removes an element inside a cleaned root, or cleans its attributes. */
function cleanInside(element: Element): void {
  if (REMOVED_ELEMENTS.has(element.localName.toLowerCase())) element.remove();
  else cleanAttributes(element);
}

/** The parts of a cleaned plan that its document is built from, whatever the theme. */
export interface CleanPlanParts {
  lang: string;
  head: string;
  body: string;
}

/** The head and the body (or the frame set in its place): the roots that are cleaned and kept. */
const rootsOf = (parsed: Document) => [parsed.head, parsed.body];

function cleanParts(html: string): CleanPlanParts {
  const parsed = new DOMParser().parseFromString(html, 'text/html');
  for (const root of rootsOf(parsed)) {
    cleanAttributes(root);
    // Removing while walking a live collection would skip elements: collect first.
    for (const element of Array.from(root.querySelectorAll('*'))) cleanInside(element);
  }
  return { lang: parsed.documentElement.getAttribute('lang') ?? '', head: parsed.head.innerHTML, body: parsed.body.outerHTML };
}

/** `cleanParts` cut into tasks: parsed a part per task, then cleaned and written out some elements per task. */
async function cleanPartsInSteps(html: string, clock: StepClock): Promise<CleanPlanParts> {
  const parsed = await parseHtmlInSteps(html, clock);
  for (const root of rootsOf(parsed)) {
    cleanAttributes(root);
    await visitInSteps(root.querySelectorAll('*'), clock, cleanInside);
  }
  const head = parsed.head.innerHTML;
  return { lang: parsed.documentElement.getAttribute('lang') ?? '', head, body: await bodyMarkupInSteps(parsed, clock) };
}

// Serialised markup can parse into a different tree than the one it came from (text of an SVG
// style element, for one), so the cleaned parts are parsed and cleaned again until they hold still;
// markup that never holds still is dropped rather than shown half-cleaned.
const MAX_CLEAN_PASSES = 4;
const NOTHING_KEPT = { head: '', body: '<body></body>' };

const reassembled = (parts: CleanPlanParts) => `<!doctype html><html><head>${parts.head}</head>${parts.body}</html>`;
const holdsStill = (parts: CleanPlanParts, again: CleanPlanParts) => again.head === parts.head && again.body === parts.body;

/** The plan's HTML cleaned until it holds still. */
export function cleanPlanHtml(html: string): CleanPlanParts {
  let parts = cleanParts(html);
  for (let pass = 1; pass < MAX_CLEAN_PASSES; pass += 1) {
    const again = cleanParts(reassembled(parts));
    if (holdsStill(parts, again)) return parts;
    parts = { ...again, lang: parts.lang };
  }
  return { lang: parts.lang, ...NOTHING_KEPT };
}

/**
 * `cleanPlanHtml` cut into short tasks, so that a plan or an artifact of megabytes never holds up
 * the page for long. Rejects with the signal's reason once it aborts.
 */
export async function cleanPlanHtmlInSteps(html: string, signal: AbortSignal): Promise<CleanPlanParts> {
  const clock = stepClock(signal);
  let parts = await cleanPartsInSteps(html, clock);
  for (let pass = 1; pass < MAX_CLEAN_PASSES; pass += 1) {
    const again = await cleanPartsInSteps(reassembled(parts), clock);
    if (holdsStill(parts, again)) return parts;
    parts = { ...again, lang: parts.lang };
  }
  return { lang: parts.lang, ...NOTHING_KEPT };
}

/** The complete HTML document of cleaned parts, in the app's theme. */
export function planHtmlDocument(parts: CleanPlanParts, theme: PlanTheme = 'light'): string {
  const lang = parts.lang.replace(/[^A-Za-z0-9-]/g, '') || 'en';
  return [
    '<!doctype html>',
    `<html lang="${lang}">`,
    '<head>',
    '<meta charset="utf-8">',
    `<meta http-equiv="Content-Security-Policy" content="${PLAN_HTML_POLICY}">`,
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<style>${baseStyle(theme)}</style>`,
    parts.head,
    '</head>',
    parts.body,
    '</html>',
  ].join('');
}

/** The complete HTML document the plan preview loads, in the app's theme. */
export function sanitizePlanHtml(html: string, theme: PlanTheme = 'light'): string {
  return planHtmlDocument(cleanPlanHtml(html), theme);
}
