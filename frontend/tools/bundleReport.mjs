#!/usr/bin/env node
// Bundle report: the bytes of JavaScript and CSS that the start route loads (the module script and
// style sheet named by index.html and every module they import statically), plain and Brotli
// compressed, beside the whole build. The start route is "/chat/new", where a signed-in member
// lands: its first paint needs the new chat page, the composer with its editor and the thread, so
// the report also checks that each of them is in those files and not left to a later load.
// Budget: at most 300 KB of Brotli JavaScript for the start route; everything else loads on
// demand. Run after `npm run build`; prints figures, exits 1 over budget or with a part missing.
// `--start-route-only` leaves out the whole build's figures (the budget check of `make test`).
// The benchmarks import `measureStartRoute` to print the start route's size beside their figures.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

export const BUDGET_BROTLI_JS = 300 * 1024;
export const START_ROUTE = '/chat/new';
// What the start route must hold, each found by a text its code keeps through minification (an
// attribute value the component renders, or the editor library's own root attribute).
const START_ROUTE_PARTS = [
  { name: 'new chat page', marker: '"new-chat-page"' },
  { name: 'composer', marker: '"chat-composer"' },
  { name: 'editor', marker: 'data-lexical-editor' },
  { name: 'thread', marker: '"assistant-message"' },
];
const brotliSize = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function startRouteFiles(dist) {
  const index = readFileSync(join(dist, 'index.html'), 'utf8');
  const pending = [...index.matchAll(/(?:src|href)="\/(assets\/[^"]+\.(?:js|css))"/g)].map((match) => match[1]);
  const seen = new Set();
  while (pending.length > 0) {
    const file = pending.pop();
    if (seen.has(file)) continue;
    seen.add(file);
    if (!file.endsWith('.js')) continue;
    const code = readFileSync(join(dist, file), 'utf8');
    // Static imports between chunks; dynamic import() targets load on demand and are not counted.
    for (const match of code.matchAll(/(?:^|[;}\s])import\s*(?:[\w$*{}\s,]+from\s*)?["']\.\/([^"']+)["']/g)) {
      pending.push(join(dirname(file), match[1]));
    }
  }
  return [...seen].sort();
}

function allFiles(dist, folder = dist) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? allFiles(dist, path) : [relative(dist, path)];
  });
}

function measure(dist, files) {
  const totals = { js: { plain: 0, brotli: 0 }, css: { plain: 0, brotli: 0 } };
  for (const file of files) {
    const kind = file.endsWith('.js') ? 'js' : file.endsWith('.css') ? 'css' : null;
    if (!kind) continue;
    const bytes = readFileSync(join(dist, file));
    totals[kind].plain += bytes.length;
    totals[kind].brotli += brotliSize(bytes);
  }
  return totals;
}

/**
 * The start route of the build in `dist`: its files, its JavaScript and CSS (bytes plain and
 * Brotli compressed), and the parts of its first paint that it does not hold.
 */
export function measureStartRoute(dist) {
  const files = startRouteFiles(dist);
  const code = files.filter((file) => file.endsWith('.js')).map((file) => readFileSync(join(dist, file), 'utf8'));
  const missing = START_ROUTE_PARTS.filter((part) => !code.some((text) => text.includes(part.marker)));
  return { files, ...measure(dist, files), missing };
}

export const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// With `wholeBuild` false the whole build's figures are left out: compressing every file takes most
// of the report's time, and the budget check of `make test` needs only the start route.
function report(dist, wholeBuild) {
  const startRoute = measureStartRoute(dist);
  const { missing } = startRoute;
  console.log(`start route: ${START_ROUTE}`);
  console.log('start route files:');
  for (const file of startRoute.files) console.log(`  ${file}`);
  console.log(`start route JavaScript: ${kb(startRoute.js.plain)} plain, ${kb(startRoute.js.brotli)} Brotli`);
  console.log(`start route CSS:        ${kb(startRoute.css.plain)} plain, ${kb(startRoute.css.brotli)} Brotli`);
  if (wholeBuild) {
    const wholeTotals = measure(dist, allFiles(dist));
    console.log(`whole build JavaScript: ${kb(wholeTotals.js.plain)} plain, ${kb(wholeTotals.js.brotli)} Brotli`);
    console.log(`whole build CSS:        ${kb(wholeTotals.css.plain)} plain, ${kb(wholeTotals.css.brotli)} Brotli`);
  }
  for (const part of START_ROUTE_PARTS) {
    console.log(`start route holds the ${part.name}: ${missing.includes(part) ? 'NO, it loads later' : 'yes'}`);
  }
  const within = startRoute.js.brotli <= BUDGET_BROTLI_JS;
  console.log(`budget: ${kb(startRoute.js.brotli)} of ${kb(BUDGET_BROTLI_JS)} Brotli JavaScript on the start route ${START_ROUTE}: ${within ? 'within' : 'OVER'}`);
  process.exitCode = within && missing.length === 0 ? 0 : 1;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  // node tools/bundleReport.mjs [--start-route-only] [DIST]
  const args = process.argv.slice(2);
  const startRouteOnly = args.includes('--start-route-only');
  const dist = args.find((arg) => !arg.startsWith('--'));
  report(dist ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'dist'), !startRouteOnly);
}
