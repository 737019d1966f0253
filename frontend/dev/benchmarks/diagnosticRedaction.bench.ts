// Prints how long the feedback report's redaction takes on texts of 10 KB, 100 KB and 1 MB made to
// look like the start of a secret at every place, and how long the console's recorder takes to keep
// a warning that carries a server answer of 100 KB and of 10 MB. Run from frontend/:
//   npm run --silent bench:redaction
// Goal: a megabyte redacted within 500 ms, in time that grows with the length (ten times the text,
// about ten times the time); a warning with an answer of 100 KB kept within 5 ms (of 10 MB, the
// answer's conversion to text is most of its time).
import { loadavg } from 'node:os';
import { createDiagnosticsBuffer, type DiagnosticsTarget } from '../../platform/diagnostics/diagnosticsBuffer';
import { redactDiagnosticText } from '../../platform/diagnostics/redactDiagnosticText';

const ROUNDS = 3;
const SIZES = [10 * 1024, 100 * 1024, 1024 * 1024];

const shapes: [string, string][] = [
  ['names joined by dashes', 'a-'],
  ['names joined by dots', 'a.'],
  ['one quoted name of key words', '"token'],
  ['quoted keys whose values never close', '"token":"\\\n'],
  ['password values that never close', 'password="x '],
  ['schemes without credentials', 'x+y://a:b'],
  ['log lines', 'GET /api/chats/7f3c 404 (Not Found) retry=2 '],
];

/** The fastest of the rounds, in ms. */
function fastest(run: () => unknown): number {
  let best = Infinity;
  for (let round = 0; round < ROUNDS; round += 1) {
    const started = performance.now();
    run();
    best = Math.min(best, performance.now() - started);
  }
  return best;
}

const kilobytes = (size: number) => (size >= 1024 * 1024 ? `${String(size / 1024 / 1024)} MB` : `${String(size / 1024)} KB`);

for (const [name, unit] of shapes) {
  const times = SIZES.map((size) => fastest(() => redactDiagnosticText(unit.repeat(Math.ceil(size / unit.length)))));
  console.log(`redaction, ${name}: ${SIZES.map((size, index) => `${kilobytes(size)} ${(times[index] ?? 0).toFixed(1)} ms`).join(', ')}`);
}

for (const size of [100 * 1024, 10 * 1024 * 1024]) {
  const answer = { phase: 'a-'.repeat(size / 2), editable: true };
  const host: DiagnosticsTarget = { fetch: globalThis.fetch, console: { error: () => undefined, warn: () => undefined } };
  createDiagnosticsBuffer(host);
  console.log(`a console warning carrying an answer of ${kilobytes(size)} kept: ${fastest(() => host.console.warn('Ignoring a malformed status', answer)).toFixed(1)} ms`);
}
console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
