#!/usr/bin/env node
// Bundle report: the bytes of JavaScript and CSS that the start route loads (the module script and
// style sheet named by index.html and every module they import statically), plain and Brotli
// compressed, beside the whole build. Budget: at most 350 KB of Brotli JavaScript for the start
// route; everything heavy loads on demand. Run after `npm run build`; prints figures, exits 1 over
// budget.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const BUDGET_BROTLI_JS = 350 * 1024;
const dist = process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'dist');

const brotliSize = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function startRouteFiles() {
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

function allFiles(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? allFiles(path) : [relative(dist, path)];
  });
}

function measure(files) {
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

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const start = startRouteFiles();
const startTotals = measure(start);
const wholeTotals = measure(allFiles(dist));

console.log('start route files:');
for (const file of start) console.log(`  ${file}`);
console.log(`start route JavaScript: ${kb(startTotals.js.plain)} plain, ${kb(startTotals.js.brotli)} Brotli`);
console.log(`start route CSS:        ${kb(startTotals.css.plain)} plain, ${kb(startTotals.css.brotli)} Brotli`);
console.log(`whole build JavaScript: ${kb(wholeTotals.js.plain)} plain, ${kb(wholeTotals.js.brotli)} Brotli`);
console.log(`whole build CSS:        ${kb(wholeTotals.css.plain)} plain, ${kb(wholeTotals.css.brotli)} Brotli`);
const within = startTotals.js.brotli <= BUDGET_BROTLI_JS;
console.log(`budget: ${kb(startTotals.js.brotli)} of ${kb(BUDGET_BROTLI_JS)} Brotli JavaScript on the start route: ${within ? 'within' : 'OVER'}`);
process.exitCode = within ? 0 : 1;
